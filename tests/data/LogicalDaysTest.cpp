#include "data/DataManager.h"

#include <gtest/gtest.h>

namespace {

Util::Date date(int year, int month, int day, int hour, int minute, int second)
{
    Util::Date d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

TEST(FewDaysPassedTest, CountsLogicalDaysFromFiveOClock)
{
    struct Case {
        Util::Date from;
        Util::Date to;
        int expected;
    };
    const Case cases[] = {
        {date(2024, 3, 1, 4, 59, 59), date(2024, 3, 1, 5, 0, 0), 1},
        {date(2024, 3, 1, 5, 0, 0), date(2024, 3, 2, 4, 59, 59), 0},
        {date(2024, 3, 1, 23, 0, 0), date(2024, 3, 2, 1, 0, 0), 0},
        {date(2024, 3, 1, 23, 0, 0), date(2024, 3, 2, 6, 0, 0), 1},
        {date(2024, 3, 1, 10, 0, 0), date(2024, 3, 1, 10, 0, 0), 0},
        {date(2024, 2, 28, 12, 0, 0), date(2024, 3, 1, 12, 0, 0), 2},
        {date(2023, 12, 31, 4, 0, 0), date(2024, 1, 1, 5, 0, 0), 2},
        {date(2024, 3, 3, 10, 0, 0), date(2024, 3, 1, 10, 0, 0), -2},
        {date(2024, 3, 1, 5, 0, 1), date(2024, 3, 1, 5, 0, 0), -2},
        {Util::Date(), date(2024, 3, 1, 10, 0, 0), -1},
        {date(2024, 3, 1, 10, 0, 0), Util::Date(), -1},
        {Util::Date(), Util::Date(), -1},
        // Centuries apart: the seconds no longer fit an int, the day count does.
        {date(1900, 1, 1, 12, 0, 0), date(2100, 1, 1, 12, 0, 0), 73049},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataManager::fewDaysPassed(c.from, c.to), c.expected)
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " " << c.from.hour << ":"
            << c.from.minute << ":" << c.from.second << " -> " << c.to.year << "-" << c.to.month << "-"
            << c.to.day << " " << c.to.hour << ":" << c.to.minute << ":" << c.to.second;
    }
}

} // namespace
