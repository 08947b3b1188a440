// Arbitrary bytes as the stored alarm file: whatever loads must save, and load
// and save again to the very same bytes.
#include "android/AlarmStore.h"
#include "fuzz/common/FuzzQuiet.h"
#include "fuzz/common/FuzzScratchDir.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    static const fuzz_support::FuzzScratchDir scratch;
    const std::string path = scratch.fresh("alarm_store.json");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    android_desktop::AlarmStore store(path);
    if (!store.load()) {
        return 0;
    }
    if (!store.save()) {
        __builtin_trap();
    }
    const std::string first = readAll(path);
    android_desktop::AlarmStore again(path);
    if (!again.load() || !again.save() || readAll(path) != first) {
        __builtin_trap();
    }
    return 0;
}
