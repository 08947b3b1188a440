// Arbitrary bytes as the downloaded file list: whatever is kept must be a plain
// name with a version and size in the bridge's int range.
#include "android/DownloadFileList.h"
#include "core/Util.h"
#include "fuzz/common/FuzzQuiet.h"

#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    android_desktop::DownloadFileList list;
    if (!list.parse(text)) {
        return 0;
    }
    picojson::object top;
    if (!Util::parsePicojson(text, &top, nullptr) || !top["files"].is<picojson::object>()) {
        __builtin_trap();
    }
    for (const auto& [name, value] : top["files"].get<picojson::object>()) {
        const android_desktop::DownloadFileList::Entry* entry = list.find(name);
        if (entry != nullptr && (!Util::isPlainFileName(name) || entry->version < 0 || entry->size < 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
