/*
 * Resolves file names against a resource root and search paths, and reads, writes and manages
 * files on disk. Reads go through fullPathForFilename and then getDataFromFile, on which the text,
 * malloc and property list readers are built; writes take their path as given and end in one
 * writeDataToFile. The root, the search paths, their resolved form and the cached listings change
 * together under mutex_. That mutex is not recursive, so code already holding it uses the members
 * directly and not the locking getters.
 */
#include "engine/files/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"
#include "engine/files/SearchDirectoryCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

const char* const kTag = "FileUtils";

bool isRegularFile(const std::string& path)
{
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no file. Links are followed, and a directory gives false.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Tries XDG_DATA_HOME, then HOME, then the temporary directory; a variable set to an empty string
// counts as unset. This only builds the path, it does not create the directory.
std::string defaultWritablePath()
{
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "characlock").string() + "/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "characlock").string() + "/";
    }
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "characlock").string() + "/";
}

} // namespace

FileUtils::FileUtils() : listings_(std::make_unique<SearchDirectoryCache>())
{
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    // root_ has to be set before resolved_ is computed, since relative search paths are joined to
    // it.
    root_ = ec ? std::string("./") : withSlash(cwd.string());
    writablePath_ = defaultWritablePath();
    resolved_ = resolvedSearchPaths();
}

// Defined here because destroying the unique_ptr needs the full type of SearchDirectoryCache,
// which the header only forward declares.
FileUtils::~FileUtils() = default;

std::string FileUtils::withSlash(std::string directory)
{
    // An empty string stays empty: adding the slash would turn it into "/", the root of the file
    // system.
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

void FileUtils::setResourceRoot(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = withSlash(directory);
    // The search paths are stored as they were given, so relative ones move along with the new
    // root. The listings belong to the old directories and are dropped with them.
    resolved_ = resolvedSearchPaths();
    listings_->clear();
}

std::string FileUtils::getResourceRoot() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

std::string FileUtils::resolveSearchPath(const std::string& path) const
{
    return withSlash(isAbsolutePath(path) ? path : root_ + path);
}

void FileUtils::addSearchPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string resolved = resolveSearchPath(path);
    // Compared in resolved form: with the root "/app/", both "data" and "/app/data/" become
    // "/app/data/", so the second is not added. The early return leaves the cached listings in
    // place.
    for (const auto& existing : searchPaths_) {
        if (resolveSearchPath(existing) == resolved) {
            return;
        }
    }
    searchPaths_.push_back(path);
    resolved_ = resolvedSearchPaths();
    listings_->clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& path : paths) {
        searchPaths_.push_back(path);
    }
    resolved_ = resolvedSearchPaths();
    listings_->clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return resolved_;
}

// The caller holds mutex_, except in the constructor. The root comes first, and an appended path
// that resolves to the root is left out so that it is not searched twice.
std::vector<std::string> FileUtils::resolvedSearchPaths() const
{
    std::vector<std::string> result{root_};
    for (const auto& path : searchPaths_) {
        std::string resolved = resolveSearchPath(path);
        if (resolved != root_) {
            result.push_back(resolved);
        }
    }
    return result;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) {
        return std::string();
    }
    // An absolute path skips the search paths and the listings, so it needs no lock.
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return listings_->find(resolved_, filename);
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    std::error_code ec;
    // A relative path is tried against the root only, not against the search paths. The locking
    // getter can be used because mutex_ is not held here.
    std::string full = isAbsolutePath(path) ? path : getResourceRoot() + path;
    return !path.empty() && std::filesystem::is_directory(full, ec);
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return std::nullopt;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Log::warning(kTag, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[64 * 1024];
    size_t n = 0;
    // Reads in pieces without asking for the size first: 150000 bytes arrive as 65536, 65536 and
    // 18928, and then 0 ends the loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // A count of 0 means either the end or an error, so the stream has to be asked before it is
    // closed; otherwise a partly read file would pass as whole.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Log::warning(kTag, "cannot read " + path);
        return std::nullopt;
    }
    return bytes;
}

unsigned char* FileUtils::getMallocDataFromFile(const std::string& filename, size_t* size) const
{
    auto data = getDataFromFile(filename);
    if (!data) {
        return nullptr;
    }
    // malloc(0) may return null, which a caller could not tell from a failure, hence the one byte
    // for an empty file.
    auto* bytes = static_cast<unsigned char*>(std::malloc(data->empty() ? 1 : data->size()));
    if (bytes == nullptr) {
        return nullptr;
    }
    if (!data->empty()) {
        std::memcpy(bytes, data->data(), data->size());
    }
    // Written only on success; on the null returns above *size keeps its old value.
    if (size != nullptr) {
        *size = data->size();
    }
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    auto bytes = getDataFromFile(filename);
    if (!bytes) {
        return std::string();
    }
    // The bytes are taken unchanged, zero bytes included. An empty file and an unreadable one both
    // give "", so a caller that must tell them apart uses getDataFromFile.
    return std::string(bytes->begin(), bytes->end());
}

int64_t FileUtils::getFileSize(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return -1;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& path) const
{
    if (path.empty() || (data == nullptr && size > 0)) {
        return false;
    }
    // The old content is gone as soon as the file is opened, so a failure after this point leaves
    // a partial file behind.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log::warning(kTag, "cannot create " + path);
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The calls stand before `&& ok` so that they run even after a failed write; the file is then
    // closed in any case. Buffered data may fail to reach the disk only at this stage, so both
    // results count.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        Log::warning(kTag, "cannot write " + path);
    }
    return ok;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const
{
    return writeDataToFile(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const
{
    return writeDataToFile(text.data(), text.size(), path);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const
{
    std::error_code ec;
    // A file cannot be moved to another file system this way: rename does not copy, and the call
    // then fails.
    std::filesystem::rename(from, to, ec);
    if (ec) {
        Log::warning(kTag, "cannot rename " + from + " to " + to + ": " + ec.message());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const
{
    std::error_code ec;
    // is_regular_file follows links, so the second test admits links that are broken or lead to a
    // directory. remove then deletes the link itself, not its target.
    if (!std::filesystem::is_regular_file(path, ec) && !std::filesystem::is_symlink(path, ec)) {
        return false;
    }
    return std::filesystem::remove(path, ec) && !ec;
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The result is judged by what exists afterwards, because create_directories also returns
    // false when the directory was already there.
    return std::filesystem::is_directory(path, ec);
}

bool FileUtils::removeDirectory(const std::string& path) const
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) {
        return false;
    }
    // Deletes the directory with everything in it. When it fails midway, some of the contents may
    // already be gone.
    std::filesystem::remove_all(path, ec);
    return !ec;
}

void FileUtils::setWritablePath(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withSlash(directory);
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
    ValueMap map;
    auto bytes = getDataFromFile(filename);
    if (!bytes) {
        return map;
    }
    std::string error;
    // parseMap clears the map first and fills it only on success, so a broken file gives an empty
    // map and a warning.
    if (!PropertyList::parseMap(bytes->data(), bytes->size(), map, &error)) {
        Log::warning(kTag, filename + " is not a property list: " + error);
    }
    return map;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const
{
    std::string text;
    std::string error;
    // The whole text is made before the file is opened, so a map that cannot be serialized leaves
    // an existing file untouched.
    if (!PropertyList::serializeMap(map, text, &error)) {
        Log::warning(kTag, "cannot write " + path + ": " + error);
        return false;
    }
    return writeStringToFile(text, path);
}

} // namespace engine
