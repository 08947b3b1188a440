#include "core/AppNativeDownload.h"

#include "engine/PlatformCall.h"

namespace {

// The app's Android class behind these calls.
const char* const kAndroidClass = "jp/characlock/app/AppNativeDownloadAndroid";

} // namespace

std::string AppNativeDownload::getResourceDownloadPath()
{
    engine::PlatformMethodInfo info;
    if (!engine::PlatformCall::getStaticMethodInfo(info, kAndroidClass, "AndroidNativeGetResourceDownloadPath",
                                                   "()Ljava/lang/String;")) {
        return "";
    }
    std::optional<std::string> path = engine::PlatformCall::callStaticStringMethod(info);
    if (engine::PlatformCall::exceptionCheck()) {
        engine::PlatformCall::exceptionClear();
        return "";
    }
    return path.value_or("");
}

bool AppNativeDownload::fileExistsAtResourceDownloadPath(const std::string& name)
{
    // Archive names come from tables and downloads: only plain names are asked for.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\\') != std::string::npos) {
        return false;
    }
    engine::PlatformMethodInfo info;
    if (!engine::PlatformCall::getStaticMethodInfo(info, kAndroidClass,
                                                   "AndroidNativeFileExistsAtResourceDownloadPath",
                                                   "(Ljava/lang/String;)Z")) {
        return false;
    }
    const bool exists = engine::PlatformCall::callStaticBooleanMethod(info, name);
    if (engine::PlatformCall::exceptionCheck()) {
        engine::PlatformCall::exceptionClear();
        return false;
    }
    return exists;
}
