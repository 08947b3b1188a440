/*
 * Holds holidays as a set of integer day keys and answers whether a date is among them.
 * loadFromFile() reads the bytes, unscrambles them when the path ends in ".bin" and passes the
 * text to loadFromJson(), which parses each date into a key. isHoliday() builds its key with the
 * same dayKey(), so storing and looking up must keep one formula.
 */
#include "android/HolidayTable.h"

#include "core/Util.h"
#include "engine/base/Log.h"

#include <picojson.h>

#include <charconv>
#include <fstream>
#include <iterator>

namespace android_desktop {
namespace {

constexpr std::size_t kScrambleTrailer = 9;

int32_t dayKey(int year, int month, int day)
{
    // Month and day take two decimal digits each: 2024, 1, 1 gives 20240101.
    return year * 10000 + month * 100 + day;
}

// "Y/M/D" with a plausible calendar date; false for anything else.
bool parseDate(const std::string& text, int32_t* key)
{
    int parts[3] = {0, 0, 0};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // from_chars stops at the first non-digit, so "2024/01/01" and "2024/1/1" give the same
        // key; p then has to stand on a slash, or at the end after the third number.
        auto result = std::from_chars(p, end, parts[i]);
        if (result.ec != std::errc()) {
            return false;
        }
        p = result.ptr;
        if (i < 2) {
            if (p == end || *p != '/') {
                return false;
            }
            ++p;
        }
    }
    if (p != end || parts[0] < 1900 || parts[0] > 9999 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) {
        return false;
    }
    *key = dayKey(parts[0], parts[1], parts[2]);
    return true;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool HolidayTable::loadFromJson(const std::string& text)
{
    picojson::object object;
    std::string error;
    if (!Util::parsePicojson(text, &object, &error)) {
        engine::Log::warning("HolidayTable", "not a holiday table: " + error);
        return false;
    }
    auto it = object.find("holidays");
    if (it == object.end() || !it->second.is<picojson::array>()) {
        engine::Log::warning("HolidayTable", "no \"holidays\" array");
        return false;
    }
    std::unordered_set<int32_t> days;
    for (const auto& entry : it->second.get<picojson::array>()) {
        int32_t key = 0;
        if (entry.is<picojson::object>() && entry.contains("date") && entry.get("date").is<std::string>()
            && parseDate(entry.get("date").get<std::string>(), &key)) {
            days.insert(key);
        } else {
            engine::Log::warning("HolidayTable", "skipped an entry: " + entry.serialize());
        }
    }
    days_ = std::move(days);
    return true;
}

bool HolidayTable::loadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::warning("HolidayTable", "cannot open " + path);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (endsWith(path, ".bin")) {
        // Keeps back() and the unsigned subtraction below valid.
        if (bytes.size() < kScrambleTrailer) {
            engine::Log::warning("HolidayTable", "scrambled table too short: " + path);
            return false;
        }
        // The last byte is the XOR key, so it is read before the trailer is cut off; a file of 109
        // bytes leaves 100 bytes of text.
        const char key = bytes.back();
        bytes.resize(bytes.size() - kScrambleTrailer);
        for (char& c : bytes) {
            c = static_cast<char>(c ^ key);
        }
    }
    return loadFromJson(bytes);
}

bool HolidayTable::isHoliday(int year, int month, int day) const
{
    // Out-of-range parts could collide with another date's key: 2024, 1, 101 would give 20240201,
    // the key of 1 February.
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    return days_.count(dayKey(year, month, day)) != 0;
}

} // namespace android_desktop
