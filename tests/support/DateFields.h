#pragma once

#include "core/Util.h"

namespace test_support {

// A date from its fields, as the date utilities and the save tree hold them.
inline Util::Date makeDate(int year, int month, int day, int hour, int minute, int second, int weekday = 0)
{
    Util::Date date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.hour = hour;
    date.minute = minute;
    date.second = second;
    date.weekday = weekday;
    return date;
}

} // namespace test_support
