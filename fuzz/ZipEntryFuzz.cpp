// Arbitrary bytes as a downloaded pack: every entry the archive lists is looked
// up and read with the directory cache on and off, and both must answer alike.
// Sizes the entries declare must not decide what is allocated.
#include "core/ZipReader.h"
#include "fuzz/common/FuzzQuiet.h"
#include "fuzz/common/FuzzScratchDir.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The names the archive lists, as minizip walks them (a few at most).
std::vector<std::string> listedNames(const std::string& path)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) {
        return names;
    }
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && names.size() < 8; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        names.emplace_back(name, std::min<size_t>(info.size_filename, sizeof name - 1));
    }
    unzClose(zip);
    return names;
}

struct Answer {
    bool listed = false;
    bool read = false;
    std::string bytes;
    bool operator==(const Answer&) const = default;
};

Answer lookUp(const std::string& path, const std::string& name)
{
    Answer answer;
    answer.listed = ZipReader::contains(path, name);
    int64_t size = -1;
    if (unsigned char* bytes = ZipReader::read(path, name, &size)) {
        answer.read = true;
        answer.bytes.assign(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
        std::free(bytes);
    }
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    static const fuzz_support::FuzzScratchDir scratch;
    const std::string path = scratch.fresh("pack.zip");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::vector<std::string> names = listedNames(path);
    names.push_back("common_res.txt");
    for (const std::string& name : names) {
        ZipReader::setCacheEnabled(false);
        const Answer walked = lookUp(path, name);
        ZipReader::setCacheEnabled(true);
        const Answer cached = lookUp(path, name);
        if (!(walked == cached) || (walked.read && !walked.listed)) {
            __builtin_trap();
        }
    }
    size_t nameIndex = 0;
    size_t pathIndex = 0;
    (void)ZipReader::findFirst({path, path}, names, &nameIndex, &pathIndex);
    return 0;
}
