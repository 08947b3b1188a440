/*
 * Checks the rule that finds the next ring after a given local time from hour, minute, week
 * setting and public holidays. The cases form a table run by one parameterised test against the
 * shipped holiday file. A separate test covers ringsOnce, which tells one-time settings from
 * repeating ones.
 */
#include "android/AlarmRingRule.h"
#include "android/HolidayTable.h"

#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using android_desktop::AlarmRingRule;
using android_desktop::HolidayTable;
using android_desktop::WeekSetting;
using test_support::localMillis;

constexpr int kWeekdays = 0x3E; // Monday to Friday

struct RingCase {
    const char* name;
    int64_t from;
    int hour;
    int minute;
    // The braces list the weekday mask (bit 0 is Sunday), ring on holidays, silent on holidays and
    // no repeat. Some cases give only the mask.
    WeekSetting week;
    // Milliseconds in local time, or kNever when the setting has no ring to offer.
    int64_t expected;
};

class AlarmRingRuleTest : public ::testing::TestWithParam<RingCase> {
protected:
    static HolidayTable& holidays()
    {
        // Loaded on first use and then shared, so the file is read once for all the cases.
        static HolidayTable table = [] {
            HolidayTable t;
            t.loadFromFile(test_support::resourceDir() + "json/holiday_table.json");
            return t;
        }();
        return table;
    }
};

// The cases fix how the flags combine. With only Saturday (0x40) plus ring on holidays, Sunday 14
// July leads to the holiday on Monday 15 July, ahead of Saturday. With no repeat the weekday mask
// is ignored: a Monday-to-Friday alarm set on Sunday at 06:00 rings that same Sunday at 07:30.
TEST_P(AlarmRingRuleTest, NextRing)
{
    const RingCase& c = GetParam();
    // The result lies strictly after from: asked at exactly 07:30 on Monday, it gives Tuesday
    // 07:30. That keeps an alarm that has just rung from being found again.
    EXPECT_EQ(AlarmRingRule::nextRing(c.from, c.hour, c.minute, c.week, holidays()), c.expected) << c.name;
}

// 2024-06-02 is a Sunday; 2024-07-15 (Monday) and 2024-08-11/12 are public holidays.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmRingRuleTest,
    ::testing::Values(
        RingCase{"weekday alarm seen on Sunday evening", localMillis(2024, 6, 2, 22), 7, 30, {kWeekdays},
                 localMillis(2024, 6, 3, 7, 30)},
        RingCase{"at the ring time itself the next day counts", localMillis(2024, 6, 3, 7, 30), 7, 30, {kWeekdays},
                 localMillis(2024, 6, 4, 7, 30)},
        RingCase{"Friday after the time skips the weekend", localMillis(2024, 6, 7, 8), 7, 30, {kWeekdays},
                 localMillis(2024, 6, 10, 7, 30)},
        RingCase{"a holiday rings as its weekday", localMillis(2024, 7, 14, 12), 7, 30, {kWeekdays},
                 localMillis(2024, 7, 15, 7, 30)},
        RingCase{"silent on holidays skips the holiday", localMillis(2024, 7, 14, 12), 7, 30,
                 {kWeekdays, false, true, false}, localMillis(2024, 7, 16, 7, 30)},
        RingCase{"ring on holidays adds a holiday", localMillis(2024, 7, 14, 12), 7, 30, {0x40, true, false, false},
                 localMillis(2024, 7, 15, 7, 30)},
        RingCase{"holidays only", localMillis(2024, 7, 16), 6, 0, {0, true, false, false},
                 localMillis(2024, 8, 11, 6, 0)},
        RingCase{"no repeat later today", localMillis(2024, 6, 2, 6), 7, 30, {kWeekdays, false, false, true},
                 localMillis(2024, 6, 2, 7, 30)},
        RingCase{"no day chosen rings once at the next such time", localMillis(2024, 6, 2, 22), 7, 30, {0},
                 localMillis(2024, 6, 3, 7, 30)},
        RingCase{"every day at midnight", localMillis(2024, 12, 31, 23, 59), 0, 0, {0x7F},
                 localMillis(2025, 1, 1, 0, 0)},
        RingCase{"hour out of range", localMillis(2024, 6, 2), 24, 0, {0x7F}, AlarmRingRule::kNever},
        RingCase{"minute out of range", localMillis(2024, 6, 2), 7, -1, {0x7F}, AlarmRingRule::kNever},
        RingCase{"holidays only past the table's last year", localMillis(2027, 1, 1), 6, 0, {0, true, false, false},
                 AlarmRingRule::kNever}),
    [](const ::testing::TestParamInfo<RingCase>& param) { return "case" + std::to_string(param.index); });

TEST(AlarmRingRuleOnceTest, RingsOnceWithoutRepeatOrWithoutAnyDay)
{
    // No repeat wins even when all seven days are chosen.
    EXPECT_TRUE(AlarmRingRule::ringsOnce({0x7F, false, false, true}));
    // Silence on holidays adds no day to ring on, so an empty mask with it still rings once.
    EXPECT_TRUE(AlarmRingRule::ringsOnce({0, false, true, false}));
    // Ringing on holidays counts as repeating, even with an empty weekday mask.
    EXPECT_FALSE(AlarmRingRule::ringsOnce({0, true, false, false}));
    EXPECT_FALSE(AlarmRingRule::ringsOnce({0x01, false, false, false}));
}

} // namespace
