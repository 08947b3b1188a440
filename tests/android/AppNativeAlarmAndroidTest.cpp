/*
 * Runs the alarm interface against the desktop Android alarm part with a clock the cases set
 * themselves. Nothing rings by the passing of time: a case moves the clock, calls update, and
 * reads what the recording screen was told. The week mask is the thread through most cases, with
 * bit 0 for Sunday up to bit 6 for Saturday and higher bits for holiday and repeat flags.
 */
#include "alarm/AlarmCommon.h"

#include "tests/android/AndroidFixture.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/LocalTime.h"

#include <vector>

namespace {

using android_desktop::AppNativeAlarmAndroid;
using engine::DeviceClock;
using test_support::localMillis;
using RecordingScreen = test_support::RecordingAlarm;

class AppNativeAlarmAndroidTest : public test_support::AndroidFixture {
protected:
    void SetUp() override
    {
        AndroidFixture::SetUp();
        // The base SetUp leaves the system clock running, so the time is frozen here before a case
        // sets an alarm. Cases that need another day simply set it again.
        DeviceClock::setFixedMillis(localMillis(2024, 6, 2, 22)); // a Sunday
        AppNativeAlarm::getInstance(); // hands over the holiday table
        AppNativeAlarm::setAlarmCallback(&screen);
    }
    void TearDown() override
    {
        // The callback points at a member of this fixture, so it is withdrawn before the base
        // teardown and before the member is destroyed.
        AppNativeAlarm::setAlarmCallback(nullptr);
        AndroidFixture::TearDown();
    }

    RecordingScreen screen;
};

TEST_F(AppNativeAlarmAndroidTest, WeekdayAlarmFiresOnceThroughTheNativeEntryPoint)
{
    // 0x3E sets bits 1 to 5, Monday to Friday. The 5 is the snooze in minutes, the 3 the group and
    // the 80 the volume, as the trace at the end shows.
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "voice_0001", 0x3E, 3, 80));
    EXPECT_TRUE(AppNativeAlarm::isSetAlarm(0));
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManyDate(7, 30, 0x3E), "2024/6/3/7/30/0");
    // From Sunday 22:00 to Monday 7:30 is 9 hours 30 minutes, or 34200 seconds.
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManySeconds(7, 30, 0x3E), 9 * 3600 + 30 * 60);
    EXPECT_EQ(AppNativeAlarm::checkPastDate(0), -1);
    EXPECT_EQ(AppNativeAlarmAndroid::update(), 0);

    DeviceClock::setFixedMillis(localMillis(2024, 6, 3, 7, 30)); // Monday
    AppNativeAlarmAndroid::update();
    // The clock has not moved since the first update, so a second ring in the same minute would
    // appear as a second entry in the list.
    AppNativeAlarmAndroid::update();
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"0,voice_0001,false"}));
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), 0);
    EXPECT_EQ(AppNativeAlarm::checkPastDate(0), 1);
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0), "voice_0001");
    EXPECT_EQ(AppNativeAlarm::getAlarmGroupNum(0), 3);
    AppNativeAlarm::resetAlarmFireType();
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), -1);
    const auto trace = android_desktop::DeviceTrace::entries();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].what, "alarm rang");
    EXPECT_EQ(trace[0].detail, "kind 0 voice \"voice_0001\" volume 80 group 3");
}

TEST_F(AppNativeAlarmAndroidTest, HolidayWithDoNotRingOnHolidaysDoesNotFire)
{
    DeviceClock::setFixedMillis(localMillis(2024, 7, 14, 22)); // Monday 7/15 is a public holiday
    EXPECT_TRUE(AppNativeAlarm::isPublicHoliday(2024, 7, 15));
    // 0x13E is Monday to Friday (0x3E) plus 0x100, the flag for staying silent on holidays. The
    // next ring therefore skips Monday 7/15 and falls on Tuesday 7/16.
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 0, "v", 0x13E, 0, 80));
    EXPECT_TRUE(AppNativeAlarm::isAlarmPublicHolidayOff());
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManyDate(7, 30, 0x13E), "2024/7/16/7/30/0");
    DeviceClock::setFixedMillis(localMillis(2024, 7, 15, 7, 30));
    AppNativeAlarmAndroid::update();
    EXPECT_TRUE(screen.alarms.empty());
    DeviceClock::setFixedMillis(localMillis(2024, 7, 16, 7, 30));
    AppNativeAlarmAndroid::update();
    EXPECT_EQ(screen.alarms.size(), 1u);
}

TEST_F(AppNativeAlarmAndroidTest, StoreSurvivesARestart)
{
    ASSERT_TRUE(AppNativeAlarm::setAlarm(2, 23, 30, 10, "night", 0x41, 2, 40));
    // Saving keeps the values of alarm 1 without arming it, so after the restart its snooze of 15
    // reads back while isSetAlarm stays false.
    AppNativeAlarm::saveAlarm(1, 6, 0, 15, 0x41);
    AppNativeAlarm::releaseInstance();
    // Both the bridge and the Android side are dropped, so the values checked below cannot come
    // from their old instances.
    AppNativeAlarmAndroid::shutdown();

    AppNativeAlarm::getInstance();
    EXPECT_TRUE(AppNativeAlarm::isSetAlarm(2));
    EXPECT_EQ(AppNativeAlarm::getAlarmHour(2), 23);
    EXPECT_EQ(AppNativeAlarm::getAlarmMinute(2), 30);
    EXPECT_EQ(AppNativeAlarm::getAlarmSnooze(2), 10);
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(2), "night");
    EXPECT_FALSE(AppNativeAlarm::isSetAlarm(1));
    EXPECT_EQ(AppNativeAlarm::getAlarmLastSnooze(1), 15);
    EXPECT_EQ(AppNativeAlarm::getAlarmWeeks(), 0x41);
    DeviceClock::setFixedMillis(localMillis(2024, 6, 2, 23, 30));
    AppNativeAlarmAndroid::update();
    // The screen was registered before the restart and is not set again, so this also shows that
    // releasing the bridge keeps the callback. 6/2 is a Sunday, bit 0 of 0x41.
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"2,night,false"}));
}

TEST_F(AppNativeAlarmAndroidTest, SavedWeekMaskReadsBackWithItsFlags)
{
    // 0x281 is 0x200 + 0x80 + 0x01. The low seven bits give the weekdays, here Sunday, and the two
    // higher bits carry the holiday and no-repeat flags; 0x100 is not set.
    AppNativeAlarm::saveAlarm(1, 6, 0, 0, 0x281);
    EXPECT_EQ(AppNativeAlarm::getAlarmWeeks(), 0x01);
    EXPECT_TRUE(AppNativeAlarm::isAlarmPublicHoliday());
    EXPECT_FALSE(AppNativeAlarm::isAlarmPublicHolidayOff());
    EXPECT_TRUE(AppNativeAlarm::isAlarmNotRepeat());
    EXPECT_FALSE(AppNativeAlarm::isSetAlarm(1));
    AlarmCommon::_tagEditInfo info;
    AlarmCommon::copyEditInfoFromSaveData(1, &info);
    EXPECT_EQ(info.hour, 6);
    EXPECT_EQ(info.minute, 0);
    // AlarmCommon hands out the mask whole, flags included, unlike getAlarmWeeks above.
    EXPECT_EQ(info.weekMask, 0x281);
}

TEST_F(AppNativeAlarmAndroidTest, SnoozeRingsWithTheFlagAndStaysUntilCancelled)
{
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 0, 5, "v", 0x7F, 0, 100));
    ASSERT_TRUE(AppNativeAlarm::setSnoozeAlarm(0, AppNativeAlarm::getAlarmSnooze(0)));
    EXPECT_TRUE(AppNativeAlarm::isSetSnoozeAlarm(0));
    EXPECT_EQ(AppNativeAlarm::checkPastDateSnooze(0), -1);
    // 300000 ms takes the clock from 22:00 to 22:05, the snooze time. The alarm itself is due at
    // 7:00, so the one ring recorded comes from the snooze, marked true.
    DeviceClock::advanceMillis(5 * 60 * 1000);
    AppNativeAlarmAndroid::update();
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"0,v,true"}));
    EXPECT_EQ(AppNativeAlarm::checkPastDateSnooze(0), 1);
    EXPECT_TRUE(AppNativeAlarm::isSetSnoozeAlarm(0));
    AppNativeAlarm::cancelSnoozeAlarm(0);
    EXPECT_FALSE(AppNativeAlarm::isSetSnoozeAlarm(0));
    // The three results seen here are -1 while the time lies ahead, 1 once it has passed, and 0
    // when no snooze is set.
    EXPECT_EQ(AppNativeAlarm::checkPastDateSnooze(0), 0);
    EXPECT_FALSE(AppNativeAlarm::setSnoozeAlarm(0, 0));
}

TEST_F(AppNativeAlarmAndroidTest, SameTimePriorityAndWeekdays)
{
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 0, "v", 0x7F, 0, 100));
    ASSERT_TRUE(AppNativeAlarm::setAlarm(2, 23, 0, 0, "v", 0x7F, 0, 100));
    EXPECT_TRUE(AppNativeAlarm::registeredDate(1, 7, 30));
    // An alarm does not clash with itself: 7:30 is taken for alarm 1 because alarm 0 holds it, but
    // is free for alarm 0.
    EXPECT_FALSE(AppNativeAlarm::registeredDate(0, 7, 30));
    // Ordered by the next ring as seen from 22:00: alarm 2 is one hour away, alarm 0 nine and a
    // half, and alarm 1 is not set, so it comes last. Without alarm 2 the unset ones follow in
    // number order.
    EXPECT_EQ(AppNativeAlarm::getAlarmOrderPriority(), "2/0/1");
    AppNativeAlarm::cancelAlarm(2, false);
    EXPECT_EQ(AppNativeAlarm::getAlarmOrderPriority(), "0/1/2");
    EXPECT_EQ(AppNativeAlarm::getDateToWeekNo(2024, 5, 2), 4);
    EXPECT_EQ(AppNativeAlarm::getDateToWeekNo(2024, 4, 31), -1);
    EXPECT_EQ(AppNativeAlarm::getDateToWeekNo(2024, 13, 1), -1);
}

TEST_F(AppNativeAlarmAndroidTest, OpeningTheAppFromAnAlarmTellsTheScreen)
{
    // The refused number must not reach the screen either, as the count of resumes below is 1 for
    // both calls together.
    EXPECT_FALSE(AppNativeAlarmAndroid::openFromNotification(3));
    ASSERT_TRUE(AppNativeAlarmAndroid::openFromNotification(1));
    EXPECT_EQ(screen.resumes, 1);
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), 1);
}

TEST_F(AppNativeAlarmAndroidTest, MissingHolidayTableMeansNoHolidays)
{
    EXPECT_TRUE(AppNativeAlarm::isPublicHoliday(2024, 1, 1));
    // The failed load does not keep the table that was in use: New Year's Day was a holiday a line
    // earlier and is none afterwards.
    EXPECT_FALSE(AppNativeAlarmAndroid::loadHolidayTable("missing_table.json"));
    EXPECT_FALSE(AppNativeAlarm::isPublicHoliday(2024, 1, 1));
    // A name with a path is reduced to its file name inside the resources.
    EXPECT_TRUE(AppNativeAlarmAndroid::loadHolidayTable("../../elsewhere/holiday_table.json"));
    EXPECT_FALSE(AppNativeAlarmAndroid::loadHolidayTable(".."));
}

} // namespace
