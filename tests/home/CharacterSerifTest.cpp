// The speech balloon of the character display: its three rectangles, the line's
// label, the fades and the hold after a line, and the event-skip button.
#include "home/CharacterLayer.h"

#include "engine/text/Label.h"
#include "home/CharacterAnimeParts.h"
#include "home/CharacterPlayer.h"
#include "save/SVOption.h"
#include "tests/home/CharacterWorld.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from a freshly built layer that has this fixture as its callback, so calls()
// holds exactly what the layer reported since then.
class CharacterSerifTest : public home_test::CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        layer = makeLayer();
        ASSERT_NE(layer, nullptr);
    }
    // A layout rectangle (top-left origin, y down) as the screen box it gives.
    static engine::Rect onScreen(const engine::Rect& layout)
    {
        // The layout's y is the top edge measured down, the screen box's y the bottom edge
        // measured up. Rectangle 0 at y 555 and 180 high gives 960 - 555 - 180 = 225, which is the
        // 25 above the edge at 200.
        return engine::Rect(layout.origin.x, 960.0f - layout.origin.y - layout.size.height, layout.size.width,
                            layout.size.height);
    }
    engine::Rect balloonBox() { return harness().screenBox(layer->getSerifWindow()); }

    CharacterLayer* layer = nullptr;
};

TEST_F(CharacterSerifTest, TheRectanglesStandAboveTheSubMenuAndTheSkipButton)
{
    const std::vector<engine::Rect>& rects = layer->getSerifRects();
    ASSERT_EQ(rects.size(), 3u);
    // 560 x 180, centred; 25 above the sub-menu edge at 200.
    EXPECT_EQ(rects[0], engine::Rect(40.0f, 960.0f - (180.0f + 200.0f + 25.0f), 560.0f, 180.0f));
    // The 160 x 56 button stands 4 above the bottom; the balloon 20 above the button.
    EXPECT_EQ(harness().screenBox(layer->getEventSkipButton()), engine::Rect(240.0f, 4.0f, 160.0f, 56.0f));
    // The button reaches from 4 up to 60 above the bottom, so its top is at 900 in layout terms; a
    // gap of 20 and the height of 180 put the balloon's top at 700.
    EXPECT_EQ(rects[1], engine::Rect(40.0f, 900.0f - 20.0f - 180.0f, 560.0f, 180.0f));
    // Measured from rectangle 1, not from the button: 700 - 50 = 650.
    EXPECT_EQ(rects[2], engine::Rect(40.0f, rects[1].origin.y - 50.0f, 560.0f, 180.0f));
    // Both the button and the balloon exist from the start but don't show: the button is
    // invisible, the window is at opacity 0.
    EXPECT_FALSE(layer->getEventSkipButton()->isVisible());
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    engine::Label* label = layer->getSerifLabel();
    EXPECT_EQ(label->getFontSize(), 24.0f);
    EXPECT_EQ(label->getFontFile(), "TT_Greco-DB.ttf");
    EXPECT_EQ(label->getDimensions(), engine::Size(460.0f, 180.0f));
    EXPECT_EQ(label->getLocalZOrder(), 1);
}

TEST_F(CharacterSerifTest, TheLineTakesTheRectangleOfItsFlagUnlessTheTouchGameForcesOne)
{
    // A forced index of 0, 1 or 2 would win over the flag. The values -1, -5, 3 and 7 lie outside
    // the three rectangles and fall back to the flag, giving 0 for false and 1 for true.
    const struct {
        int forced;
        bool alternate;
        int rect;
    } cases[] = {{-1, false, 0}, {-1, true, 1}, {2, false, 2}, {2, true, 2}, {0, true, 0},
                 {3, true, 1},   {7, false, 0}, {-5, true, 1}};
    for (const auto& c : cases) {
        // Set ahead of startEvent(), because the balloon is already expected in its place when
        // that call returns.
        layer->serifRectIndex = c.forced;
        ASSERT_TRUE(layer->startEvent("いってらっしゃい！", c.alternate));
        EXPECT_TRUE(layer->isSerif);
        EXPECT_EQ(balloonBox(), onScreen(layer->getSerifRects()[static_cast<std::size_t>(c.rect)]))
            << "forced " << c.forced << " alternate " << c.alternate;
        EXPECT_EQ(layer->getSerifLabel()->getPosition(), layer->getSerifWindow()->getPosition());
        EXPECT_EQ(layer->getSerifLabel()->getString(), "いってらっしゃい！");
        // Hides the balloon at once, so that the next case doesn't begin with this one's line on
        // show.
        layer->endEvent(true, true);
    }
}

TEST_F(CharacterSerifTest, ALineFadesInAndGoesOneAndAHalfSecondsAfterTheLastOne)
{
    layer->startEvent("おやすみなさい。", false);
    harness().stepSeconds(0.27);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 255);
    EXPECT_EQ(layer->getSerifLabel()->getOpacity(), 255);
    // With both arguments false the balloon goes by itself: it is held for 1.5 s, then faded out,
    // and the hiding is reported.
    layer->endEvent(false, false);
    harness().stepSeconds(1.45);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 255) << "held";
    EXPECT_EQ(calls().joined(), "");
    // Brings the time since endEvent() to 1.79 s, so the fade-out has to fit into the 0.29 s after
    // the hold.
    harness().stepSeconds(0.34);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    EXPECT_EQ(layer->getSerifLabel()->getOpacity(), 0);
    EXPECT_EQ(calls().joined(), "hidden");
    EXPECT_FALSE(layer->isSerif);
}

TEST_F(CharacterSerifTest, EndingALineKeepsOrHidesTheBalloonAsAsked)
{
    // The voice ended: the lips stop, the balloon stays.
    layer->startEvent("おはよう。", false);
    harness().stepSeconds(0.3);
    // A true first argument leaves out the timed hiding; the second one decides whether the
    // balloon goes now.
    layer->endEvent(true, false);
    EXPECT_FALSE(layer->player->mouthParts->getRunning());
    // Twice the usual hold of 1.5 s, long enough for a hiding that was scheduled after all to
    // show.
    harness().stepSeconds(3.0);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 255);
    // The event was stopped: gone at once, unreported.
    layer->startEvent("またね。", true);
    // Stops the line early, at a moment when a fade still running could bring the balloon back;
    // the check 3 s later finds it still hidden.
    harness().stepSeconds(0.1);
    layer->endEvent(true, true);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    EXPECT_EQ(layer->getSerifLabel()->getOpacity(), 0);
    harness().stepSeconds(3.0);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    // Covers both lines above, since the record isn't cleared between them: neither ending reports
    // "hidden".
    EXPECT_EQ(calls().joined(), "");
    // An empty line moves the lips without a balloon.
    layer->startEvent("", false);
    // Without text no line counts as shown, yet the mouth runs as for a spoken one.
    EXPECT_FALSE(layer->isSerif);
    EXPECT_TRUE(layer->player->mouthParts->getRunning());
    harness().stepSeconds(0.5);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
}

TEST_F(CharacterSerifTest, TheSkipButtonShowsOnlyWithTheOptionAndStopsTheLine)
{
    SVOption::getInstance()->setEventSkipEnable(false);
    // The same request is made with the option off and on; the option alone decides whether the
    // button appears.
    layer->setVisibleEventUI(true);
    EXPECT_FALSE(layer->getEventSkipButton()->isVisible());

    SVOption::getInstance()->setEventSkipEnable(true);
    layer->setVisibleEventUI(true);
    ASSERT_TRUE(layer->getEventSkipButton()->isVisible());
    layer->startEvent("今日はいい天気だね。", true);
    harness().stepSeconds(0.3);
    harness().tapNode(layer->getEventSkipButton());
    harness().stepFrame();
    // The tap gives "skip" and no "hidden", so a listener gets one report for a skipped line, and
    // the balloon is gone within the frame.
    EXPECT_EQ(calls().joined(), "skip");
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    // Takes the button away although the option is still on.
    layer->setVisibleEventUI(false);
    EXPECT_FALSE(layer->getEventSkipButton()->isVisible());
}

TEST_F(CharacterSerifTest, ATapOnTheBodyHitsTheCharacter)
{
    // The body picture is 480 wide as shown, covering x 80 to 560, and its top is at y 900. The
    // left edge itself still counts as a hit, while 79 is beside the body and 901 above it.
    EXPECT_TRUE(layer->collisionCharacter(engine::Vec2(320.0f, 420.0f)));
    EXPECT_TRUE(layer->collisionCharacter(engine::Vec2(80.0f, 0.0f)));
    EXPECT_FALSE(layer->collisionCharacter(engine::Vec2(79.0f, 420.0f)));
    EXPECT_FALSE(layer->collisionCharacter(engine::Vec2(320.0f, 901.0f)));
}

} // namespace
