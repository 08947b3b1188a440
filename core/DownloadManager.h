#pragma once

#include <string>
#include <vector>

// Knows which archives belong to which content (from "resource_table.json") and
// finds and reads files inside the downloaded archives for the resource lookup.
class DownloadManager {
public:
    // One archive of a resource list, its file name as written in the tables.
    struct _tagDLResource {
        std::string fileName;
    };

    static DownloadManager* getInstance();
    static void releaseInstance();
    virtual ~DownloadManager() = default;

    // Appends the key's "search" archives in table order; false for a null list,
    // an absent key or a key without "search" (true for an empty "search").
    bool getResourceSearchTable(const std::string& key, std::vector<_tagDLResource>* out) const;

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
    // Each archive's presence is asked once.
    int findFirstEntry(const std::vector<std::string>& names, const std::vector<_tagDLResource>& archives,
                       std::string* archivePath) const;

private:
    DownloadManager() = default;

    static DownloadManager* instance_;
};
