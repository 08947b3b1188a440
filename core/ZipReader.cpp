#include "core/ZipReader.h"

#include "core/ZipEntryReader.h"
#include "engine/base/Log.h"
#include "engine/files/DirectoryWatch.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

const char* const kTag = "ZipReader";

uint64_t maxEntrySize = ZipReader::kDefaultMaxEntrySize;

struct ArchiveCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// The archive's bytes through pread and one read-ahead buffer: minizip seeks
// before nearly every read (its search for the directory's end steps backwards in
// 1 KiB pieces), which would cost a system call each through stdio. pread rather
// than a mapping, so that a file truncated under us gives a short read, not SIGBUS.
struct PackFile {
    int fd = -1;
    uint64_t size = 0;
    uint64_t pos = 0;
    uint64_t bufferStart = 0;
    size_t bufferLength = 0; // the buffer holds [bufferStart, bufferStart + bufferLength)
    std::unique_ptr<unsigned char[]> buffer;
};

// Small: a read of one entry jumps to its directory record and its local header,
// and each jump refills the buffer.
constexpr uint64_t kReadAhead = 4 * 1024;

voidpf ZCALLBACK packOpen(voidpf, const void* filename, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    const int fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto* file = new PackFile;
    file->fd = fd;
    file->size = static_cast<uint64_t>(st.st_size);
    file->buffer.reset(new unsigned char[kReadAhead]);
    return file;
}

bool fillBuffer(PackFile* file, uint64_t at)
{
    // Near the end, keep the end in the buffer: minizip reads backwards from there.
    uint64_t start = at;
    if (start + kReadAhead > file->size) {
        start = file->size > kReadAhead ? file->size - kReadAhead : 0;
    }
    const auto wanted = static_cast<size_t>(std::min(kReadAhead, file->size - start));
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::pread(file->fd, file->buffer.get() + done, wanted - done, static_cast<off_t>(start + done));
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    file->bufferLength = done;
    file->bufferStart = start;
    return done > 0;
}

uLong ZCALLBACK packRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* file = static_cast<PackFile*>(stream);
    auto* out = static_cast<unsigned char*>(buf);
    uLong done = 0;
    while (done < size && file->pos < file->size) {
        const uint64_t bufferEnd = file->bufferStart + file->bufferLength;
        if (file->pos < file->bufferStart || file->pos >= bufferEnd) {
            if (size - done >= kReadAhead) {
                const ssize_t n = ::pread(file->fd, out + done, size - done, static_cast<off_t>(file->pos));
                if (n <= 0) {
                    break;
                }
                done += static_cast<uLong>(n);
                file->pos += static_cast<uint64_t>(n);
                continue;
            }
            if (!fillBuffer(file, file->pos)) {
                break;
            }
            continue;
        }
        const uint64_t take = std::min<uint64_t>(size - done, bufferEnd - file->pos);
        std::memcpy(out + done, file->buffer.get() + (file->pos - file->bufferStart), static_cast<size_t>(take));
        done += static_cast<uLong>(take);
        file->pos += take;
    }
    return done;
}

uLong ZCALLBACK packWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK packTell(voidpf, voidpf stream)
{
    return static_cast<PackFile*>(stream)->pos;
}

long ZCALLBACK packSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<PackFile*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->size;
        break;
    default:
        return -1;
    }
    // minizip passes negative offsets from the end as wrapped unsigned values.
    file->pos = base + offset;
    return file->pos > file->size ? -1 : 0;
}

int ZCALLBACK packClose(voidpf, voidpf stream)
{
    auto* file = static_cast<PackFile*>(stream);
    const int rc = ::close(file->fd);
    delete file;
    return rc;
}

int ZCALLBACK packError(voidpf, voidpf)
{
    return 0;
}

Archive openArchive(const std::string& path)
{
    zlib_filefunc64_def io{packOpen, packRead, packWrite, packTell, packSeek, packClose, packError, nullptr};
    Archive zip(unzOpen2_64(path.c_str(), &io));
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

// Deflate turns at most 1032 bytes into each compressed byte; a stored entry
// holds its bytes as they are. A larger claim is a broken or hostile archive.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the entry's declared size may be believed; logs a refusal.
bool sizeIsPlausible(const unz_file_info64& info, const std::string& name)
{
    const uint64_t claimed = info.uncompressed_size;
    const uint64_t packed = info.compressed_size;
    const uint64_t inflatable = info.compression_method == 0 ? packed
        : packed > std::numeric_limits<uint64_t>::max() / kMaxDeflateRatio ? std::numeric_limits<uint64_t>::max()
                                                                          : packed * kMaxDeflateRatio + 64;
    if (claimed <= maxEntrySize && claimed <= inflatable) {
        return true;
    }
    engine::Log::warning(kTag, "refused entry " + name + ": declares " + std::to_string(claimed) + " bytes from "
                                   + std::to_string(packed) + " compressed (limit " + std::to_string(maxEntrySize)
                                   + ")");
    return false;
}

// Walks the directory from the first entry; true with the archive positioned on
// the first entry of that name whose size is plausible.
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
        if (name == entryName && sizeIsPlausible(info, name)) {
            return true;
        }
    }
    return false;
}

// Reads the entry the archive is positioned on. The buffer grows with what has
// been inflated, never ahead of it: the declared size only bounds the read.
unsigned char* readCurrent(unzFile zip, int64_t* size)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return nullptr;
    }
    if (info.uncompressed_size > maxEntrySize) {
        return nullptr;
    }
    const auto total = static_cast<std::size_t>(info.uncompressed_size);
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return nullptr;
    }
    constexpr std::size_t kChunk = 64 * 1024;
    std::unique_ptr<unsigned char[]> scratch(new unsigned char[std::min(total, kChunk) + 1]);
    unsigned char* bytes = total == 0 ? static_cast<unsigned char*>(std::malloc(1)) : nullptr;
    std::size_t done = 0;
    bool ok = total > 0 || bytes != nullptr;
    while (ok && done < total) {
        const std::size_t chunk = std::min(total - done, kChunk);
        const int n = unzReadCurrentFile(zip, scratch.get(), static_cast<unsigned>(chunk));
        if (n <= 0) {
            ok = false;
            break;
        }
        auto* grown = static_cast<unsigned char*>(std::realloc(bytes, done + static_cast<std::size_t>(n)));
        if (grown == nullptr) {
            ok = false;
            break;
        }
        bytes = grown;
        std::memcpy(bytes + done, scratch.get(), static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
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

struct KeptEntry {
    unz64_file_pos pos;
    ZipEntryReader::Entry plain;
};

struct FileCloser {
    void operator()(int* fd) const
    {
        ::close(*fd);
        delete fd;
    }
};

struct Directory {
    FileStamp stamp;
    // Name to the first entry of that name.
    std::unordered_map<std::string, KeptEntry> entries;
    // The archive the directory was walked in, kept open for reads: opening one
    // costs more than the read itself (minizip scans the last 64 KiB for the
    // directory's end).
    Archive zip;
    // The same file for reads without minizip.
    std::unique_ptr<int, FileCloser> fd;
    ZipEntryReader::Window window;
    // Kept while the watch on its folder reports nothing, without asking for its stamp.
    bool watched = false;
};

bool cacheEnabled = true;
std::unordered_map<std::string, std::shared_ptr<Directory>> cache;

engine::DirectoryWatch& packWatch()
{
    static engine::DirectoryWatch watch;
    return watch;
}

uint64_t generation = 0;

void dropCache()
{
    cache.clear();
    packWatch().reset();
    ++generation;
}

// A few dozen packs at most are listed; a bound keeps a long run from growing the
// cache (and its open files) with archives that were removed.
constexpr std::size_t kMaxCachedArchives = 64;

std::shared_ptr<Directory> buildDirectory(const std::string& path, const FileStamp& stamp)
{
    auto dir = std::make_shared<Directory>();
    dir->zip = openArchive(path);
    if (!dir->zip) {
        return nullptr;
    }
    dir->stamp = stamp;
    std::string name;
    unzFile zip = dir->zip.get();
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz64_file_pos pos;
        unz_file_info64 info;
        if (!currentName(zip, &name) || unzGetFilePos64(zip, &pos) != UNZ_OK
            || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            // A directory that cannot be walked whole is not kept; the plain walk decides.
            return nullptr;
        }
        if (sizeIsPlausible(info, name)) {
            ZipEntryReader::Entry plain;
            plain.compressedSize = info.compressed_size;
            plain.size = info.uncompressed_size;
            plain.crc = static_cast<uint32_t>(info.crc);
            plain.method = static_cast<int>(info.compression_method);
            plain.flags = static_cast<unsigned>(info.flag);
            dir->entries.emplace(name, KeptEntry{pos, plain});
        }
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        dir->fd.reset(new int(fd));
    }
    return dir;
}

// The kept directory of the archive, walked again when the file changed; null
// when the archive is missing or cannot be walked.
std::shared_ptr<Directory> directoryOf(const std::string& path)
{
    engine::DirectoryWatch& watch = packWatch();
    if (!cache.empty() && watch.available() && watch.changed()) {
        dropCache();
    }
    auto kept = cache.find(path);
    if (kept != cache.end() && kept->second->watched) {
        return kept->second;
    }
    // Watched before the stamp is taken, so that a change from here on is reported.
    const bool watched = watch.add(std::filesystem::path(path).parent_path().string());
    FileStamp stamp;
    if (!stampOf(path, &stamp)) {
        cache.erase(path);
        return nullptr;
    }
    auto found = cache.find(path);
    if (found != cache.end() && found->second->stamp == stamp) {
        found->second->watched = watched;
        return found->second;
    }
    auto dir = buildDirectory(path, stamp);
    if (!dir) {
        cache.erase(path);
        return nullptr;
    }
    if (found == cache.end() && cache.size() >= kMaxCachedArchives) {
        dropCache();
        (void)watch.add(std::filesystem::path(path).parent_path().string());
        dir->watched = false;
    } else {
        dir->watched = watched;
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

bool ZipReader::findFirst(const std::vector<std::string>& zipPaths, const std::vector<std::string>& names,
                          size_t* nameIndex, size_t* pathIndex)
{
    // Null where the plain walk decides (cache off, or a directory not kept).
    std::vector<std::shared_ptr<Directory>> dirs(zipPaths.size());
    if (cacheEnabled) {
        for (size_t p = 0; p < zipPaths.size(); ++p) {
            dirs[p] = directoryOf(zipPaths[p]);
        }
    }
    for (size_t n = 0; n < names.size(); ++n) {
        for (size_t p = 0; p < zipPaths.size(); ++p) {
            bool found = false;
            if (dirs[p]) {
                found = dirs[p]->entries.count(names[n]) != 0;
            } else {
                Archive zip = openArchive(zipPaths[p]);
                found = zip && locate(zip.get(), names[n]);
            }
            if (found) {
                if (nameIndex != nullptr) {
                    *nameIndex = n;
                }
                if (pathIndex != nullptr) {
                    *pathIndex = p;
                }
                return true;
            }
        }
    }
    return false;
}

namespace {

unsigned char* readKept(Directory& dir, const std::string& entryName, int64_t* size)
{
    auto entry = dir.entries.find(entryName);
    if (entry == dir.entries.end()) {
        return nullptr;
    }
    ZipEntryReader::Entry& plain = entry->second.plain;
    if (dir.fd && plain.dataOffset < 0) {
        // Minizip checks the local header and says where the data starts, once.
        unz64_file_pos at = entry->second.pos;
        std::string name;
        if (unzGoToFilePos64(dir.zip.get(), &at) == UNZ_OK && currentName(dir.zip.get(), &name) && name == entryName
            && unzOpenCurrentFile(dir.zip.get()) == UNZ_OK) {
            plain.dataOffset = static_cast<int64_t>(unzGetCurrentFileZStreamPos64(dir.zip.get()));
            (void)unzCloseCurrentFile(dir.zip.get());
        }
    }
    if (dir.fd && plain.dataOffset >= 0) {
        unsigned char* bytes = nullptr;
        int64_t length = 0;
        const auto result = ZipEntryReader::read(*dir.fd, static_cast<uint64_t>(dir.stamp.size), plain, dir.window,
                                                 &bytes, &length);
        if (result == ZipEntryReader::Result::Broken) {
            return nullptr;
        }
        if (result == ZipEntryReader::Result::Read) {
            if (size != nullptr) {
                *size = length;
            }
            return bytes;
        }
    }
    // The kept position belongs to the kept archive; check the name anyway
    // before reading, and fall back to the walk should it ever differ.
    unzFile zip = dir.zip.get();
    unz64_file_pos pos = entry->second.pos;
    std::string name;
    if (unzGoToFilePos64(zip, &pos) == UNZ_OK && currentName(zip, &name) && name == entryName) {
        return readCurrent(zip, size);
    }
    return locate(zip, entryName) ? readCurrent(zip, size) : nullptr;
}

} // namespace

unsigned char* ZipReader::read(const std::string& zipPath, const std::string& entryName, int64_t* size)
{
    if (cacheEnabled) {
        if (auto dir = directoryOf(zipPath)) {
            return readKept(*dir, entryName, size);
        }
    }
    Archive zip = openArchive(zipPath);
    if (!zip || !locate(zip.get(), entryName)) {
        return nullptr;
    }
    return readCurrent(zip.get(), size);
}

unsigned char* ZipReader::readFound(const std::string& zipPath, const std::string& entryName, int64_t* size)
{
    if (cacheEnabled) {
        auto kept = cache.find(zipPath);
        if (kept != cache.end() && kept->second->watched) {
            // Held by a copy: the read itself never drops the cache, but be safe.
            std::shared_ptr<Directory> dir = kept->second;
            return readKept(*dir, entryName, size);
        }
    }
    return read(zipPath, entryName, size);
}

void ZipReader::setCacheEnabled(bool enabled)
{
    cacheEnabled = enabled;
    dropCache();
}

uint64_t ZipReader::cacheGeneration()
{
    return generation;
}

bool ZipReader::isCacheEnabled()
{
    return cacheEnabled;
}

void ZipReader::clearCache()
{
    dropCache();
}

void ZipReader::setMaxEntrySize(uint64_t bytes)
{
    maxEntrySize = bytes;
    dropCache();
}

uint64_t ZipReader::getMaxEntrySize()
{
    return maxEntrySize;
}
