#pragma once

#include <cstdint>
#include <ctime>

namespace test_support {

// Milliseconds since the epoch of a local time (the tests run in Asia/Tokyo).
inline int64_t localMillis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

} // namespace test_support
