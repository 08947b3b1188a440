#include "android/AppNativeDownloadAndroid.h"

#include "android/AndroidClass.h"
#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <vector>

namespace android_desktop {

namespace {

using engine::PlatformValue;

std::string downloadFolder()
{
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    if (path.empty()) {
        return "";
    }
    if (path.back() != '/') {
        path += '/';
    }
    return path + "download";
}

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}

} // namespace

bool registerAppNativeDownloadAndroid()
{
    AndroidClass download("AppNativeDownloadAndroid");
    download
        .method("AndroidNativeGetResourceDownloadPath", "()Ljava/lang/String;",
                [](const std::vector<PlatformValue>&) { return PlatformValue(downloadFolder()); })
        .method("AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z",
                [](const std::vector<PlatformValue>& args) {
                    const std::string name = args.at(0).asStringOrEmpty();
                    if (!isPlainFileName(name)) {
                        return PlatformValue(false);
                    }
                    struct stat st;
                    const std::string path = downloadFolder() + "/" + name;
                    return PlatformValue(::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
                });
    return download.ok();
}

} // namespace android_desktop
