#include "core/ZipReader.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct ArchiveCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

Archive openArchive(const std::string& path)
{
    Archive zip(unzOpen64(path.c_str()));
    if (zip) {
        unz_global_info64 global;
        if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
            zip.reset();
        }
    }
    return zip;
}

// The current entry's name, read with a buffer of its real length. False on a failed read.
bool currentName(unzFile zip, std::string* name)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    name->assign(info.size_filename, '\0');
    if (info.size_filename == 0) {
        return true;
    }
    return unzGetCurrentFileInfo64(zip, &info, name->data(), info.size_filename, nullptr, 0, nullptr, 0)
        == UNZ_OK;
}

// Walks the directory from the first entry; true with the archive positioned on
// the first entry of that name.
bool locate(unzFile zip, const std::string& entryName)
{
    std::string name;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        if (info.size_filename != entryName.size()) {
            continue;
        }
        if (!currentName(zip, &name)) {
            return false;
        }
        if (name == entryName) {
            return true;
        }
    }
    return false;
}

// Reads the entry the archive is positioned on.
unsigned char* readCurrent(unzFile zip, int64_t* size)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return nullptr;
    }
    if (info.uncompressed_size > static_cast<ZPOS64_T>(std::numeric_limits<int64_t>::max())) {
        return nullptr;
    }
    const auto total = static_cast<std::size_t>(info.uncompressed_size);
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return nullptr;
    }
    auto* bytes = static_cast<unsigned char*>(std::malloc(total == 0 ? 1 : total));
    std::size_t done = 0;
    bool ok = bytes != nullptr;
    while (ok && done < total) {
        const std::size_t chunk = std::min<std::size_t>(total - done, 1u << 30);
        const int n = unzReadCurrentFile(zip, bytes + done, static_cast<unsigned>(chunk));
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Closing checks the CRC once the whole entry has been read.
    if (unzCloseCurrentFile(zip) != UNZ_OK) {
        ok = false;
    }
    if (!ok) {
        std::free(bytes);
        return nullptr;
    }
    if (size != nullptr) {
        *size = static_cast<int64_t>(total);
    }
    return bytes;
}

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNanos = 0;
    bool operator==(const FileStamp&) const = default;
};

bool stampOf(const std::string& path, FileStamp* stamp)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    stamp->device = st.st_dev;
    stamp->inode = st.st_ino;
    stamp->size = st.st_size;
    stamp->mtimeNanos = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

struct Directory {
    FileStamp stamp;
    // Name to position of the first entry of that name.
    std::unordered_map<std::string, unz64_file_pos> entries;
};

bool cacheEnabled = true;
std::unordered_map<std::string, std::shared_ptr<const Directory>> cache;

// A few dozen packs at most are listed; a bound keeps a long run from growing the
// cache with archives that were removed.
constexpr std::size_t kMaxCachedArchives = 128;

std::shared_ptr<const Directory> buildDirectory(const std::string& path, const FileStamp& stamp)
{
    Archive zip = openArchive(path);
    if (!zip) {
        return nullptr;
    }
    auto dir = std::make_shared<Directory>();
    dir->stamp = stamp;
    std::string name;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        unz64_file_pos pos;
        if (!currentName(zip.get(), &name) || unzGetFilePos64(zip.get(), &pos) != UNZ_OK) {
            // A directory that cannot be walked whole is not kept; the plain walk decides.
            return nullptr;
        }
        dir->entries.emplace(name, pos);
    }
    return dir;
}

// The kept directory of the archive, walked again when the file changed; null
// when the archive is missing or cannot be walked.
std::shared_ptr<const Directory> directoryOf(const std::string& path)
{
    FileStamp stamp;
    if (!stampOf(path, &stamp)) {
        cache.erase(path);
        return nullptr;
    }
    auto found = cache.find(path);
    if (found != cache.end() && found->second->stamp == stamp) {
        return found->second;
    }
    auto dir = buildDirectory(path, stamp);
    if (!dir) {
        cache.erase(path);
        return nullptr;
    }
    if (found == cache.end() && cache.size() >= kMaxCachedArchives) {
        cache.clear();
    }
    cache[path] = dir;
    return dir;
}

} // namespace

bool ZipReader::contains(const std::string& zipPath, const std::string& entryName)
{
    if (cacheEnabled) {
        if (auto dir = directoryOf(zipPath)) {
            return dir->entries.count(entryName) != 0;
        }
    }
    Archive zip = openArchive(zipPath);
    return zip && locate(zip.get(), entryName);
}

unsigned char* ZipReader::read(const std::string& zipPath, const std::string& entryName, int64_t* size)
{
    if (cacheEnabled) {
        if (auto dir = directoryOf(zipPath)) {
            auto entry = dir->entries.find(entryName);
            if (entry == dir->entries.end()) {
                return nullptr;
            }
            Archive zip = openArchive(zipPath);
            if (!zip) {
                return nullptr;
            }
            // The file may have been replaced since it was stamped: trust the kept
            // position only when it still names the entry.
            unz64_file_pos pos = entry->second;
            std::string name;
            if (unzGoToFilePos64(zip.get(), &pos) == UNZ_OK && currentName(zip.get(), &name)
                && name == entryName) {
                return readCurrent(zip.get(), size);
            }
            return locate(zip.get(), entryName) ? readCurrent(zip.get(), size) : nullptr;
        }
    }
    Archive zip = openArchive(zipPath);
    if (!zip || !locate(zip.get(), entryName)) {
        return nullptr;
    }
    return readCurrent(zip.get(), size);
}

void ZipReader::setCacheEnabled(bool enabled)
{
    cacheEnabled = enabled;
    cache.clear();
}

bool ZipReader::isCacheEnabled()
{
    return cacheEnabled;
}

void ZipReader::clearCache()
{
    cache.clear();
}
