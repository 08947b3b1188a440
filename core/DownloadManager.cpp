#include "core/DownloadManager.h"

#include "core/AppNativeDownload.h"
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

int DownloadManager::findFirstEntry(const std::vector<std::string>& names,
                                    const std::vector<_tagDLResource>& archives, std::string* archivePath) const
{
    const std::string folder = AppNativeDownload::getResourceDownloadPath() + "/";
    std::vector<std::string> present;
    for (const _tagDLResource& archive : archives) {
        // The presence test also refuses names that would leave the download folder.
        if (AppNativeDownload::fileExistsAtResourceDownloadPath(archive.fileName)) {
            present.push_back(folder + archive.fileName);
        }
    }
    size_t name = 0;
    size_t path = 0;
    if (!ZipReader::findFirst(present, names, &name, &path)) {
        return -1;
    }
    if (archivePath != nullptr) {
        *archivePath = present[path];
    }
    return static_cast<int>(name);
}

bool DownloadManager::fileExistFromZip(const std::string& name, const std::vector<_tagDLResource>& archives) const
{
    return findFirstEntry({name}, archives, nullptr) >= 0;
}

unsigned char* DownloadManager::getFileDataFromZip(const std::string& name,
                                                   const std::vector<_tagDLResource>& archives, long* size) const
{
    std::string path;
    if (findFirstEntry({name}, archives, &path) < 0) {
        return nullptr;
    }
    int64_t length = 0;
    unsigned char* bytes = ZipReader::read(path, name, &length);
    if (bytes != nullptr && size != nullptr) {
        *size = static_cast<long>(length);
    }
    return bytes;
}
