// Arbitrary text as a stored date: the first byte says how long the delimiter
// is. A date that is set holds a year of its range and real fields, and comes
// back unchanged through epoch seconds.
#include "core/Util.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const size_t delimiterLength = std::min<size_t>(data[0] % 4, size - 1);
    const std::string delimiter(reinterpret_cast<const char*>(data + 1), delimiterLength);
    const std::string text(reinterpret_cast<const char*>(data + 1 + delimiterLength), size - 1 - delimiterLength);

    Util::Date date;
    (void)date.setFormat(text, delimiter);
    if (date == Util::Date()) {
        return 0;
    }
    if (date.year < Util::Date::kMinYear || date.year > Util::Date::kMaxYear || date.month < 1 || date.month > 12
        || date.day < 1 || date.day > 31 || date.hour < 0 || date.hour > 23 || date.minute < 0 || date.minute > 59
        || date.second < 0 || date.second > 60 || date.weekday < 0 || date.weekday > 6) {
        __builtin_trap();
    }
    Util::Date back;
    back.setDate(date.toTime());
    if (!(back == date)) {
        __builtin_trap();
    }
    return 0;
}
