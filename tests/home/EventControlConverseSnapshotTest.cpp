// The conversation screen as a person sees it with one question answered (kept as
// build/snapshots/converse.png): the title over three questions with their icons,
// the asked one carrying its mark, the close and change buttons at the top.
#include "tests/home/ConverseWorld.h"

#include "tests/support/SnapshotFile.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

using engine::Color4B;
using test_support::colourText;
using test_support::pixelAt;

class EventControlConverseSnapshotTest : public ConverseWorld {};

TEST_F(EventControlConverseSnapshotTest, TheAskedQuestionCarriesItsMarkBesideTheOthers)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    hearAnswer("お名前は？");
    const engine::Image shot = test_support::keepSnapshot(home, "converse");
    ASSERT_GT(shot.getWidth(), 0);
    const float height = static_cast<float>(shot.getHeight());

    // The mark's yellow face on the first question's top edge, right end; none on the second.
    const auto yellow = [](const Color4B& c) { return c.r > 230 && c.g > 200 && c.b < 160; };
    const engine::Rect first = harness().screenBox(choice("お名前は？").readMark);
    const engine::Rect second = harness().screenBox(choice("好きなものは？").readMark);
    EXPECT_GT(test_support::countPixels(shot, first, height, yellow), 200);
    EXPECT_LT(test_support::countPixels(shot, second, height, yellow), 20);
    // Every question's text leaves dark ink on its cream face.
    for (const char* question : {"お名前は？", "好きなものは？", "夢はある？"}) {
        const engine::Rect box = harness().screenBox(choice(question).button);
        EXPECT_GT(test_support::countPixels(shot, box, height,
                                            [](const Color4B& c) { return c.r < 90 && c.g < 90 && c.b < 90; }),
                  40)
            << question;
    }
    // The speech title's light band centred 30 points above its bottom edge at 400.
    const Color4B band = pixelAt(shot, 320, static_cast<int>(height) - 430);
    EXPECT_TRUE(test_support::colourNear(band, Color4B(252, 214, 226, 255), 12)) << colourText(band);
}

} // namespace
} // namespace home_test
