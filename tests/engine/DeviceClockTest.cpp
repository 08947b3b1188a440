/*
 * Checks that the device clock can be pinned to a given time, moved by hand and handed back to the
 * system.
 */
#include "engine/base/DeviceClock.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceClockTest, FixedClockMovesOnlyWhenAdvanced)
{
    engine::DeviceClock::setFixedMillis(1'700'000'000'000);
    EXPECT_TRUE(engine::DeviceClock::isFixed());
    EXPECT_EQ(engine::DeviceClock::nowMillis(), 1'700'000'000'000);
    engine::DeviceClock::advanceMillis(1500);
    EXPECT_EQ(engine::DeviceClock::nowMillis(), 1'700'000'001'500);
    // The clock is static, so this also frees it for later tests.
    engine::DeviceClock::useSystemClock();
    EXPECT_FALSE(engine::DeviceClock::isFixed());
    EXPECT_GT(engine::DeviceClock::nowMillis(), 1'600'000'000'000);
}

} // namespace
