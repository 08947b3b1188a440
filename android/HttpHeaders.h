#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace android_desktop {

// Values from the raw header bytes the HTTP client hands over (every reply of a
// redirect chain, status lines included). The bytes come from the server.
class HttpHeaders {
public:
    // "bytes <first>-<last>/<total>": the first byte and the total (-1 for "*").
    struct ContentRange {
        uint64_t first = 0;
        int64_t total = -1;
    };

    // The value of the last header of that name (the last reply of a redirect chain
    // comes last), spaces trimmed and runs of spaces made single; nullopt when none.
    [[nodiscard]] static std::optional<std::string> value(const std::vector<char>& raw, const std::string& name);
    // The last Content-Range header; nullopt without one or when it is not of bytes.
    [[nodiscard]] static std::optional<ContentRange> contentRange(const std::vector<char>& raw);
};

} // namespace android_desktop
