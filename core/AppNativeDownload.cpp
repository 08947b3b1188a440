#include "core/AppNativeDownload.h"

#include "engine/FileUtils.h"

namespace {

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}

} // namespace

// Until the Android bridge answers these, the desktop folder is "download" under
// the writable directory, as the desktop Android part keeps it.
std::string AppNativeDownload::getResourceDownloadPath()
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

bool AppNativeDownload::fileExistsAtResourceDownloadPath(const std::string& name)
{
    if (!isPlainFileName(name)) {
        return false;
    }
    const std::string folder = getResourceDownloadPath();
    if (folder.empty()) {
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string path = folder + "/" + name;
    return files->isFileExist(path) && !files->isDirectoryExist(path);
}
