#pragma once

#include "engine/base/Singleton.h"
#include "engine/files/Value.h"

#include <memory>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine's view of the file system: a resource root with an ordered list of
// search paths that names are resolved on, and a writable directory for what the
// app stores. Directories are reported with a trailing "/".
class FileUtils : public Singleton<FileUtils> {
public:
    // The engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    // The first place a name is looked for; relative search paths are taken from it.
    // Default: the current working directory.
    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;

    // Appends a search path (relative to the root, or absolute); a path already
    // in the list is not added twice.
    void addSearchPath(const std::string& path);
    // Replaces the appended paths.
    void setSearchPaths(const std::vector<std::string>& paths);
    // The directories searched, in order: the root, then the appended paths resolved.
    std::vector<std::string> getSearchPaths() const;

    // The full path of a name: an absolute path is used as is when it exists; a
    // relative name is looked up in each search path in order. "" when not found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // The whole file (resolved as fullPathForFilename does); nothing when it
    // cannot be found or read. An empty file gives an empty buffer.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& filename) const;
    // The whole file in a buffer of std::malloc (freed by the caller with std::free;
    // one byte at least, so an empty file gives a non-null buffer), its size in
    // *size (when given); null when the file cannot be found or read or malloc fails.
    [[nodiscard]] unsigned char* getMallocDataFromFile(const std::string& filename, size_t* size) const;
    // The whole file as text; "" when it cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    // -1 when the file cannot be found.
    int64_t getFileSize(const std::string& filename) const;

    // Creates or truncates the file at the path and writes the bytes; false when
    // the file cannot be opened, written or flushed completely.
    bool writeDataToFile(const void* data, size_t size, const std::string& path) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    // Moves a file into place, replacing a file at the destination.
    bool renameFile(const std::string& from, const std::string& to) const;
    bool removeFile(const std::string& path) const;
    // Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;

    // Where the app may write. Default: the user's data directory plus "characlock/".
    void setWritablePath(const std::string& directory);
    std::string getWritablePath() const;

    // Property lists (see PropertyList): the map of a file, empty when the file is
    // missing or not a valid property list; and a map written as one.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

    ~FileUtils();

private:
    friend class Singleton<FileUtils>;
    FileUtils();

    static std::string withSlash(std::string directory);
    std::string resolveSearchPath(const std::string& path) const;

    // The root and the appended paths resolved, as getSearchPaths gives them.
    std::vector<std::string> resolvedSearchPaths() const;

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    // Listings of the search directories; changed with them, under mutex_.
    std::vector<std::string> resolved_;
    std::unique_ptr<class SearchDirectoryCache> listings_;
    std::string writablePath_;
};

} // namespace engine
