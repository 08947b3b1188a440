#pragma once

#include "engine/base/Singleton.h"

#include <picojson.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class DirectoryWatch;
}

// Knows which archives belong to which content (from "resource_table.json") and
// which the first start needs ("setup_download_list_android.json"), plans what
// must be downloaded, asks the Android part to fetch the file list and the
// archives, and finds and reads files inside the downloaded archives for the
// resource lookup. The only state: which entry the lookup found where, kept while
// nothing changes in the download folder.
class DownloadManager : public engine::Singleton<DownloadManager> {
public:
    // One archive of a resource list, its file name as written in the tables.
    struct _tagDLResource {
        std::string fileName;
    };

    virtual ~DownloadManager();

    // ---- Requests to the Android part --------------------------------------

    void connectGetFileList();
    void connectGetFileList(const std::string& url);
    void startDownload(const std::vector<std::string>& names);
    // Names joined with ",".
    void startDownload(const std::string& joinedNames);
    void startDownload(const std::string& listUrl, const std::string& baseUrl, const std::string& joinedNames);
    void retryDownload();
    void cancelDownload();

    // The content server's file list, and the folder every archive is fetched from.
    std::string getFileListURL() const;
    std::string getResourceDataURLDomain() const;

    // ---- Resource lists ------------------------------------------------------

    // The object under the key in "resource_table.json", owned by the table
    // manager; null when the key is absent.
    picojson::object* getResourceTable(const std::string& key) const;
    // Appends the "download" archives of each key in order, duplicates kept. False
    // at once for a null list or no keys; else whether the list holds any archive.
    bool getResourceDownloadTable(const std::vector<std::string>& keys, std::vector<_tagDLResource>* out) const;
    // Keys: the pack's character name, then the pack name.
    bool getResourceDownloadTable(const std::string& packName, std::vector<_tagDLResource>* out) const;
    // Keys: the character's name, then the costume's name.
    bool getResourceDownloadTable(int charaId, int costumeId, std::vector<_tagDLResource>* out) const;
    // Appends the key's "search" archives in table order; false for a null list,
    // an absent key or a key without "search" (true for an empty "search").
    bool getResourceSearchTable(const std::string& key, std::vector<_tagDLResource>* out) const;
    static std::vector<std::string> getResourceFileTableToList(const std::vector<_tagDLResource>& list);
    // The archives of every pack, each once, in ascending byte order.
    std::vector<std::string> getOwnedDownloadDataPathList(const std::vector<std::string>& packNames) const;
    std::vector<_tagDLResource> getSetupDownloadRequireList() const;
    std::vector<_tagDLResource> getSetupDownloadOptionalList() const;
    // The "file_info" object, or null.
    picojson::object* getSetupDownloadFileInfo() const;

    // ---- Download planning ---------------------------------------------------

    // Whether every archive of the list is in the download folder (true when empty).
    bool fileExistsAtResourceDownloadPath(const std::vector<_tagDLResource>& list) const;
    // The archives that are missing, or present and older than the server's, in
    // the given order; their server sizes summed in 64 bits through totalSize.
    std::vector<std::string> getAvailableDownloadDataPathList(const std::vector<std::string>& names,
                                                              uint64_t* totalSize) const;
    // The names joined with ","; their server sizes summed through totalSize.
    std::string unitDownloadFileNames(const std::vector<std::string>& names, uint64_t* totalSize) const;

    // ---- Reading inside downloaded archives ----------------------------------

    // Whether one of the listed archives present in the download folder holds an
    // entry of exactly that name.
    bool fileExistFromZip(const std::string& name, const std::vector<_tagDLResource>& archives) const;
    // The entry's bytes from the first present archive holding it, in a buffer from
    // malloc that the caller frees, the count through size; null, size untouched,
    // when no archive holds it or that archive's entry cannot be read.
    unsigned char* getFileDataFromZip(const std::string& name, const std::vector<_tagDLResource>& archives,
                                      long* size) const;

    // For the resource lookup, which tries several names over one list: the first
    // name (in the order given) that a present archive of the list holds, trying
    // the archives in order for each; its index and the archive's path, or -1.
    // Each archive's presence is asked once; the answer is kept until the download
    // folder changes (a download, a removal, any file written there).
    int findFirstEntry(const std::vector<std::string>& names, const std::vector<_tagDLResource>& archives,
                       std::string* archivePath) const;

private:
    friend class engine::Singleton<DownloadManager>;
    DownloadManager();

    struct FoundEntry {
        int nameIndex = -1;
        std::string archivePath;
    };
    // Forgets kept answers when the folder changed or is another one; false when
    // the folder cannot be watched (nothing is kept then).
    bool keptAnswersValid(const std::string& folder) const;

    mutable std::unique_ptr<engine::DirectoryWatch> folderWatch_;
    mutable std::string watchedFolder_;
    mutable uint64_t zipGeneration_ = 0;
    mutable std::unordered_map<std::string, FoundEntry> foundEntries_;
};
