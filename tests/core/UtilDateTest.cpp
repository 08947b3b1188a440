/*
 * Checks conversions between calendar dates, epoch seconds and text, plus the time-of-day, season
 * and weekday lookups. Tests that need a known "now" freeze the device clock, and the base fixture
 * gives the system clock back afterwards. Expected seconds come from tokyoSeconds, which avoids
 * the conversion being tested. Conversions follow the process's time zone, so most cases expect
 * Tokyo time, while one fixture switches TZ to a zone with daylight saving and restores it.
 */
#include "core/Util.h"

#include "engine/base/DeviceClock.h"
#include "tests/support/DateFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

// Epoch seconds of a Tokyo wall-clock time (UTC+9, no daylight saving), computed
// without the local-time conversion under test.
int64_t tokyoSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0.
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC, and Tokyo is nine hours ahead: 07:08:09 on 5 March becomes
    // 22:08:09 UTC on 4 March. Values out of range are carried over by timegm.
    return static_cast<int64_t>(timegm(&utc)) - 9 * 3600;
}

using test_support::makeDate;

class UtilDateTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process; a time left frozen would leak into later tests.
    void TearDown() override { engine::DeviceClock::useSystemClock(); }
};

TEST_F(UtilDateTest, DefaultDateIsAllZero)
{
    // Month 0 and day 0 are no real date, so an unset date can be told from a set one. Passing
    // false does not read the clock.
    EXPECT_EQ(Util::Date(), makeDate(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Util::Date(false), Util::Date());
}

TEST_F(UtilDateTest, NowReadsTheDeviceClock)
{
    // The 999 ms must be cut off, not rounded: the date still says second 9, and one more
    // millisecond makes it 10. Weekday 2 is Tuesday, counting from Sunday as 0.
    engine::DeviceClock::setFixedMillis(tokyoSeconds(2024, 3, 5, 7, 8, 9) * 1000 + 999);
    EXPECT_EQ(Util::Date(true), makeDate(2024, 3, 5, 7, 8, 9, 2));
    EXPECT_EQ(Util::currentTimeMillis(), static_cast<uint64_t>(tokyoSeconds(2024, 3, 5, 7, 8, 9) * 1000 + 999));

    Util::Date date;
    engine::DeviceClock::advanceMillis(1);
    date.setNowDate();
    EXPECT_EQ(date, makeDate(2024, 3, 5, 7, 8, 10, 2));
}

TEST_F(UtilDateTest, TimeOfDayBucketsOfNow)
{
    struct Case {
        int hour;
        int minute;
        int bucket;
    };
    // Bucket 0 runs from 5:00 to 15:59, 1 from 16:00 to 18:59, and 2 from 19:00 over midnight to
    // 4:59. Both sides of each border are listed.
    const Case cases[] = {{0, 0, 2}, {4, 59, 2}, {5, 0, 0}, {15, 59, 0}, {16, 0, 1}, {18, 59, 1}, {19, 0, 2}, {23, 59, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // Second 59 places the cases at the end of their minute, so 4:59:59 still has to count as
        // bucket 2.
        engine::DeviceClock::setFixedMillis(tokyoSeconds(2024, 6, 1, c.hour, c.minute, 59) * 1000);
        EXPECT_EQ(Util::Date(true).hour, c.hour);
        EXPECT_EQ(Util::getTimeZone(), c.bucket);
    }
}

TEST_F(UtilDateTest, SeasonBuckets)
{
    // Indexed by month. March to May give 0, June to August 1, September to November 2 and
    // December to February 3; month 0 of an unset date falls in with the last group.
    const int expected[13] = {3, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int month = 0; month <= 12; ++month) {
        Util::Date date;
        date.month = month;
        EXPECT_EQ(Util::getSeason(date), expected[month]) << "month " << month;
    }
    engine::DeviceClock::setFixedMillis(tokyoSeconds(2024, 10, 31, 12) * 1000);
    EXPECT_EQ(Util::getSeason(), 2);
}

TEST_F(UtilDateTest, WeekdayNames)
{
    const char* const names[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int weekday = 0; weekday < 7; ++weekday) {
        EXPECT_EQ(Util::getWeekNoToWeekName(weekday), names[weekday]);
    }
    // Numbers outside 0 to 6 give an empty name instead of reading past the table.
    EXPECT_EQ(Util::getWeekNoToWeekName(-1), "");
    EXPECT_EQ(Util::getWeekNoToWeekName(7), "");
}

TEST_F(UtilDateTest, ConvDateToTimeNormalisesOutOfRangeValues)
{
    EXPECT_EQ(Util::convDateToTime(2024, 3, 5, 7, 8, 9), static_cast<double>(tokyoSeconds(2024, 3, 5, 7, 8, 9)));
    // Excess carries into the next larger unit: 32 January is 1 February, hour 24 is the next
    // midnight, and month 13 is January of the following year.
    EXPECT_EQ(Util::convDateToTime(2024, 1, 32, 0, 0, 0), static_cast<double>(tokyoSeconds(2024, 2, 1)));
    EXPECT_EQ(Util::convDateToTime(2024, 12, 31, 24, 0, 0), static_cast<double>(tokyoSeconds(2025, 1, 1)));
    EXPECT_EQ(Util::convDateToTime(2024, 13, 1, 0, 0, 0), static_cast<double>(tokyoSeconds(2025, 1, 1)));
}

TEST_F(UtilDateTest, SetDateDropsTheFractionAndKeepsTheDateOnUnrepresentableTimes)
{
    Util::Date date;
    // Rounding the .75 up would cross midnight into 1 March, so this shows that the fraction is
    // dropped.
    date.setDate(static_cast<double>(tokyoSeconds(2024, 2, 29, 23, 59, 59)) + 0.75);
    const Util::Date expected = makeDate(2024, 2, 29, 23, 59, 59, 4);
    EXPECT_EQ(date, expected);

    // None of these fits a whole number of seconds, and casting such a double to an integer is
    // undefined in C++. They have to be refused first, leaving the earlier date in place.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        date.setDate(bad);
        EXPECT_EQ(date, expected) << bad;
    }
}

TEST_F(UtilDateTest, ToTimeThenSetDateGivesTheSameDate)
{
    // The weekday is wrongly given as 0; 1 July 2024 is a Monday. toTime ignores that field and
    // setDate works it out again as 1.
    const Util::Date original = makeDate(2024, 7, 1, 12, 30, 15, 0);
    Util::Date back;
    back.setDate(original.toTime());
    EXPECT_EQ(back, makeDate(2024, 7, 1, 12, 30, 15, 1)) << "weekday filled in";
}

// Daylight saving must be decided by the C library, or a summer date comes back
// an hour late.
class UtilDateDaylightSavingTest : public UtilDateTest {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Copied at once, because the setenv below may invalidate the pointer from getenv.
        // hadZone_ separates an unset variable from an empty one, which has to be restored
        // differently.
        savedZone_ = zone != nullptr ? zone : "";
        hadZone_ = zone != nullptr;
        // The rule is spelled out, so no zone database is needed: UTC-5, with daylight saving from
        // the second Sunday of March to the first Sunday of November.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_) {
            setenv("TZ", savedZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library rereads TZ here; without this call the test zone could stay in force for
        // later tests.
        tzset();
        UtilDateTest::TearDown();
    }

private:
    std::string savedZone_;
    bool hadZone_ = false;
};

TEST_F(UtilDateDaylightSavingTest, SummerAndWinterDatesRoundTrip)
{
    struct Case {
        Util::Date date;
        int utcOffsetHours;
    };
    const Case cases[] = {{makeDate(2024, 7, 1, 12, 0, 0, 1), -4}, {makeDate(2024, 1, 15, 12, 0, 0, 1), -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.month);
        std::tm utc{};
        utc.tm_year = c.date.year - 1900;
        utc.tm_mon = c.date.month - 1;
        utc.tm_mday = c.date.day;
        utc.tm_hour = c.date.hour;
        // Subtracting the negative offset moves the time forward: noon in July is 16:00 UTC and
        // noon in January 17:00 UTC.
        EXPECT_EQ(c.date.toTime(), static_cast<double>(timegm(&utc) - c.utcOffsetHours * 3600));
        Util::Date back;
        back.setDate(c.date.toTime());
        EXPECT_EQ(back, c.date);
    }
}

TEST_F(UtilDateTest, SetFormatReadsSixOrThreeNumbers)
{
    struct Case {
        const char* text;
        const char* delimiter;
        Util::Date expected;
    };
    // Three numbers mean midnight, six include the time. Overflow carries, so 30 February 2024
    // becomes 1 March. Blanks before a number and letters after it are ignored, and a piece
    // without digits counts as 0, so day "x" of January is 31 December. One delimiter at the end
    // adds no piece.
    const Case cases[] = {
        {"2024/2/30", "/", makeDate(2024, 3, 1, 0, 0, 0, 5)},
        {"2024/3/5/7/8/9", "/", makeDate(2024, 3, 5, 7, 8, 9, 2)},
        {"2024-12-31-23-59-60", "-", makeDate(2025, 1, 1, 0, 0, 0, 3)},
        {"2024/03/05/ 07/08x/09", "/", makeDate(2024, 3, 5, 7, 8, 9, 2)},
        {"2024/1/x", "/", makeDate(2023, 12, 31, 0, 0, 0, 0)},
        {"2024::3::5", "::", makeDate(2024, 3, 5, 0, 0, 0, 2)},
        {"2024/2/3/", "/", makeDate(2024, 2, 3, 0, 0, 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Util::Date date;
        EXPECT_TRUE(date.setFormat(c.text, c.delimiter));
        EXPECT_EQ(date, c.expected);
    }
}

TEST_F(UtilDateTest, SetFormatWithOtherPieceCountsLeavesTheDate)
{
    const Util::Date before = makeDate(2020, 1, 2, 3, 4, 5, 4);
    // Empty pieces between delimiters count: "2024//2//3" splits into five, which is neither three
    // nor six.
    for (const char* text : {"2024/2", "2024/2/3/4", "2024/2/3/4/5/6/7", "", "2024//2//3"}) {
        SCOPED_TRACE(text);
        Util::Date date = before;
        EXPECT_FALSE(date.setFormat(text, "/"));
        EXPECT_EQ(date, before);
    }
}

TEST_F(UtilDateTest, SetFormatClampsHugeNumbersWithoutThrowing)
{
    Util::Date date;
    // Only the return value matters here: true says that the number of pieces was right, even
    // though 20 digits exceed a 64-bit integer.
    EXPECT_TRUE(date.setFormat("99999999999999999999/1/1", "/"));
    EXPECT_TRUE(date.setFormat("2024/99999999999/-99999999999/1/1/1", "/"));
    // The extremes of a 32-bit int in the hour and minute, where careless arithmetic would
    // overflow.
    EXPECT_TRUE(date.setFormat("2024/1/1/-2147483648/2147483647/0", "/"));
}

// Stored text may carry any year; past the four-digit years the date stays as it was.
TEST_F(UtilDateTest, DatesOutsideTheYearRangeLeaveTheDate)
{
    const Util::Date before = makeDate(2020, 1, 2, 3, 4, 5, 4);
    struct Case {
        const char* text;
        Util::Date expected;
    };
    // The range is judged after carrying: 23:59:60 on the last day of 9999 falls in year 10000,
    // and hour -1 on 1/1/1 falls in year 0. Years 1 and 9999 themselves are accepted.
    const Case cases[] = {
        {"2147483647/12/31/23/59/59", before},
        {"-2147483648/1/1", before},
        {"10000/1/1", before},
        {"0/6/1", before},
        {"9999/12/31/23/59/60", before},
        {"1/1/1/-1/0/0", before},
        {"2024/1000000000/1", before},
        {"2024/1/1/1/2147483647/0", before},
        {"9999/12/31/23/59/59", makeDate(9999, 12, 31, 23, 59, 59, 5)},
        {"1/1/1", makeDate(1, 1, 1, 0, 0, 0, 1)},
        {"2024/13/1", makeDate(2025, 1, 1, 0, 0, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Util::Date date = before;
        // setFormat returns true even when the date is refused, so callers can see the refusal
        // only in the unchanged date.
        EXPECT_TRUE(date.setFormat(c.text, "/"));
        EXPECT_EQ(date, c.expected);
    }

    Util::Date date = before;
    // One second past the last accepted moment, reached through setDate instead of text.
    date.setDate(static_cast<double>(tokyoSeconds(9999, 12, 31, 23, 59, 59)) + 1);
    EXPECT_EQ(date, before);
    // The seconds of this huge year still fit 64 bits, so it is the year range, not the conversion
    // from double, that has to stop it.
    date.setDate(static_cast<double>(tokyoSeconds(2147483647 - 1900, 1, 1)));
    EXPECT_EQ(date, before);
}

} // namespace
