/*
 * Checks the week-mask helpers of AlarmCommon and the copying of stored alarm settings into its
 * edit structs. In the mask bits 0 to 6 are the weekdays, bit 7 is ringing on holidays, bit 8
 * silence on holidays and bit 9 no repeat. The week tests need no setup; the store tests read
 * through a fake Java class, and their fixture resets PlatformCall afterwards.
 */
#include "alarm/AlarmCommon.h"

#include "tests/support/FakeAndroidClass.h"

#include <gtest/gtest.h>

namespace {

using engine::PlatformValue;
using test_support::FakeAndroidClass;

TEST(AlarmCommonWeekTest, BitsOutsideZeroToNineAreRefused)
{
    // In -1 every bit is set, so bits 10 and 31 must be refused by their index and not by their
    // value. Index 32 matters as well, since shifting a 32-bit int that far is undefined in C++.
    for (int mask : {0, 0x3FF, -1}) {
        EXPECT_FALSE(AlarmCommon::checkWeek(mask, 10)) << mask;
        EXPECT_FALSE(AlarmCommon::checkWeek(mask, -1)) << mask;
        EXPECT_FALSE(AlarmCommon::checkWeek(mask, 31)) << mask;
        EXPECT_EQ(AlarmCommon::setWeek(mask, 12), mask);
        EXPECT_EQ(AlarmCommon::resetWeek(mask, -3), mask);
        EXPECT_EQ(AlarmCommon::setWeek(mask, 32), mask);
    }
    EXPECT_TRUE(AlarmCommon::checkWeek(0x200, 9));
    EXPECT_FALSE(AlarmCommon::checkWeek(0x1FF, 9));
    EXPECT_TRUE(AlarmCommon::checkWeek(0x001, 0));
    // 0x001 with bit 8 (0x100) added is 0x101; clearing bit 0 of 0x3FF leaves 0x3FE.
    EXPECT_EQ(AlarmCommon::setWeek(0x001, 8), 0x101);
    EXPECT_EQ(AlarmCommon::resetWeek(0x3FF, 0), 0x3FE);
}

TEST(AlarmCommonWeekTest, WeekdayPart)
{
    // True only when all seven day bits are set. The extra bit 8 in 0x17F is ignored, while 0x3F
    // lacks bit 6.
    EXPECT_TRUE(AlarmCommon::checkOneWeek(0x7F));
    EXPECT_TRUE(AlarmCommon::checkOneWeek(0x17F));
    EXPECT_FALSE(AlarmCommon::checkOneWeek(0x3F));
    EXPECT_EQ(AlarmCommon::convOneWeek(0x3FF), 0x7F);
    // 0x2A2 & 0x7F = 0x22, so bits 7 and 9 drop out.
    EXPECT_EQ(AlarmCommon::convOneWeek(0x2A2), 0x22);
}

class AlarmCommonStoreTest : public ::testing::Test {
protected:
    void TearDown() override { engine::PlatformCall::reset(); }
};

TEST_F(AlarmCommonStoreTest, CommonInfoAddsTheStoredFlagsToTheWeekdays)
{
    FakeAndroidClass android("AppNativeAlarmAndroid");
    android.on("getAlarmWeeks", "()I", PlatformValue(0x22))
        .on("isAlarmPublicHoliday", "()Z", PlatformValue(false))
        .on("isAlarmPublicHolidayOff", "()Z", PlatformValue(false))
        .on("isAlarmNotRepeat", "()Z", PlatformValue(true));
    AlarmCommon::_tagEditCommonInfo info;
    AlarmCommon::copyEditCommonInfoFromSaveData(&info);
    // 0x22 from the stored weekdays plus 0x200 for the no-repeat flag.
    EXPECT_EQ(info.weekMask, 0x222);

    // Bits the stored value already carries stay.
    android.on("getAlarmWeeks", "()I", PlatformValue(0x181)).on("isAlarmNotRepeat", "()Z", PlatformValue(false));
    // 0x181 holds bits 0, 7 and 8 although both holiday flags still answer false: a flag can add
    // its bit but does not clear one.
    AlarmCommon::copyEditCommonInfoFromSaveData(&info);
    EXPECT_EQ(info.weekMask, 0x181);
}

TEST_F(AlarmCommonStoreTest, EditInfoReadsEveryFieldOfTheKind)
{
    FakeAndroidClass android("AppNativeAlarmAndroid");
    android.on("getAlarmHour", "(I)I", PlatformValue(6))
        .on("getAlarmMinute", "(I)I", PlatformValue(45))
        .on("getAlarmSnooze", "(I)I", PlatformValue(0))
        .on("getAlarmLastSnooze", "(I)I", PlatformValue(15))
        .on("isSetAlarm", "(I)Z", PlatformValue(true))
        .on("getAlarmWeeks", "()I", PlatformValue(0x3E))
        .on("isAlarmPublicHoliday", "()Z", PlatformValue(true))
        .on("isAlarmPublicHolidayOff", "()Z", PlatformValue(false))
        .on("isAlarmNotRepeat", "()Z", PlatformValue(false));
    AlarmCommon::_tagEditInfo info;
    AlarmCommon::copyEditInfoFromSaveData(2, &info);
    EXPECT_EQ(info.type, 2);
    EXPECT_EQ(info.hour, 6);
    EXPECT_EQ(info.minute, 45);
    EXPECT_EQ(info.snooze, 0);
    EXPECT_EQ(info.lastSnooze, 15);
    EXPECT_TRUE(info.isSet);
    // 0x3E plus 0x80 for the public-holiday flag gives 0xBE.
    EXPECT_EQ(info.weekMask, 0xBE);
    // The kind must reach the store as the argument, otherwise the values of another alarm would
    // be read.
    EXPECT_EQ(android.argsOf("getAlarmHour"), "2");
    EXPECT_EQ(android.argsOf("getAlarmLastSnooze"), "2");
}

// No fake class is registered here, so each query fails: hour and minute come back as -1, the
// other values as 0 or false.
TEST_F(AlarmCommonStoreTest, WithoutTheStoreTheFailureValuesArePassedOn)
{
    AlarmCommon::_tagEditInfo info;
    // Set to non-default values first, to prove that a failed read overwrites them and does not
    // leave old data standing.
    info.isSet = true;
    info.weekMask = 0x7F;
    AlarmCommon::copyEditInfoFromSaveData(1, &info);
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.hour, -1);
    EXPECT_EQ(info.minute, -1);
    EXPECT_EQ(info.snooze, 0);
    EXPECT_EQ(info.lastSnooze, 0);
    EXPECT_FALSE(info.isSet);
    EXPECT_EQ(info.weekMask, 0);
    AlarmCommon::copyEditInfoFromSaveData(1, nullptr); // tolerated
}

} // namespace
