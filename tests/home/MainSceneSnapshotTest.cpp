#include "tests/home/MainSceneWorld.h"

#include "tests/support/SnapshotFile.h"
#include "ui/DialogLayer.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

using MainSceneSnapshotTest = MainSceneWorld;

// The sky at the top left, clear of the clock and the gauge.
engine::Color4B sky(const engine::Image& image)
{
    return test_support::pixelAt(image, 100, 130);
}

TEST_F(MainSceneSnapshotTest, MorningAndNightShowTheirOwnSky)
{
    moveTo(3, 9, 0);
    ASSERT_NE(open(), nullptr);
    const engine::Image morning = shoot("home_morning");
    const engine::Color4B day = sky(morning);
    EXPECT_GT(day.b, 180);
    EXPECT_GT(day.r, 80);

    moveTo(3, 22, 0);
    ASSERT_NE(open(), nullptr);
    const engine::Image night = shoot("home_night");
    const engine::Color4B dark = sky(night);
    EXPECT_LT(dark.r, 60);
    EXPECT_LT(dark.g, 80);
}

TEST_F(MainSceneSnapshotTest, BannerStandsBelowTheTopEdge)
{
    setAlarm(0, 7, 5, 0);
    ASSERT_NE(open(), nullptr);
    BaseScene::_noticedFireType = 0;
    ASSERT_TRUE(home->startInterruptBanner());
    harness().stepSeconds(1.0);
    const engine::Image image = shoot("home_banner");
    // The banner's rose body beside its text, 20 below the top edge.
    EXPECT_TRUE(nearColour(test_support::pixelAt(image, 50, 20), engine::Color4B(196, 60, 90, 255), 30));
    EXPECT_NE(harness().findLabel("7:05 起床時間になりました"), nullptr);
}

TEST_F(MainSceneSnapshotTest, AlarmNoticeCoversTheHomeWithItsDialog)
{
    moveTo(3, 6, 59);
    setAlarm(0, 7, 0, 0);
    ASSERT_NE(open(), nullptr);
    const engine::Color4B before = test_support::pixelAt(shoot("home_before_alarm"), 320, 80);
    moveTo(3, 7, 0);
    harness().stepSeconds(0.5);
    ASSERT_NE(dialog(), nullptr);
    const engine::Image image = shoot("home_alarm_notice");
    // The tab bar is hidden under the notice's shade.
    EXPECT_FALSE(nearColour(test_support::pixelAt(image, 320, 80), before, 10));
}

} // namespace
} // namespace home_test
