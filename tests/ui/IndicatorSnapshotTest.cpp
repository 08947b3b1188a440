// The loading indicator with its bar on the sample resources, as a person sees it
// during a download: kept as a snapshot under <build>/snapshots/ and checked at
// pixels found from where its parts stand.
#include "ui/IndicatorLayer.h"

#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color4B;
using test_support::colourNear;
using test_support::pixelAt;

// The sample palette (scripts/sample_art/palette.py).
const Color4B kPaper(255, 253, 248, 255);
const Color4B kPink(244, 143, 177, 255);
const Color4B kPinkLight(252, 214, 226, 255);
const Color4B kBrownLight(176, 132, 108, 255);
const Color4B kBarBack(90, 62, 50, 255);

class IndicatorSnapshotTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        runScreen("home");
    }

    // Column and row (from the top) of a point of a node's screen box, given as
    // shares of its width and height from its left and top.
    std::pair<int, int> at(const engine::Node* node, float across, float down)
    {
        const engine::Rect box = harness().screenBox(node);
        const float height = harness().visibleSize().height;
        return {static_cast<int>(box.getMinX() + across * box.size.width),
                static_cast<int>(height - (box.getMaxY() - down * box.size.height))};
    }
};

TEST_F(IndicatorSnapshotTest, ADownloadHalfDoneShowsHalfTheBarUnderTheMessage)
{
    ASSERT_TRUE(IndicatorLayer::barShow("ダウンロードしています"));
    IndicatorLayer* indicator = IndicatorLayer::getIndicator();
    ASSERT_TRUE(IndicatorLayer::setProgress(0.5f));
    // Opened, and the first petal lit.
    harness().stepSeconds(0.8);
    const engine::Image shot = shoot("indicator_download");
    ASSERT_EQ(shot.getWidth(), 640);

    const auto [backX, backRow] = at(indicator->getFrame(), 0.5f, 0.0f);
    struct Probe {
        const char* what;
        std::pair<int, int> point;
        Color4B expected;
    };
    const Probe probes[] = {
        {"dimmed screen", {10, 10}, Color4B(0, 0, 0, 128)},
        {"frame's top edge", {backX, backRow + 1}, kBrownLight},
        {"frame's inside", at(indicator->getFrame(), 0.5f, 0.03f), kPaper},
        {"filled half of the bar", at(indicator->getBar(), 0.5f, 0.7f), kPink},
        {"empty half of the bar", {static_cast<int>(indicator->getBarLeft() + 0.75f * indicator->getBarWidth()),
                                   at(indicator->getBar(), 0.5f, 0.7f).second},
         kBarBack},
        {"first petal lit, at the top of the ring", at(indicator->getPetals()[0], 0.5f, 0.5f), kPinkLight},
    };
    for (const Probe& probe : probes) {
        const Color4B got = pixelAt(shot, probe.point.first, probe.point.second);
        EXPECT_TRUE(colourNear(got, probe.expected, 12))
            << probe.what << " at (" << probe.point.first << ", " << probe.point.second
            << "): " << test_support::colourText(got) << "; see " << test_support::snapshotPath("indicator_download");
    }
    engine::Label* percent = harness().findLabel("50%");
    ASSERT_NE(percent, nullptr);
    // Half a second after the opening the message has its first dot.
    ASSERT_NE(harness().findLabel("ダウンロードしています."), nullptr);
    // The message and the percentage stand on the frame's centre line, the percentage below.
    const float centre = harness().screenCentre(indicator->getFrame()).x;
    EXPECT_NEAR(harness().screenCentre(percent).x, centre, 1.0f);
    EXPECT_LT(harness().screenCentre(percent).y, harness().screenCentre(indicator->getBar()).y);
}

} // namespace
