/*
 * Picks single values out of raw HTTP header text. value() splits the bytes into lines and
 * compares names without regard to case; contentRange() builds on it to read the first byte and
 * the total of a range. Both return nullopt when the header is missing.
 */
#include "android/HttpHeaders.h"

#include "core/Util.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace android_desktop {

std::optional<std::string> HttpHeaders::value(const std::vector<char>& raw, const std::string& name)
{
    std::optional<std::string> found;
    const std::string text(raw.begin(), raw.end());
    for (const std::string& line : Util::stringSplit(text, "\n")) {
        // The length test comes first: it keeps the index and the compare below inside the line.
        if (line.size() <= name.size() || line[name.size()] != ':'
            || !std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               })) {
            continue;
        }
        std::string value;
        for (char c : line.substr(name.size() + 1)) {
            // A '\r' left at a line's end counts as a space, so the trailing trim removes it.
            const bool space = c == ' ' || c == '\t' || c == '\r';
            if (!space) {
                value += c;
            } else if (!value.empty() && value.back() != ' ') {
                value += ' ';
            }
        }
        if (!value.empty() && value.back() == ' ') {
            value.pop_back();
        }
        found = value;
    }
    return found;
}

std::optional<HttpHeaders::ContentRange> HttpHeaders::contentRange(const std::vector<char>& raw)
{
    const std::optional<std::string> value = HttpHeaders::value(raw, "Content-Range");
    if (!value || value->rfind("bytes ", 0) != 0) {
        return std::nullopt;
    }
    const std::string& v = *value;
    ContentRange range;
    const char* begin = v.data() + 6;
    const char* end = v.data() + v.size();
    auto first = std::from_chars(begin, end, range.first);
    const auto slash = v.find('/');
    if (first.ec != std::errc() || slash == std::string::npos) {
        return std::nullopt;
    }
    uint64_t total = 0;
    // "*" does not parse and leaves total at -1; "bytes 0-99/1234" gives first 0 and total 1234.
    // The cap keeps a huge number from turning negative in the cast.
    if (std::from_chars(v.data() + slash + 1, end, total).ec == std::errc()) {
        range.total = static_cast<int64_t>(std::min<uint64_t>(total, std::numeric_limits<int64_t>::max()));
    }
    return range;
}

} // namespace android_desktop
