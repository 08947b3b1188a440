/*
 * Implements the date, random, text, version and JSON helpers on top of a few file-local
 * functions. Integers in text pass through parseLeadingInt64 and are then clamped to int,
 * splitting goes through splitOn, and random results come from drawRandom. Dates travel as epoch
 * seconds: convDateToTime builds them from fields, and setDate turns them back and decides whether
 * a Date changes at all. The replaceable sources and the server address are function-local statics
 * reached by reference, so they exist from first use whatever the initialisation order. No lock
 * guards them, so install them before other threads call in.
 */
#include "core/Util.h"

#include "engine/base/Application.h"
#include "engine/base/DeviceClock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// One slot per percent: a weight of 30 takes 30 slots, and a draw of 0-99 picks one.
constexpr int kDiceSlots = 100;
constexpr int kUserIDLength = 40;

// Digits after optional white space and sign; stops at the first other character.
// Saturates instead of overflowing, so stored or downloaded text never throws.
int64_t parseLeadingInt64(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign's limit so that INT64_MIN itself is reachable.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // The bound is tested before multiplying, since signed overflow is undefined. Division
            // rounds towards zero, which makes the test exact: with -922337203685477580 so far,
            // digit 8 gives INT64_MIN itself, while digit 9 saturates. Once at the limit, further
            // digits leave it there.
            value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        } else {
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        }
    }
    return value;
}

int clampToInt(int64_t value)
{
    // The explicit int64_t is needed: the int limits and the 64-bit value would otherwise deduce
    // different types.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Saturates twice, to 64 bits and then to int: "99999999999" gives 2147483647. Text without
// leading digits, the empty text included, gives 0.
int parseLeadingInt(std::string_view text)
{
    return clampToInt(parseLeadingInt64(text));
}

// An empty function is the initial state and selects the generator in drawRandom.
Util::RandomSource& randomSource()
{
    static Util::RandomSource source;
    return source;
}

uint32_t drawRandom()
{
    if (randomSource()) {
        return randomSource()();
    }
    // No generator state carries over between draws. The price is a device read and a full MT19937
    // initialisation each time, which adds up in getDice: weights totalling 100 need at least 101
    // draws.
    std::random_device device;
    std::mt19937 generator(device());
    return static_cast<uint32_t>(generator());
}

Util::VersionSource& versionSource()
{
    static Util::VersionSource source;
    return source;
}

// Not a deployed host: the application sets the real address at launch.
std::string& serverBaseURL()
{
    static std::string url = "https://content.characlock.invalid/app";
    return url;
}

std::vector<std::string> splitOn(const std::string& text, std::string_view delimiter)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    // Searching for an empty delimiter would match at start without advancing, so the loop below
    // would never end.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t found = text.find(delimiter, start);
        if (found == std::string::npos) {
            // An empty remainder is dropped, so one closing delimiter adds no piece: "1.2.3."
            // still splits into three. Empty pieces at the front or in the middle are kept,
            // because callers count positions.
            if (start < text.size()) {
                pieces.push_back(text.substr(start));
            }
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

// Compares plain byte values, independent of the locale. Bytes of multi-byte UTF-8 characters
// never match, so trimming cannot cut into one.
bool isTrimSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

// ---- Dates and time ----------------------------------------------------------

Util::Date::Date(bool now)
{
    if (now) {
        setNowDate();
    }
}

void Util::Date::setDate(double seconds)
{
    // Beyond time_t, or a year localtime cannot hold: keep the date rather than guess.
    constexpr double kLimit = 9.0e18;
    // Must come before the cast, because converting an out-of-range double to time_t is undefined.
    // The limit lies just below 2^63, about 9.22e18.
    if (!std::isfinite(seconds) || seconds >= kLimit || seconds <= -kLimit) {
        return;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return;
    }
    // Years from stored text can be anything; past four digits nothing is meant.
    const int64_t fullYear = static_cast<int64_t>(local.tm_year) + 1900;
    if (fullYear < kMinYear || fullYear > kMaxYear) {
        return;
    }
    // Fields are written only after every check has passed, so a refused value never leaves a
    // half-updated date. The C library counts months from 0 and years from 1900: March 2024
    // arrives as 2 and 124.
    second = local.tm_sec;
    minute = local.tm_min;
    hour = local.tm_hour;
    day = local.tm_mday;
    month = local.tm_mon + 1;
    year = static_cast<int>(fullYear);
    weekday = local.tm_wday;
}

void Util::Date::setNowDate()
{
    // Worked values for the rounding below: -1 ms gives second -1, -1000 gives -1 and -1001 gives
    // -2. Plain division would put -1 ms into second 0.
    const int64_t millis = engine::DeviceClock::nowMillis();
    // Floor, so that a moment before the epoch still falls in the right second.
    const int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    setDate(static_cast<double>(seconds));
}

// An empty date gets no special treatment: its zeros are passed on as month 0 and day 0. Test the
// year first where a date may be missing.
double Util::Date::toTime() const
{
    return convDateToTime(year, month, day, hour, minute, second);
}

// True says only that the number of pieces fits; a refused year also returns true and leaves the
// date alone. Going through epoch seconds normalises the fields and fills in the weekday:
// "2024/2/30" with "/" becomes 1 March 2024.
bool Util::Date::setFormat(const std::string& text, const std::string& delimiter)
{
    const std::vector<std::string> pieces = stringSplit(text, delimiter);
    if (pieces.size() != 6 && pieces.size() != 3) {
        return false;
    }
    // With three pieces the last three values stay 0, which is midnight.
    int values[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < pieces.size(); ++i) {
        values[i] = parseLeadingInt(pieces[i]);
    }
    // Bounded so that normalising cannot carry the year past the C library's int;
    // anything near these bounds ends outside the years a date holds anyway.
    constexpr int kMaxPiece = 1000000000;
    // The year is tested as written, before normalising: year 0 with month 13 is refused although
    // it would carry into year 1.
    if (values[0] < kMinYear || values[0] > kMaxYear
        || std::any_of(values + 1, values + 6, [](int v) { return v < -kMaxPiece || v > kMaxPiece; })) {
        return true;
    }
    setDate(convDateToTime(values[0], values[1], values[2], values[3], values[4], values[5]));
    return true;
}

void Util::Date::dump() const
{
}

double Util::convDateToTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_sec = second;
    local.tm_min = minute;
    local.tm_hour = hour;
    local.tm_mday = day;
    // Offsets in 64 bits: a clamped extreme must not overflow int.
    local.tm_mon = clampToInt(static_cast<int64_t>(month) - 1);
    local.tm_year = clampToInt(static_cast<int64_t>(year) - 1900);
    // Let the C library decide daylight saving, so toTime and setDate agree in any zone.
    local.tm_isdst = -1;
    // A time mktime cannot represent comes back as -1.0.
    return static_cast<double>(std::mktime(&local));
}

uint64_t Util::currentTimeMillis()
{
    return static_cast<uint64_t>(engine::DeviceClock::nowMillis());
}

// Only the hour is read. The last bucket wraps around midnight: 19-23 and 0-4 both give 2, so
// 04:59 is 2 and 05:00 is 0.
int Util::getTimeZone(const Date& date)
{
    if (date.hour >= 5 && date.hour <= 15) {
        return 0;
    }
    if (date.hour >= 16 && date.hour <= 18) {
        return 1;
    }
    return 2;
}

int Util::getTimeZone()
{
    return getTimeZone(Date(true));
}

int Util::getSeason(const Date& date)
{
    if (date.month >= 3 && date.month <= 5) {
        return 0;
    }
    if (date.month >= 6 && date.month <= 8) {
        return 1;
    }
    if (date.month >= 9 && date.month <= 11) {
        return 2;
    }
    // December, January and February end here, as does month 0 of an empty date.
    return 3;
}

int Util::getSeason()
{
    return getSeason(Date(true));
}

std::string Util::getWeekNoToWeekName(int weekday)
{
    // Same order as Date::weekday, Sunday first.
    static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    if (weekday < 0 || weekday > 6) {
        return "";
    }
    return kNames[weekday];
}

uint64_t Util::timeAddMin(uint64_t, int)
{
    return 0;
}

uint64_t Util::timeAddHour(uint64_t, int)
{
    return 0;
}

uint64_t Util::timeAddDay(uint64_t, int)
{
    return 0;
}

uint64_t Util::timeAddMonth(uint64_t, int)
{
    return 0;
}

// ---- Random numbers ----------------------------------------------------------

Util::RandomSource Util::setRandomSource(RandomSource source)
{
    // Handing the returned function back later restores the earlier state, even when that was the
    // empty default.
    return std::exchange(randomSource(), std::move(source));
}

int Util::getRandom(int lo, int hi)
{
    // Returns without drawing, so a scripted source is not advanced; lo == hi still uses up one
    // draw.
    if (hi < lo) {
        return lo;
    }
    // 64 bits: the full int range has 2^32 values.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Example: lo -2 and hi 2 give a span of 5; a draw of 13 leaves offset 3 and the result 1. For
    // the full int range the modulo changes nothing.
    const uint64_t offset = static_cast<uint64_t>(drawRandom()) % span;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(offset));
}

int Util::getRandom(int n)
{
    // A negative n gives 0, through the hi < lo case.
    return getRandom(0, n);
}

// Scatters each outcome over as many free slots as its weight, then draws one slot. Weights {0,
// 30, 20} mark 30 slots with 1 and 20 with 2; the other 50 stay 0, which is outcome 0. Null
// weights or a count below 2 mark nothing, so the result is 0 after a single draw.
int Util::getDice(const int* weights, int count)
{
    int slots[kDiceSlots] = {};
    int filled = 0;
    for (int outcome = 1; weights != nullptr && outcome < count && filled < kDiceSlots; ++outcome) {
        for (int k = 0; k < weights[outcome] && filled < kDiceSlots; ++k) {
            int slot = getRandom(0, kDiceSlots - 1);
            // Redraws until a free slot turns up. The filled < kDiceSlots tests guarantee that one
            // exists, but an installed source must also reach it: a constant source would loop
            // forever at the second fill.
            while (slots[slot] != 0) {
                slot = getRandom(0, kDiceSlots - 1);
            }
            slots[slot] = outcome;
            ++filled;
        }
    }
    return slots[getRandom(0, kDiceSlots - 1)];
}

std::string Util::generateUserID()
{
    std::string id;
    id.reserve(kUserIDLength);
    for (int i = 0; i < kUserIDLength; ++i) {
        // 62 values in three runs: 0-9 are digits, 10-35 give 'A' to 'Z', 36-61 give 'a' to 'z'.
        const int v = getRandom(0, 61);
        if (v < 10) {
            id += static_cast<char>('0' + v);
        } else if (v < 36) {
            id += static_cast<char>('A' + (v - 10));
        } else {
            id += static_cast<char>('a' + (v - 36));
        }
    }
    return id;
}

// ---- Text --------------------------------------------------------------------

std::vector<std::string> Util::stringSplit(const std::string& text, char delimiter)
{
    // The view points at the parameter, which outlives the call, and the pieces are copies. The
    // explicit length lets even a NUL character act as delimiter.
    return splitOn(text, std::string_view(&delimiter, 1));
}

std::vector<std::string> Util::stringSplit(const std::string& text, const std::string& delimiter)
{
    return splitOn(text, delimiter);
}

bool Util::splitVector(std::vector<int>* out, const std::string& text, const std::string& delimiter)
{
    if (out == nullptr) {
        return false;
    }
    out->clear();
    // Pieces without digits become 0 and keep their position: "1,,3" gives 1, 0, 3. Empty text
    // leaves *out empty and still returns true.
    for (const std::string& piece : stringSplit(text, delimiter)) {
        out->push_back(parseLeadingInt(piece));
    }
    return true;
}

std::string Util::stringReplace(std::string text, std::string from, std::string to, bool fromEnd, int count)
{
    if (from.empty()) {
        return text;
    }
    int replaced = 0;
    if (!fromEnd) {
        size_t pos = text.find(from);
        while (pos != std::string::npos && (count <= 0 || replaced < count)) {
            text.replace(pos, from.size(), to);
            ++replaced;
            // Continues behind the inserted text; otherwise replacing "a" with "aa" would find its
            // own output without end.
            pos = text.find(from, pos + to.size());
        }
        return text;
    }
    // Backwards: the next occurrence must end before the one just replaced starts.
    size_t pos = text.rfind(from);
    while (pos != std::string::npos && (count <= 0 || replaced < count)) {
        text.replace(pos, from.size(), to);
        ++replaced;
        // No room is left for another match in front, and the subtraction below would wrap around.
        // With "aaa" and from "aa", the match at 1 is replaced and the search stops, so the
        // leading "a" remains.
        if (pos < from.size()) {
            break;
        }
        pos = text.rfind(from, pos - from.size());
    }
    return text;
}

std::string Util::stringTrim(const std::string& text)
{
    // Has to come first, since isTrimSpace looks at single bytes and cannot recognise the
    // multi-byte full-width space. Full-width spaces inside the text are converted too.
    const std::string trimmed = stringReplace(text, "\u3000", " ");
    const auto first = std::find_if_not(trimmed.begin(), trimmed.end(), isTrimSpace);
    const auto last = std::find_if_not(trimmed.rbegin(), trimmed.rend(), isTrimSpace).base();
    // For text of nothing but white space, first is the end and last the beginning, hence the
    // comparison.
    return first < last ? std::string(first, last) : std::string();
}

int Util::wlen(const std::string& text)
{
    // With position 0, rfind can match only at the start, so this is a prefix test.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int count = 0;
    while (i < text.size()) {
        // The count of leading one-bits in a lead byte is the character's length: 0xE3 is
        // 11100011, so 3 bytes. Following bytes are not examined, and a character cut off at the
        // end still counts as one.
        const auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte has one leading one-bit and so counts alone.
        i += lead < 0x80 ? 1 : static_cast<size_t>(std::countl_one(lead));
        ++count;
    }
    return count;
}

// A minus sign is not accepted, so "-5" gives 0, while "+5" gives 5.
uint64_t Util::stoull(std::string text)
{
    size_t i = 0;
    while (i < text.size() && isTrimSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '+') {
        ++i;
    }
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Tested before multiplying, because unsigned arithmetic would silently wrap:
        // 18446744073709551616 stays at the maximum instead of becoming 0.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::string Util::getFileSizeFormat(uint64_t bytes)
{
    if (bytes == 0) {
        return "0B";
    }
    struct Unit {
        uint64_t size;
        const char* name;
    };
    static const Unit kUnits[] = {{1024u * 1024u * 1024u, "GB"}, {1024u * 1024u, "MB"}, {1024u, "KB"}, {1u, "B"}};
    const Unit* unit = &kUnits[3];
    // Relies on the table running from largest to smallest: the first unit that fits wins. The
    // unit is chosen before rounding, so 1048575 bytes print as "1024.0KB", not "1.0MB".
    for (const Unit& candidate : kUnits) {
        if (candidate.size <= bytes) {
            unit = &candidate;
            break;
        }
    }
    const double value = static_cast<double>(bytes) / static_cast<double>(unit->size);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%s", value, unit->name);
    return text;
}

// "2.13.4" gives 21304. Comparing results orders versions only while the last two parts stay below
// 100: "1.100.0" and "2.0.0" both give 20000. A part without leading digits counts as 0.
int Util::getAppliVersionValue(const std::string& version)
{
    const std::vector<std::string> pieces = stringSplit(version, ".");
    if (pieces.size() != 3) {
        return -1;
    }
    // In 64 bits three clamped ints cannot overflow before the final clamp.
    const int64_t value = static_cast<int64_t>(parseLeadingInt(pieces[0])) * 10000 +
                          static_cast<int64_t>(parseLeadingInt(pieces[1])) * 100 + parseLeadingInt(pieces[2]);
    return clampToInt(value);
}

std::string Util::getAppliVersionName()
{
    // An installed source wins even when it returns empty text; the application object is not
    // consulted then.
    if (versionSource()) {
        return versionSource()();
    }
    const engine::Application* app = engine::Application::getInstance();
    return app == nullptr ? std::string() : app->getVersionName();
}

int Util::getAppliVersionValue()
{
    const std::string version = getAppliVersionName();
    if (version.empty()) {
        return -1;
    }
    return getAppliVersionValue(version);
}

Util::VersionSource Util::setAppliVersionSource(VersionSource source)
{
    return std::exchange(versionSource(), std::move(source));
}

std::string Util::concatServerURL(const std::string& path)
{
    // The path is appended as it is, so it has to bring its own leading "/".
    return serverBaseURL() + "/production" + path;
}

void Util::setServerBaseURL(const std::string& baseURL)
{
    std::string url = baseURL;
    // concatServerURL adds its own "/", so a base kept with one would produce a double slash.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    serverBaseURL() = url;
}

std::string Util::getServerBaseURL()
{
    return serverBaseURL();
}

// ---- JSON --------------------------------------------------------------------

bool Util::existPicojsonKey(const picojson::object& object, const std::string& key,
                            std::map<std::string, std::string>* values)
{
    if (values != nullptr) {
        // Built aside and swapped in, so old entries vanish and an exception on the way leaves
        // *values as it was. Nested arrays and objects appear only as the words "array" and
        // "object". The map is filled whether or not key exists.
        std::map<std::string, std::string> texts;
        for (const auto& [name, value] : object) {
            texts.emplace(name, value.to_str());
        }
        values->swap(texts);
    }
    return object.find(key) != object.end();
}

std::vector<std::string> Util::getPicojsonAllKeys(const picojson::object& object)
{
    // std::map orders std::string keys bytewise (unsigned), which is the order wanted.
    std::vector<std::string> keys;
    keys.reserve(object.size());
    for (const auto& entry : object) {
        keys.push_back(entry.first);
    }
    return keys;
}

// The general template is deleted, so a call with a target type other than picojson::object does
// not compile.
template <>
bool Util::parsePicojson<picojson::object>(const std::string& text, picojson::object* out, std::string* error)
{
    // Parsing into a local value keeps *out untouched on every failure path.
    picojson::value value;
    std::string message;
    try {
        message = picojson::parse(value, text);
    } catch (const std::overflow_error&) {
        // The JSON library throws for a number beyond the double range.
        message = "number out of range";
    }
    if (!message.empty()) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
    // Valid JSON such as "[1]" passes the parser and is turned away here; get below requires an
    // object.
    if (!value.is<picojson::object>()) {
        if (error != nullptr) {
            *error = "top-level value is not an object";
        }
        return false;
    }
    if (out != nullptr) {
        // Swapping avoids copying the tree; the old content of *out is destroyed with value. With
        // a null out the call only checks the text.
        out->swap(value.get<picojson::object>());
    }
    return true;
}

template <>
bool Util::parsePicojson<picojson::object>(const std::string& name, picojson::object* out, std::string* error,
                                           Util::SearchFile place)
{
    std::string text;
    // A caller that empties *error beforehand can tell the two failures apart: it stays empty when
    // the read fails, while a parse failure puts a message there.
    if (!getFileToString(name, &text, place)) {
        return false;
    }
    return parsePicojson<picojson::object>(text, out, error);
}
