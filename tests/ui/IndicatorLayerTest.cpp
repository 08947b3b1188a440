/*
 * Checks the loading indicator on a running screen by opening it through the static show or
 * barShow, stepping the harness clock and reading back sizes, opacities, label text and the cut of
 * the fill. The static functions act on one held indicator, which held() returns, while
 * indicatorsOnScreen() also counts those still fading out. The replace, hide and close tests rest
 * on that difference: an indicator can be let go at once and stay in the scene a little longer.
 * Step lengths are picked to land inside or just past a fade, so changing one can change what a
 * test proves.
 */
#include "ui/IndicatorLayer.h"

#include "engine/text/Label.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Size;
using engine::Vec2;

// An indicator that counts its removals.
class CountingIndicator : public IndicatorLayer {
public:
    bool hidden() override
    {
        // Counts calls and not results, so a second removal would show as 2 whatever the base
        // returns.
        ++removals;
        return IndicatorLayer::hidden();
    }
    int removals = 0;
};

// The indicator on a screen, with the sample set's layout: a frame 400 wide, and a
// bar 320 wide on a fill picture as wide.
class IndicatorLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        // A screen must be running before any show: on a plain scene show returns false, as the
        // last test checks.
        runScreen("home");
    }
    // Gives null when nothing is held, and after a replacement gives the new indicator while the
    // old one is still in the scene.
    static IndicatorLayer* held() { return IndicatorLayer::getIndicator(); }
    size_t indicatorsOnScreen() { return harness().findAll<IndicatorLayer>().size(); }
    // Steps past the 0.1 s opening.
    void opened() { harness().stepSeconds(0.12); }
};

TEST_F(IndicatorLayerTest, TheRingAloneFillsAFrame120High)
{
    // A null message makes no label, so the frame keeps the bare 120 that the ring takes.
    ASSERT_TRUE(IndicatorLayer::show(nullptr, false));
    IndicatorLayer* indicator = held();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getParent(), scene());
    EXPECT_EQ(indicator->getLocalZOrder(), 9996);
    const Size frame = indicator->getFrame()->getContentSize();
    EXPECT_EQ(frame, Size(400, 120));
    EXPECT_EQ(indicator->getMessageLabel(), nullptr);
    EXPECT_FALSE(indicator->hasBar());
    EXPECT_FALSE(IndicatorLayer::setProgress(0.5f));

    const Size visible = harness().visibleSize();
    // The frame is centred in the visible area. The ring's centre is then half of 400 in from its
    // left edge and half of 120 down from its top.
    const float left = visible.width / 2 - frame.width / 2;
    const float top = visible.height / 2 + frame.height / 2;
    const Vec2 ring(left + 200, top - 60);
    const std::vector<SpriteEx*>& petals = indicator->getPetals();
    ASSERT_EQ(petals.size(), 5u);
    // Starts just above the first petal's 90 degrees so that the first comparison has something to
    // fall from.
    float previousAngle = 91.0f;
    for (size_t i = 0; i < petals.size(); ++i) {
        const Vec2 offset = petals[i]->getPosition() - ring;
        EXPECT_NEAR(std::hypot(offset.x, offset.y), 20.0f, 0.01f) << i;
        // Gives -90, -18, 54, 126 and 198 for the five petals, a fifth of a turn apart.
        EXPECT_FLOAT_EQ(petals[i]->getRotation(), 72.0f * static_cast<float>(i) - 90.0f);
        // Clockwise from the top.
        float angle = std::atan2(offset.y, offset.x) * 180.0f / 3.14159265f;
        // atan2 jumps from -180 to 180, so the last petal reads 162 and not -198. Taking 360 off
        // keeps the run 90, 18, -54, -126, -198 falling. The limit is 90.5 and not 90 so that
        // rounding on the first petal doesn't turn it by a full circle.
        angle = angle > 90.5f ? angle - 360.0f : angle;
        EXPECT_LT(angle, previousAngle) << i;
        previousAngle = angle;
    }
    EXPECT_NEAR(petals[0]->getPosition().x, ring.x, 0.01f);
    EXPECT_NEAR(petals[0]->getPosition().y, ring.y + 20, 0.01f);
    EXPECT_FLOAT_EQ(indicator->getPatternTop()->layoutRect.size.width, 90.0f);

    // Nothing beneath can be touched.
    harness().tap(Vec2(20, 20));
    EXPECT_EQ(calls().count("home touch began"), 0u);
}

TEST_F(IndicatorLayerTest, PetalsLightInRingOrderEveryThreeSeconds)
{
    ASSERT_TRUE(IndicatorLayer::show(nullptr, false));
    const std::vector<SpriteEx*> petals = held()->getPetals();
    // At the end of the opening the frame is opaque and the petals are still dark, since the ring
    // starts only then.
    harness().stepSeconds(0.1);
    EXPECT_EQ(held()->getFrame()->getOpacity(), 255);
    const auto opacities = [&] {
        std::string text;
        for (SpriteEx* petal : petals) {
            // Integer division sorts opacities into bands: 0-63 gives 0, 64-127 gives 1, 128-191
            // gives 2 and the rest 3. Small timing differences within a band don't fail the test.
            text += std::to_string(petal->getOpacity() / 64) + " ";
        }
        return text;
    };
    // In quarters of full opacity, about 0.57 s, 1.57 s and 2.57 s into the ring.
    EXPECT_EQ(opacities(), "0 0 0 0 0 ");
    harness().stepSeconds(0.55);
    EXPECT_EQ(opacities(), "3 2 0 0 0 ");
    harness().stepSeconds(1.0);
    EXPECT_EQ(opacities(), "3 3 3 3 3 ");
    harness().stepSeconds(1.0);
    EXPECT_EQ(opacities(), "0 0 0 1 3 ");
    // The second cycle starts 3.0 s after the first.
    harness().stepSeconds(1.0);
    // This reading comes exactly 3.0 s after the one that gave the same text, which is what shows
    // the period.
    EXPECT_EQ(opacities(), "3 2 0 0 0 ");
}

TEST_F(IndicatorLayerTest, TheMessageCountsDotsEveryHalfSecond)
{
    ASSERT_TRUE(IndicatorLayer::show("情報取得中", false));
    engine::Label* label = held()->getMessageLabel();
    ASSERT_NE(label, nullptr);
    // The frame grows by the message's height and its margin.
    EXPECT_FLOAT_EQ(held()->getFrame()->getContentSize().height, 120 + label->getContentSize().height + 25);
    opened();
    // Four texts in turn, then the bare message again, so a full round takes 2.0 s. Each text is
    // read before the step, so the first is the one standing right after the opening.
    for (const char* shown : {"情報取得中", "情報取得中.", "情報取得中..", "情報取得中...", "情報取得中"}) {
        EXPECT_EQ(label->getString(), shown);
        EXPECT_NO_FATAL_FAILURE(labelCentre(shown));
        harness().stepSeconds(0.5);
    }
}

TEST_F(IndicatorLayerTest, ProgressShowsAWholePercentAndCutsTheFill)
{
    ASSERT_TRUE(IndicatorLayer::barShow("ダウンロードしています"));
    IndicatorLayer* indicator = held();
    opened();
    EXPECT_EQ(indicator->getPercentLabel()->getString(), "0%");
    // The bar and its fill picture are equally wide here, so a share of the texture is the same
    // share on screen.
    EXPECT_FLOAT_EQ(indicator->getBarWidth(), 320.0f);
    EXPECT_FLOAT_EQ(indicator->getBarTexWidth(), 320.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // The percent is cut, not rounded: 0.999 reads 99% while the fill still gets 0.999 of 320, or
    // 319.68. Values outside 0 to 1 are held to the nearer end, but NaN and both infinities count
    // as 0, so plus infinity doesn't fill the bar. The rows run on one indicator and go down as
    // well as up.
    const struct {
        float progress;
        const char* percent;
        float fill; // share of the bar
    } cases[] = {{0.45f, "45%", 0.45f}, {-0.2f, "0%", 0.0f},   {1.7f, "100%", 1.0f},
                 {0.999f, "99%", 0.999f}, {1.0f, "100%", 1.0f}, {std::nanf(""), "0%", 0.0f},
                 {inf, "0%", 0.0f},       {-inf, "0%", 0.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(IndicatorLayer::setProgress(c.progress));
        EXPECT_EQ(indicator->getPercentLabel()->getString(), c.percent) << c.progress;
        SpriteEx* fill = indicator->getBar();
        EXPECT_FLOAT_EQ(fill->getTextureRect().size.width, c.fill * 320.0f) << c.progress;
        // The fill is placed by its centre, so its x must move as its width changes to keep the
        // left edge still. At 0.45 it shows 144 and its centre stands 72 right of the bar's left.
        const float shown = fill->getTextureRect().size.width * fill->getScaleX();
        EXPECT_NEAR(fill->getPosition().x - shown / 2, indicator->getBarLeft(), 0.01f) << c.progress;
    }
    EXPECT_NO_FATAL_FAILURE(labelCentre("ダウンロードしています"));
}

TEST_F(IndicatorLayerTest, HideLetsGoAtOnceAndTheIndicatorFadesOutAlone)
{
    ASSERT_TRUE(IndicatorLayer::show(nullptr, false));
    // Half of the 0.1 s opening, so the hide cuts into it.
    harness().stepSeconds(0.05);
    EXPECT_TRUE(IndicatorLayer::hide());
    // The first hide has already let the indicator go, so this finds none even though the old one
    // is still fading.
    EXPECT_FALSE(IndicatorLayer::hide());
    EXPECT_FALSE(IndicatorLayer::setProgress(0.5f));
    harness().stepSeconds(0.3);
    EXPECT_EQ(indicatorsOnScreen(), 0u);
    EXPECT_FALSE(ModalLayer::isShow());
}

TEST_F(IndicatorLayerTest, HideRightAfterShowRemovesOnce)
{
    // Built directly because the static show creates its own indicator, and the counting override
    // would not run.
    auto* indicator = engine::createRef<CountingIndicator>(nullptr, false);
    // Keeps the object alive after the scene drops it, so its count, parent and petals can still
    // be read. The release at the end pairs with it.
    indicator->retain();
    // The base must be named: the static show of IndicatorLayer hides the inherited one of the
    // same name.
    ASSERT_TRUE(indicator->ModalLayer::show());
    indicator->open();
    harness().stepSeconds(0.05);
    indicator->close();
    harness().stepSeconds(0.3);
    // Closing during the opening must end in one removal, not one for each of the two fades.
    EXPECT_EQ(indicator->removals, 1);
    EXPECT_EQ(indicator->getParent(), nullptr);
    // The ring never started on the closing indicator.
    for (SpriteEx* petal : indicator->getPetals()) {
        EXPECT_EQ(petal->getOpacity(), 0);
    }
    indicator->release();
}

TEST_F(IndicatorLayerTest, ASecondShowReplacesTheFirst)
{
    ASSERT_TRUE(IndicatorLayer::barShow(nullptr));
    IndicatorLayer* first = held();
    opened();
    ASSERT_TRUE(IndicatorLayer::show("データを確認しています", false));
    EXPECT_NE(held(), first);
    // The first fades out while the second opens, so both are in the scene for a moment.
    EXPECT_EQ(indicatorsOnScreen(), 2u);
    // The held one has no bar any more.
    EXPECT_FALSE(IndicatorLayer::setProgress(0.5f));
    harness().stepSeconds(0.3);
    EXPECT_EQ(indicatorsOnScreen(), 1u);
    EXPECT_EQ(harness().findFirst<IndicatorLayer>(), held());
    // The old one's fade must not touch the new one, which has finished its opening by now.
    EXPECT_EQ(held()->getFrame()->getOpacity(), 255);
}

TEST_F(IndicatorLayerTest, AClosedAllIndicatorIsLetGoWhenDestroyed)
{
    ASSERT_TRUE(IndicatorLayer::barShow(nullptr));
    opened();
    // This closes the indicator without going through hide, so the held pointer has to be cleared
    // by the destruction itself.
    ModalLayer::allClose();
    EXPECT_TRUE(ModalLayer::isShow());
    harness().stepSeconds(0.3);
    EXPECT_FALSE(ModalLayer::isShow());
    // Had the pointer outlived the object, the two calls below would act on freed memory.
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(IndicatorLayer::setProgress(0.5f));
    EXPECT_FALSE(IndicatorLayer::hide());
}

TEST_F(IndicatorLayerTest, WithoutAScreenNothingIsHeld)
{
    ASSERT_TRUE(IndicatorLayer::show(nullptr, false));
    // Replacing the scene destroys the screen together with its indicator, with no hide or close
    // called.
    harness().runNewScene();
    harness().stepSeconds(0.1);
    // The old screen and its indicator are gone; a plain scene takes none.
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(IndicatorLayer::show(nullptr, true));
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(IndicatorLayer::setProgress(0.5f));
}

} // namespace
