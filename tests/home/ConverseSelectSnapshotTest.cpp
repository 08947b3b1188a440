// The topic list as a person sees it (kept as build/snapshots/converse_select.png):
// the title band, the two staggered topics, the character with its balloon and the
// close button at the bottom.
#include "tests/home/ConverseSelectWorld.h"

#include "save/SVFirstFlag.h"
#include "tests/support/SnapshotFile.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using test_support::colourText;
using test_support::pixelAt;

class ConverseSelectSnapshotTest : public home_test::ConverseSelectWorld {};

TEST_F(ConverseSelectSnapshotTest, TheTopicsStaggerUnderTheTitleAboveTheCharacter)
{
    SVFirstFlag::getInstance()->save("converse_tutorial", true);
    openList(0);
    ASSERT_NE(list, nullptr);
    const engine::Image shot = test_support::keepSnapshot(screen, "converse_select");
    ASSERT_GT(shot.getWidth(), 0);

    // The title band (dark pink) at the top, under the title's white ink.
    const Color4B band = pixelAt(shot, 620, 30);
    EXPECT_TRUE(test_support::colourNear(band, Color4B(216, 96, 136, 255), 12)) << colourText(band);
    const engine::Rect title = harness().screenBox(harness().findLabel("あかりとどんな話をしますか？"));
    EXPECT_GT(test_support::countPixels(shot, title, 960.0f, [](const Color4B& c) {
                  return c.r > 240 && c.g > 240 && c.b > 240;
              }),
              50);
    // Each topic's label leaves dark ink inside its button; the second one sits lower right.
    const engine::Rect first = harness().screenBox(topic("自己紹介"));
    const engine::Rect second = harness().screenBox(topic("日常"));
    for (const engine::Rect& box : {first, second}) {
        EXPECT_GT(test_support::countPixels(shot, box, 960.0f, [](const Color4B& c) {
                      return c.r < 90 && c.g < 90 && c.b < 90;
                  }),
                  40);
    }
    EXPECT_GT(second.getMidX(), first.getMidX());
    EXPECT_LT(second.getMidY(), first.getMidY());
    // The close button's white cross, 50 points in from the left and above the bottom.
    const Color4B cross = pixelAt(shot, 100, 960 - 60);
    EXPECT_TRUE(test_support::colourNear(cross, Color4B(255, 255, 255, 255), 12)) << colourText(cross);
}

} // namespace
