/*
 * Runs the alarm store inside a headless engine, where stepping frames moves the device clock,
 * rings due alarms and delivers the notice to the callback. One test lets the time pass in the
 * foreground; the other stops the frame loop to show that ringing and delivery are separate steps.
 */
#include "tests/android/AndroidFixture.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/LocalTime.h"

#include "engine/base/Director.h"

#include <memory>
#include <vector>

namespace {

using engine::DeviceClock;
using test_support::localMillis;
using RecordingScreen = test_support::RecordingAlarm;

// The alarm stand-in inside a running engine: the frame loop rings alarms and the
// notice arrives on the main thread.
class AlarmFrameLoopTest : public test_support::AndroidFixture {
protected:
    void SetUp() override
    {
        // The engine starts before the Android fixture, and TearDown takes them down in the
        // opposite order.
        harness = std::make_unique<test_support::HeadlessHarness>();
        harness->runNewScene();
        AndroidFixture::SetUp();
        DeviceClock::setFixedMillis(localMillis(2024, 6, 2, 22)); // a Sunday
        AppNativeAlarm::getInstance();
        AppNativeAlarm::setAlarmCallback(&screen);
        // Registered on Sunday at 22:00 with Monday to Friday chosen, so the first ring is Monday
        // 3 June at 07:30.
        ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 0, "voice_0001", 0x3E, 0, 80));
    }
    void TearDown() override
    {
        AppNativeAlarm::setAlarmCallback(nullptr);
        AndroidFixture::TearDown();
        harness.reset();
    }

    std::unique_ptr<test_support::HeadlessHarness> harness;
    RecordingScreen screen;
};

TEST_F(AlarmFrameLoopTest, FrameAfterTheTimePassesDeliversTheAlarmOnce)
{
    DeviceClock::setFixedMillis(localMillis(2024, 6, 3, 7, 29, 59));
    // 07:29:59 plus 0.5 s is still short of the time; the next 0.6 s lead to 07:30:00.1.
    harness->stepSeconds(0.5);
    EXPECT_TRUE(screen.alarms.empty());
    harness->stepSeconds(0.6); // the frames move the device clock past 07:30
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"0,voice_0001,false"}));
    // Two more seconds of frames must not deliver the same ring again.
    harness->stepSeconds(2.0);
    EXPECT_EQ(screen.alarms.size(), 1u);
}

TEST_F(AlarmFrameLoopTest, InTheBackgroundTheAlarmRingsButTheNoticeWaitsForTheFrameLoop)
{
    // With the animation stopped, stepping no longer brings the notice, although 07:31 is past the
    // ring time.
    harness->director()->stopAnimation();
    DeviceClock::setFixedMillis(localMillis(2024, 6, 3, 7, 31));
    harness->stepSeconds(1.0);
    EXPECT_TRUE(screen.alarms.empty());
    // 0 is the kind that rang, not a false value. Asking for it must not deliver the notice
    // either, hence the second check of the empty list.
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), 0); // the store has rung it
    EXPECT_TRUE(screen.alarms.empty());
    harness->director()->startAnimation();
    // A single frame after the restart is enough to hand over the waiting notice.
    harness->stepFrame();
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"0,voice_0001,false"}));
}

} // namespace
