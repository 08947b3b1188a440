/*
 * Runs pairs of dates through DataManager::fewDaysPassed, which counts the 5:00 day starts passed
 * on the way from the first date to the second.
 */
#include "data/DataManager.h"
#include "tests/data/DataTestWorld.h"

#include <gtest/gtest.h>

namespace {

using data_test::makeDate;

TEST(FewDaysPassedTest, CountsLogicalDaysFromFiveOClock)
{
    struct Case {
        Util::Date from;
        Util::Date to;
        int expected;
    };
    // From 31 December 4:00 to 1 January 5:00 is 25 hours but gives 2, since 5:00 is reached on
    // both days. Going back in time gives -2 for two days and for one second alike, and an unset
    // date on either side gives -1, so neither value is a distance. The pair from 28 February to 1
    // March gives 2 because 2024 has a 29 February.
    const Case cases[] = {
        {makeDate(2024, 3, 1, 4, 59, 59), makeDate(2024, 3, 1, 5, 0, 0), 1},
        {makeDate(2024, 3, 1, 5, 0, 0), makeDate(2024, 3, 2, 4, 59, 59), 0},
        {makeDate(2024, 3, 1, 23, 0, 0), makeDate(2024, 3, 2, 1, 0, 0), 0},
        {makeDate(2024, 3, 1, 23, 0, 0), makeDate(2024, 3, 2, 6, 0, 0), 1},
        {makeDate(2024, 3, 1, 10, 0, 0), makeDate(2024, 3, 1, 10, 0, 0), 0},
        {makeDate(2024, 2, 28, 12, 0, 0), makeDate(2024, 3, 1, 12, 0, 0), 2},
        {makeDate(2023, 12, 31, 4, 0, 0), makeDate(2024, 1, 1, 5, 0, 0), 2},
        {makeDate(2024, 3, 3, 10, 0, 0), makeDate(2024, 3, 1, 10, 0, 0), -2},
        {makeDate(2024, 3, 1, 5, 0, 1), makeDate(2024, 3, 1, 5, 0, 0), -2},
        {Util::Date(), makeDate(2024, 3, 1, 10, 0, 0), -1},
        {makeDate(2024, 3, 1, 10, 0, 0), Util::Date(), -1},
        {Util::Date(), Util::Date(), -1},
        // Centuries apart: the seconds no longer fit an int, the day count does.
        {makeDate(1900, 1, 1, 12, 0, 0), makeDate(2100, 1, 1, 12, 0, 0), 73049},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataManager::fewDaysPassed(c.from, c.to), c.expected)
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " " << c.from.hour << ":"
            << c.from.minute << ":" << c.from.second << " -> " << c.to.year << "-" << c.to.month << "-"
            << c.to.day << " " << c.to.hour << ":" << c.to.minute << ":" << c.to.second;
    }
}

} // namespace
