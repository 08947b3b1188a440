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

private:
    DownloadManager() = default;
    // The path of the first present archive holding the entry, "" for none.
    std::string findArchiveWithEntry(const std::string& name, const std::vector<_tagDLResource>& archives) const;

    static DownloadManager* instance_;
};
