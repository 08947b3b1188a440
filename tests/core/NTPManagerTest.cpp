/*
 * Checks how NTPManager turns a server date into stored dates and how it derives the current time
 * from them. The parsing tests enter at three depths, a whole header block, a single date value or
 * its split words, and read "ntp_date" and "local_date" back from the save tree. The getNowDate()
 * tests store a date, move the frozen device clock and compare the return code and the output.
 * Because the clock is frozen, the local date stored beside the server date is known exactly.
 */
#include "core/NTPManager.h"

#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/DateFields.h"
#include "tests/support/LocalTime.h"
#include "tests/support/SystemSingletons.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Value;
using engine::ValueMap;
using test_support::makeDate;

// Fields of a date, weekday left out.
std::string text(const Util::Date& d)
{
    return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day) + " " +
           std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" + std::to_string(d.second);
}

// The save tree's "ntp_info" branch at the zero dates, and a frozen device clock.
class NTPManagerTest : public ::testing::Test {
protected:
    // Also called by tests at the start of each table row, so it has to be repeatable. It replaces
    // the whole save tree and sets the clock back to kDevice, while the NTPManager instance stays
    // the same.
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(dir.str());
        engine::DeviceClock::setFixedMillis(kDevice);
        SaveManager::getInstance()->getSaveData() = ValueMap{
            {"ntp_info", Value(ValueMap{{"ntp_date", Value("0/0/0/0/0/0")}, {"local_date", Value("0/0/0/0/0/0")}})}};
    }
    void TearDown() override
    {
        NTPManager::releaseInstance();
        test_support::releaseSystemSingletons();
    }

    static std::string stored(const char* key)
    {
        return SaveManager::getInstance()->getSaveMapDic("ntp_info")->at(key).asString();
    }

    // 2024-03-05 07:08:09 in Asia/Tokyo.
    static constexpr int64_t kDevice = 1709590089LL * 1000;
    test_support::TempDir dir;
};

// The flag stands for two things at once: what setNTPDateFromHeader() returns and whether both
// dates change.
struct HeaderCase {
    const char* name;
    const char* headers;
    bool stored;
};

// The header name matches in any case and needs no space after the colon, but the month name is
// case-sensitive and the time needs exactly three fields. A broken Date line doesn't end the
// search. Every accepted row carries the same date, so one expected value serves them all.
const HeaderCase kHeaderCases[] = {
    {"standard line after the status line",
     "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\n", true},
    {"value glued to the name", "HTTP/1.1 200 OK\r\nDate:Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\n", true},
    {"name in lower case", "HTTP/2 200\r\ndate: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\n", true},
    {"glued and in upper case", "DATE:Tue, 15 Nov 1994 08:12:31 GMT\n", true},
    {"a broken line is skipped, a later one counts",
     "Date: Tue, 15 Nov\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\n", true},
    {"no Date line", "HTTP/1.1 200 OK\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\n", false},
    {"too short", "HTTP/1.1 200 OK\r\nDate: Tue, 15\r\n", false},
    {"name alone", "Date:", false},
    {"time of two fields", "Date: Tue, 15 Nov 1994 08:12 GMT\r\n", false},
    {"time of four fields", "Date: Tue, 15 Nov 1994 08:12:31:00 GMT\r\n", false},
    {"unknown month name", "Date: Tue, 15 Mon 1994 08:12:31 GMT\r\n", false},
    {"month name in the wrong case", "Date: Tue, 15 NOV 1994 08:12:31 GMT\r\n", false},
    {"empty block", "", false},
};

TEST_F(NTPManagerTest, TheDateHeaderIsStoredAsLocalTimePlusNineHours)
{
    NTPManager* ntp = NTPManager::getInstance();
    for (const HeaderCase& c : kHeaderCases) {
        // Without this reset a refused row would find the dates of an accepted row before it.
        SetUp();
        EXPECT_EQ(ntp->setNTPDateFromHeader(c.headers), c.stored) << c.name;
        if (c.stored) {
            EXPECT_EQ(stored("ntp_date"), "1994/11/15/17/12/31") << c.name;
            // The device time at the moment of storing, written without leading zeros.
            EXPECT_EQ(stored("local_date"), "2024/3/5/7/8/9") << c.name;
        } else {
            EXPECT_EQ(stored("ntp_date"), "0/0/0/0/0/0") << c.name;
            EXPECT_EQ(stored("local_date"), "0/0/0/0/0/0") << c.name;
        }
    }
}

// The six words are weekday, day, month, year, time and zone. The first value lacks the weekday
// and has five, the second has a seventh at the end. Both are refused without touching the stored
// date.
TEST_F(NTPManagerTest, ADateValueMustHaveSixWords)
{
    NTPManager* ntp = NTPManager::getInstance();
    EXPECT_FALSE(ntp->setNTPDateFromDateFormat("15 Nov 1994 08:12:31 GMT"));
    EXPECT_FALSE(ntp->setNTPDateFromDateFormat("Tue, 15 Nov 1994 08:12:31 GMT extra"));
    EXPECT_EQ(stored("ntp_date"), "0/0/0/0/0/0");
    EXPECT_TRUE(ntp->setNTPDateFromDateFormat("Tue, 15 Nov 1994 08:12:31 GMT"));
    EXPECT_EQ(stored("ntp_date"), "1994/11/15/17/12/31");
}

// setNTPDate() takes the four words day, month name, year and time, without weekday or zone.
TEST_F(NTPManagerTest, NumbersAreReadByTheirLeadingDigits)
{
    NTPManager* ntp = NTPManager::getInstance();
    // "31s" reads 31, "x" reads 0; an hour of 24 rolls over into the next day.
    EXPECT_TRUE(ntp->setNTPDate({"1", "Jan", "2030", "24:0x:31s"}));
    // 24:00:31 on 1 January is 00:00:31 on 2 January, and nine hours more give 9:0:31.
    EXPECT_EQ(stored("ntp_date"), "2030/1/2/9/0/31");
    // Digits beyond the int range saturate rather than overflow.
    EXPECT_TRUE(ntp->setNTPDate({"99999999999999999999", "Dec", "2030", "0:0:0"}));
    EXPECT_FALSE(ntp->setNTPDate({"1", "Jan", "2030"}));
}

// The code is what getNowDate() returns: 0 with a date, 3 when the clock has moved two hours or
// more in either direction, 4 when it was set back by less. At -7200 both conditions hold and 3
// wins.
struct NowCase {
    const char* name;
    int64_t deviceMoveSeconds; // after the server date was stored
    int code;
};

const NowCase kNowCases[] = {
    {"one hour later", 3600, 0},
    {"at once", 0, 0},
    {"just under two hours", 7199, 0},
    {"exactly two hours", 7200, 3},
    {"clock set back one second", -1, 4},
    {"clock set back two hours", -7200, 3},
};

TEST_F(NTPManagerTest, TheTrustedNowFollowsTheDeviceClockForUnderTwoHours)
{
    NTPManager* ntp = NTPManager::getInstance();
    for (const NowCase& c : kNowCases) {
        SetUp();
        ASSERT_TRUE(ntp->setNTPDate({"15", "Nov", "1994", "08:12:31"}));
        engine::DeviceClock::advanceMillis(c.deviceMoveSeconds * 1000);
        // A marker date. Any code other than 0 must leave it as it is.
        Util::Date out = makeDate(2000, 1, 1, 0, 0, 0);
        EXPECT_EQ(ntp->getNowDate(&out), c.code) << c.name;
        if (c.code == 0) {
            Util::Date expected;
            // The expected time is the stored server date plus the seconds the device clock moved.
            // For 7199 seconds, 17:12:31 becomes 19:12:30.
            expected.setDate(makeDate(1994, 11, 15, 17, 12, 31).toTime() + static_cast<double>(c.deviceMoveSeconds));
            EXPECT_EQ(text(out), text(expected)) << c.name;
        } else {
            EXPECT_EQ(text(out), "2000/1/1 0:0:0") << c.name;
        }
    }
}

// The codes are reached one after another from the same fixture: 1 while the server date is zero,
// 2 once only the local date is missing. The null output gives 5 although the local date is still
// missing, so that check ranks above code 2.
TEST_F(NTPManagerTest, MissingDatesAndANullOutputHaveTheirOwnCodes)
{
    NTPManager* ntp = NTPManager::getInstance();
    Util::Date out = makeDate(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(ntp->getNowDate(&out), 1); // fresh install
    SaveManager::getInstance()->setSaveDateFormat(SaveManager::getInstance()->getSaveMapDic("ntp_info"), "ntp_date",
                                                  makeDate(2024, 3, 5, 7, 0, 0));
    EXPECT_EQ(ntp->getNowDate(&out), 2); // no local date
    EXPECT_EQ(text(out), "2000/1/1 0:0:0");
    EXPECT_EQ(ntp->getNowDate(nullptr), 5);
}

} // namespace
