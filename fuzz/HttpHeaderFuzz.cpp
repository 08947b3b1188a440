// Arbitrary bytes as the raw headers of a reply: values come back trimmed with
// single spaces, and a content range only from a "bytes" header.
#include "android/HttpHeaders.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void checkValue(const std::vector<char>& raw, const std::string& name)
{
    const auto value = android_desktop::HttpHeaders::value(raw, name);
    if (value && (value->find("  ") != std::string::npos || (!value->empty() && (value->front() == ' ' || value->back() == ' '))
                  || value->find_first_of("\r\n") != std::string::npos)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> raw(data, data + size);
    for (const char* name : {"Date", "Content-Range", "Content-Length", "Location", ""}) {
        checkValue(raw, name);
    }
    const auto range = android_desktop::HttpHeaders::contentRange(raw);
    if (range && (range->total < -1 || android_desktop::HttpHeaders::value(raw, "Content-Range")->rfind("bytes ", 0) != 0)) {
        __builtin_trap();
    }
    return 0;
}
