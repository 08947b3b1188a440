/*
 * Follows one alarm from AlarmCommon::setAlarm through the desktop alarm store to the app's alarm
 * callback. SetUp provides a single event, for kind 0 with voice v001 and group 2, and a voice
 * volume of 60. No frame loop runs here, so the test moves the device clock to the ring time and
 * calls update itself.
 */
#include "alarm/AlarmCommon.h"

#include "android/AndroidDesktop.h"
#include "android/AppNativeAlarmAndroid.h"
#include "core/AppNativeAlarm.h"
#include "engine/base/DeviceClock.h"
#include "save/SVOption.h"
#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/LocalTime.h"

#include <gtest/gtest.h>

namespace {

using data_test::eventRow;
using data_test::table;

// A registration handed to the desktop alarm store rings with the event's voice.
class AlarmRegistrationRingTest : public data_test::EventTestWorld {
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        loadRows(table({eventRow(1, DataManager::getAlarmNoticeTypeToKey(0), "通知した瞬間", R"("グループ番号": 2)")}));
        shipVoicesOf({1});
        ASSERT_TRUE(SVOption::getInstance()->setCharaVol(0, 60));
        ASSERT_TRUE(android_desktop::registerAll());
        AppNativeAlarm::getInstance();
        AppNativeAlarm::setAlarmCallback(&screen);
    }
    void TearDown() override
    {
        // The callback points at screen, a member of this fixture, so it is cleared before the
        // fixture goes away.
        AppNativeAlarm::setAlarmCallback(nullptr);
        AppNativeAlarm::releaseInstance();
        android_desktop::AppNativeAlarmAndroid::shutdown();
        engine::PlatformCall::reset();
        EventTestWorld::TearDown();
    }

    test_support::RecordingAlarm screen;
};

TEST_F(AlarmRegistrationRingTest, RegisteredAlarmRingsWithTheEventVoice)
{
    // Now is Tuesday 2024-03-05 07:08.
    const auto result = AlarmCommon::setAlarm(0, 7, 30, 5, 0x3E);
    EXPECT_TRUE(result.eventFound);
    EXPECT_TRUE(result.scheduled);
    EXPECT_TRUE(AppNativeAlarm::isSetAlarm(0));
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0), "v001");
    EXPECT_EQ(AppNativeAlarm::getAlarmGroupNum(0), 2);
    // The volume comes from the SVOption value set in SetUp, as setAlarm takes no volume argument.
    EXPECT_EQ(android_desktop::AppNativeAlarmAndroid::scheduler().alarm(0)->volume, 60);

    // The going-out alarm has no event: it stays off.
    EXPECT_FALSE(AlarmCommon::setAlarm(1, 8, 0, 0, 0x3E));
    EXPECT_FALSE(AppNativeAlarm::isSetAlarm(1));

    // 0x3E includes Tuesday (bit 2), and 07:30 is still ahead of 07:08, so the first ring falls on
    // the same day. Reaching the exact minute is enough.
    engine::DeviceClock::setFixedMillis(test_support::localMillis(2024, 3, 5, 7, 30));
    android_desktop::AppNativeAlarmAndroid::update();
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"0,v001,false"}));
}

} // namespace
