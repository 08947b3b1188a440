// File utilities of Util: reading and writing whole files, zip entry tests, and
// the file-name forms the resource lookup and the sound code share.
#include "core/Util.h"

#include "core/AppNativeDownload.h"
#include "core/ZipReader.h"
#include "engine/files/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Works on the text alone: a relative path is completed from the working directory and "." and
// ".." are folded, but symbolic links are not resolved. An empty result means failure, and both
// callers treat it as not allowed.
fs::path normalised(const std::string& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) {
        return {};
    }
    return absolute.lexically_normal();
}

// Compares whole path components, not string prefixes: "/data/app2/x" seen from "/data/app"
// becomes "../app2/x" and is refused, while "/data/app/x" becomes "x" and passes. The directory
// itself gives "." and does not count as inside.
bool isInside(const fs::path& file, const std::string& directory)
{
    if (directory.empty()) {
        return false;
    }
    const fs::path dir = normalised(directory);
    if (dir.empty()) {
        return false;
    }
    const fs::path rel = file.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

// Files of the app may come from the resource root and its search paths, the
// download folder and the writable directory (the save file), nowhere else.
bool isAllowedFile(const std::string& fullPath)
{
    const fs::path file = normalised(fullPath);
    if (file.empty()) {
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    if (isInside(file, files->getResourceRoot()) || isInside(file, files->getWritablePath())
        || isInside(file, AppNativeDownload::getResourceDownloadPath())) {
        return true;
    }
    for (const std::string& dir : files->getSearchPaths()) {
        if (isInside(file, dir)) {
            return true;
        }
    }
    return false;
}

// Looks for ".." as a whole component, so "a/../b" counts even though it stays below its start,
// while "a..b" does not.
bool climbs(const std::string& name)
{
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

} // namespace

std::string Util::getResourceFilePath(const std::string& name)
{
    if (name.empty()) {
        return "";
    }
    auto* files = engine::FileUtils::getInstance();
    std::string full = files->fullPathForFilename(name);
    // A directory can match a name too, but callers want something to read, so it is reported like
    // a missing file.
    if (full.empty() || files->isDirectoryExist(full)) {
        return "";
    }
    // A relative name without ".." resolves inside one of the search paths.
    if ((engine::FileUtils::isAbsolutePath(name) || climbs(name)) && !isAllowedFile(full)) {
        return "";
    }
    return full;
}

// The caller owns the buffer and releases it with std::free. On failure the result is null and
// *size keeps its old value.
unsigned char* Util::getFileData(const std::string& path, long* size)
{
    const std::string full = getResourceFilePath(path);
    if (full.empty()) {
        return nullptr;
    }
    size_t length = 0;
    unsigned char* bytes = engine::FileUtils::getInstance()->getMallocDataFromFile(full, &length);
    if (bytes != nullptr && size != nullptr) {
        *size = static_cast<long>(length);
    }
    return bytes;
}

// Picks a free name without creating anything: "a" with ending ".bak" gives "a.<stamp>.bak", then
// "a.<stamp>-2.bak" if that is taken.
std::string Util::keepAsideName(const std::string& path, const std::string& ending)
{
    const Date now(true);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    std::string name = path + "." + stamp + ending;
    std::error_code ec;
    // exists() follows links and reports a dangling one as absent, so is_symlink() is asked as
    // well. A failed query gives false and ends the loop.
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::is_symlink(name, ec); ++n) {
        name = path + "." + stamp + "-" + std::to_string(n) + ending;
    }
    return name;
}

bool Util::isPlainFileName(const std::string& name)
{
    // The explicit length 3 keeps the NUL in the set of forbidden characters; without it the
    // literal would end before it. ".." is refused anywhere, even in "a..b".
    return !name.empty() && name != "." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos
        && name.find("..") == std::string::npos;
}

bool Util::fileExistsInZip(const std::string& zipPath, std::string entryName)
{
    return ZipReader::contains(zipPath, entryName);
}

// Null strips the extension and "" keeps the name as it is, which the resource lookup uses for its
// second candidate. With "bin", both "a.png" and "a" become "a.bin".
std::string Util::replaceExt(const std::string& name, const char* ext)
{
    if (name.empty()) {
        return "";
    }
    if (ext != nullptr && ext[0] == '\0') {
        return name;
    }
    const size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    if (ext == nullptr) {
        return base;
    }
    return base + "." + ext;
}

std::string Util::getSoundFileName(int charaId, const std::string& name)
{
    (void)charaId;
    if (name.find('.') == std::string::npos && !name.empty()) {
        return name + ".ogg";
    }
    return name;
}

// Null bytes are accepted for size 0 and produce an empty file. Opening with "wb" already empties
// an existing file, so a later failure does not bring its contents back.
bool Util::writeBytes(const std::string& path, unsigned char* bytes, long size)
{
    if (size < 0 || (bytes == nullptr && size > 0)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = size == 0 || std::fwrite(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    // The call stands before "&& ok" so that flush and close run even after a failed write;
    // otherwise the handle would stay open. Buffered data may fail to reach the file as late as
    // here.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Syncing the directory makes new or renamed entries in it durable, which syncing a file alone
// need not do. It is best effort: failures are not reported.
void Util::syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
