#include "core/DownloadManager.h"

#include "core/AppNativeDownload.h"
#include "core/Util.h"
#include "core/ZipReader.h"
#include "data/JsonTableManager.h"

DownloadManager* DownloadManager::instance_ = nullptr;

DownloadManager* DownloadManager::getInstance()
{
    if (instance_ == nullptr) {
        instance_ = new DownloadManager();
    }
    return instance_;
}

void DownloadManager::releaseInstance()
{
    delete instance_;
    instance_ = nullptr;
}

bool DownloadManager::getResourceSearchTable(const std::string& key, std::vector<_tagDLResource>* out) const
{
    if (out == nullptr) {
        return false;
    }
    const picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::RESOURCE_TABLE);
    if (table == nullptr) {
        return false;
    }
    auto entry = table->find(key);
    if (entry == table->end()) {
        return false;
    }
    const picojson::object& resource = entry->second.get<picojson::object>();
    auto search = resource.find("search");
    if (search == resource.end()) {
        return false;
    }
    for (const picojson::value& archive : search->second.get<picojson::array>()) {
        out->push_back({archive.get<std::string>()});
    }
    return true;
}

std::string DownloadManager::findArchiveWithEntry(const std::string& name,
                                                  const std::vector<_tagDLResource>& archives) const
{
    const std::string folder = AppNativeDownload::getResourceDownloadPath() + "/";
    for (const _tagDLResource& archive : archives) {
        // The presence test also refuses names that would leave the download folder.
        if (!AppNativeDownload::fileExistsAtResourceDownloadPath(archive.fileName)) {
            continue;
        }
        const std::string path = folder + archive.fileName;
        if (Util::fileExistsInZip(path, name)) {
            return path;
        }
    }
    return "";
}

bool DownloadManager::fileExistFromZip(const std::string& name, const std::vector<_tagDLResource>& archives) const
{
    return !findArchiveWithEntry(name, archives).empty();
}

unsigned char* DownloadManager::getFileDataFromZip(const std::string& name,
                                                   const std::vector<_tagDLResource>& archives, long* size) const
{
    const std::string path = findArchiveWithEntry(name, archives);
    if (path.empty()) {
        return nullptr;
    }
    int64_t length = 0;
    unsigned char* bytes = ZipReader::read(path, name, &length);
    if (bytes != nullptr && size != nullptr) {
        *size = static_cast<long>(length);
    }
    return bytes;
}
