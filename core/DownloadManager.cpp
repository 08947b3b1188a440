/*
 * Turns content keys into archive names, decides which archives need fetching, and finds files
 * inside those already fetched. For a download, names from the resource tables are filtered by
 * getAvailableDownloadDataPathList, joined by unitDownloadFileNames and passed on by
 * startDownload. AppNativeDownload does the transfers and answers for presence, server version and
 * size, while SaveManager supplies the saved version. For reading, findFirstEntry picks the
 * archive and ZipReader delivers the bytes. The const lookups share and change a map of kept
 * answers, which keptAnswersValid must check before each use.
 */
#include "core/DownloadManager.h"

#include "core/AppNativeDownload.h"
#include "core/Util.h"
#include "core/ZipReader.h"
#include "engine/files/DirectoryWatch.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "save/SaveManager.h"

#include <algorithm>

namespace {

// Appends the strings of an array member of a resource entry; false when the
// member is absent. The tables are trusted: a wrong type raises the JSON error.
bool appendArchives(const picojson::object& entry, const char* member,
                    std::vector<DownloadManager::_tagDLResource>* out)
{
    auto it = entry.find(member);
    if (it == entry.end()) {
        return false;
    }
    // Strings go in one by one, so those ahead of a wrongly typed one are already in the list when
    // the error is raised.
    for (const picojson::value& archive : it->second.get<picojson::array>()) {
        out->push_back({archive.get<std::string>()});
    }
    return true;
}

std::vector<DownloadManager::_tagDLResource> setupList(const char* key)
{
    std::vector<DownloadManager::_tagDLResource> list;
    const picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::SETUP_DOWNLOAD_LIST);
    // A missing table and a missing member both give an empty list; the caller cannot tell them
    // apart.
    if (table != nullptr) {
        (void)appendArchives(*table, key, &list);
    }
    return list;
}

// A server size of -1 (not in the list) adds nothing.
void addSize(uint64_t* total, const std::string& name)
{
    const int size = AppNativeDownload::getResourceStatusFileSize(name);
    // Checked before the cast, because -1 as an unsigned 64-bit number would take one off the
    // total instead of adding nothing.
    if (size >= 0) {
        *total += static_cast<uint64_t>(size);
    }
}

} // namespace

// ---- Requests to the Android part --------------------------------------------

void DownloadManager::connectGetFileList()
{
    connectGetFileList(getFileListURL());
}

void DownloadManager::connectGetFileList(const std::string& url)
{
    AppNativeDownload::connectGetFileList(url);
}

void DownloadManager::startDownload(const std::vector<std::string>& names)
{
    // The total size is not needed here, hence the null.
    startDownload(unitDownloadFileNames(names, nullptr));
}

void DownloadManager::startDownload(const std::string& joinedNames)
{
    startDownload(getFileListURL(), getResourceDataURLDomain(), joinedNames);
}

void DownloadManager::startDownload(const std::string& listUrl, const std::string& baseUrl,
                                    const std::string& joinedNames)
{
    AppNativeDownload::startDownload(listUrl, baseUrl, joinedNames);
}

void DownloadManager::retryDownload()
{
    AppNativeDownload::retryDownload();
}

void DownloadManager::cancelDownload()
{
    AppNativeDownload::cancelDownload();
}

std::string DownloadManager::getFileListURL() const
{
    return Util::concatServerURL("/android/download_file_list.json");
}

std::string DownloadManager::getResourceDataURLDomain() const
{
    return Util::concatServerURL("/android/");
}

// ---- Resource lists ----------------------------------------------------------

picojson::object* DownloadManager::getResourceTable(const std::string& key) const
{
    picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::RESOURCE_TABLE);
    if (table == nullptr) {
        return nullptr;
    }
    auto entry = table->find(key);
    // The pointer leads into the loaded table itself, so a change made through it changes the
    // table for everyone. An entry that is not an object raises the JSON error rather than giving
    // null.
    return entry == table->end() ? nullptr : &entry->second.get<picojson::object>();
}

bool DownloadManager::getResourceDownloadTable(const std::vector<std::string>& keys,
                                               std::vector<_tagDLResource>* out) const
{
    if (out == nullptr || keys.empty()) {
        return false;
    }
    for (const std::string& key : keys) {
        // An empty or unknown key is passed over without ending the loop, so a pack with no entry
        // for its character still gets its own archives.
        if (const picojson::object* entry = key.empty() ? nullptr : getResourceTable(key)) {
            (void)appendArchives(*entry, "download", out);
        }
    }
    // Looks at the whole list, not just at what was added: archives left in it by an earlier call
    // make the result true even if these keys brought none.
    return !out->empty();
}

bool DownloadManager::getResourceDownloadTable(const std::string& packName, std::vector<_tagDLResource>* out) const
{
    return getResourceDownloadTable({JsonDataConversion::getPurchaseNameToCharaName(packName), packName}, out);
}

bool DownloadManager::getResourceDownloadTable(int charaId, int costumeId, std::vector<_tagDLResource>* out) const
{
    return getResourceDownloadTable(
        {JsonDataConversion::getCharaIDToName(charaId), JsonDataConversion::getCostumeIDToName(charaId, costumeId)},
        out);
}

bool DownloadManager::getResourceSearchTable(const std::string& key, std::vector<_tagDLResource>* out) const
{
    if (out == nullptr) {
        return false;
    }
    const picojson::object* entry = getResourceTable(key);
    return entry != nullptr && appendArchives(*entry, "search", out);
}

std::vector<std::string> DownloadManager::getResourceFileTableToList(const std::vector<_tagDLResource>& list)
{
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const _tagDLResource& archive : list) {
        names.push_back(archive.fileName);
    }
    return names;
}

std::vector<std::string> DownloadManager::getOwnedDownloadDataPathList(const std::vector<std::string>& packNames) const
{
    std::vector<_tagDLResource> archives;
    // All packs append to one list. The result is ignored because a pack without archives simply
    // adds nothing, and two packs of one character both bring that character's archives, so
    // repeats are normal here.
    for (const std::string& pack : packNames) {
        (void)getResourceDownloadTable(pack, &archives);
    }
    std::vector<std::string> names = getResourceFileTableToList(archives);
    // unique() only drops equal neighbours, so the sort has to come first: b, a, b becomes a, b, b
    // and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<DownloadManager::_tagDLResource> DownloadManager::getSetupDownloadRequireList() const
{
    return setupList("require_list");
}

std::vector<DownloadManager::_tagDLResource> DownloadManager::getSetupDownloadOptionalList() const
{
    return setupList("optional_list");
}

picojson::object* DownloadManager::getSetupDownloadFileInfo() const
{
    return JsonTableManager::getInstance()->getJsonObject(JsonTableManager::SETUP_DOWNLOAD_LIST, "file_info");
}

// ---- Download planning ---------------------------------------------------------

bool DownloadManager::fileExistsAtResourceDownloadPath(const std::vector<_tagDLResource>& list) const
{
    // Tests presence only, so an outdated archive still counts; the search ends at the first
    // missing one.
    return std::all_of(list.begin(), list.end(), [](const _tagDLResource& archive) {
        return AppNativeDownload::fileExistsAtResourceDownloadPath(archive.fileName);
    });
}

std::vector<std::string> DownloadManager::getAvailableDownloadDataPathList(const std::vector<std::string>& names,
                                                                           uint64_t* totalSize) const
{
    std::vector<std::string> wanted;
    uint64_t total = 0;
    SaveManager* save = SaveManager::getInstance();
    for (const std::string& name : names) {
        const bool present = AppNativeDownload::fileExistsAtResourceDownloadPath(name);
        const int saved = save->getDownloadDataVersion(name);
        const int server = AppNativeDownload::getResourceStatusVersion(name);
        // A present archive the server does not version counts as up to date.
        const bool newer = server >= 0 && saved < server;
        // A missing archive is wanted whatever its versions say. A present one saved as version 3
        // is wanted when the server has 5, but not when it has 3 or gives -1.
        if (!present || newer) {
            wanted.push_back(name);
            // An archive whose size the server does not give stays in the list but adds nothing,
            // so the total can be lower than the real amount.
            addSize(&total, name);
        }
    }
    if (totalSize != nullptr) {
        *totalSize = total;
    }
    return wanted;
}

std::string DownloadManager::unitDownloadFileNames(const std::vector<std::string>& names, uint64_t* totalSize) const
{
    std::string joined;
    uint64_t total = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        addSize(&total, names[i]);
        // The comma goes before each name but the first: a.zip and b.zip give "a.zip,b.zip", and
        // an empty list gives an empty string.
        joined += (i == 0 ? "" : ",") + names[i];
    }
    if (totalSize != nullptr) {
        *totalSize = total;
    }
    return joined;
}

// ---- Reading inside downloaded archives ------------------------------------------

DownloadManager::DownloadManager() : folderWatch_(std::make_unique<engine::DirectoryWatch>()) {}

// Defined here because the header only declares DirectoryWatch, and deleting it through the
// unique_ptr needs the full type.
DownloadManager::~DownloadManager() = default;

// True means that foundEntries_ may be read and added to, though it may just have been emptied.
// Call it before each use of the map, since changes are noticed only here.
bool DownloadManager::keptAnswersValid(const std::string& folder) const
{
    // For another folder, or a watch that no longer works, everything starts over: answers are
    // dropped, the old watch is reset, and the new folder and the present zip generation are
    // noted.
    if (folder != watchedFolder_ || !folderWatch_->available()) {
        foundEntries_.clear();
        folderWatch_->reset();
        watchedFolder_ = folder;
        zipGeneration_ = ZipReader::cacheGeneration();
        if (folder.empty() || !folderWatch_->add(folder)) {
            // With the name cleared, the next call for a real folder sees a different one and
            // tries to watch it again.
            watchedFolder_.clear();
            return false;
        }
        return true;
    }
    // A bound for a long run over many names.
    constexpr std::size_t kMaxKeptAnswers = 4096;
    // Any of three things empties the map: a change in the folder, 4096 kept answers, or a new
    // generation of the zip reader's cache. All answers go at once, not just the oldest, and the
    // watch stays in place.
    if (folderWatch_->changed() || foundEntries_.size() >= kMaxKeptAnswers
        || zipGeneration_ != ZipReader::cacheGeneration()) {
        foundEntries_.clear();
        zipGeneration_ = ZipReader::cacheGeneration();
    }
    return true;
}

int DownloadManager::findFirstEntry(const std::vector<std::string>& names,
                                    const std::vector<_tagDLResource>& archives, std::string* archivePath) const
{
    const std::string downloadPath = AppNativeDownload::getResourceDownloadPath();
    // Watched before the archives are asked for, so that a change from here on is seen.
    const bool keep = ZipReader::isCacheEnabled() && keptAnswersValid(downloadPath);
    std::string key;
    if (keep) {
        key.reserve(256);
        // The key lists the archives, a null character, then the names, each ended by a newline:
        // a.zip and b.zip with name x give "a.zip\nb.zip\n\0x\n". The separator keeps an archive
        // from being taken for a name. Order is part of the key because it decides which match
        // comes first.
        for (const _tagDLResource& archive : archives) {
            key += archive.fileName;
            key += '\n';
        }
        key += '\0';
        for (const std::string& name : names) {
            key += name;
            key += '\n';
        }
        auto kept = foundEntries_.find(key);
        // A kept miss counts as an answer too: it returns -1 without asking about any archive and
        // leaves archivePath alone.
        if (kept != foundEntries_.end()) {
            if (kept->second.nameIndex >= 0 && archivePath != nullptr) {
                *archivePath = kept->second.archivePath;
            }
            return kept->second.nameIndex;
        }
    }
    const std::string folder = downloadPath + "/";
    // Keeps the order of the list, which decides the archive when several hold the same name.
    std::vector<std::string> present;
    for (const _tagDLResource& archive : archives) {
        // The presence test also refuses names that would leave the download folder.
        if (AppNativeDownload::fileExistsAtResourceDownloadPath(archive.fileName)) {
            present.push_back(folder + archive.fileName);
        }
    }
    size_t name = 0;
    size_t path = 0;
    // Starts with index -1, so it already stands for a miss if the search finds nothing.
    FoundEntry found;
    if (ZipReader::findFirst(present, names, &name, &path)) {
        // `path` counts within `present`, not `archives`: if the first of two archives is missing,
        // index 0 means the second.
        found = {static_cast<int>(name), present[path]};
    }
    if (found.nameIndex >= 0 && archivePath != nullptr) {
        *archivePath = found.archivePath;
    }
    if (keep) {
        // Misses are stored as well, so repeated lookups of an absent file stay cheap until the
        // map is emptied. The key is moved away and must not be used after this.
        foundEntries_.emplace(std::move(key), found);
    }
    return found.nameIndex;
}

bool DownloadManager::fileExistFromZip(const std::string& name, const std::vector<_tagDLResource>& archives) const
{
    // With a single name the index can only be 0 or -1.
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
    // Reads from the archive the search chose; if that fails, later archives holding the same name
    // are not tried.
    unsigned char* bytes = ZipReader::readFound(path, name, &length);
    if (bytes != nullptr && size != nullptr) {
        *size = static_cast<long>(length);
    }
    return bytes;
}
