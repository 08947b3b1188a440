/*
 * Collects named byte strings in memory and writes them in order as a deflated zip archive,
 * scrambling the bytes first where asked. Writing leaves the list unchanged, so one builder can
 * write several files.
 */
#include "tests/support/ZipPackBuilder.h"

#include <minizip/zip.h>

namespace test_support {

ZipPackBuilder& ZipPackBuilder::add(const std::string& entryName, const std::string& bytes)
{
    entries_.emplace_back(entryName, bytes);
    return *this;
}

ZipPackBuilder& ZipPackBuilder::addScrambled(const std::string& entryName, const std::string& plain,
                                             unsigned char key)
{
    return add(entryName, scramble(plain, key));
}

bool ZipPackBuilder::write(const std::string& path) const
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const auto& [name, bytes] : entries_) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
            ok = false;
            break;
        }
        // An empty entry is opened and closed without a write, giving a file of length zero.
        if (!bytes.empty()
            && zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK) {
            ok = false;
        }
        if (zipCloseFileInZip(zip) != ZIP_OK) {
            ok = false;
        }
        if (!ok) {
            break;
        }
    }
    // Runs after a failure too, because zipClose() also releases the handle.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        ok = false;
    }
    return ok;
}

std::string scramble(const std::string& plain, unsigned char key)
{
    std::string out = plain;
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    }
    // With key 0x5a, "A" (0x41) becomes 0x1b, and nine bytes of 0x5a follow, ten in all.
    out.append(9, static_cast<char>(key));
    return out;
}

} // namespace test_support
