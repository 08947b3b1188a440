// The zoom of the character display: the body takes its new scale behind a
// snapshot that fades out and back in over 1.1 s.
#include "home/CharacterLayer.h"

#include "engine/render/RenderTexture.h"
#include "home/CharacterPlayer.h"
#include "tests/home/CharacterWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

class CharacterZoomTest : public home_test::CharacterWorld {};

TEST_F(CharacterZoomTest, AZoomTakesOnePointOneSecondsAndLeavesTheBodyScaled)
{
    CharacterLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    SpriteEx* body = layer->player->baseSprite.get();
    ASSERT_TRUE(layer->startZoom(1.2f));
    // Refused while the first zoom runs, and the checks below still find the factor 1.2 in place.
    EXPECT_FALSE(layer->startZoom(2.0f)) << "one zoom at a time";
    auto* snapshot = harness().findFirst<engine::RenderTexture>(layer);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(snapshot->getPosition(), body->getPosition());
    EXPECT_FLOAT_EQ(snapshot->getScaleX(), 2.0f) << "the snapshot starts at the body's old scale";
    // The body has its new scale from the start, hidden behind the snapshot. The factor applies to
    // the layout scale: 1.2 * 2 = 2.4.
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.2f * body->layoutScale.x);
    EXPECT_FLOAT_EQ(body->getScaleY(), 1.2f * body->layoutScale.y);

    harness().stepSeconds(0.55);
    EXPECT_EQ(snapshot->getOpacity(), 0);
    // Just past the middle: the snapshot changes its size while it is transparent, so the jump
    // from 2 to 2.4 isn't seen.
    harness().stepSeconds(0.1);
    EXPECT_FLOAT_EQ(snapshot->getScaleX(), 2.4f) << "the snapshot comes back at the new scale";
    harness().stepSeconds(0.4);
    EXPECT_EQ(calls().joined(), "") << "not done at 1.05 s";
    EXPECT_TRUE(layer->getZooming());
    // Goes from 1.05 s to 1.12 s, just past the end at 1.1 s.
    harness().stepSeconds(0.07);
    EXPECT_EQ(calls().joined(), "zoomed");
    EXPECT_FALSE(layer->getZooming());
    EXPECT_TRUE(body->isVisible());
    // The snapshot leaves the layer as the body is shown again.
    EXPECT_EQ(harness().findFirst<engine::RenderTexture>(layer), nullptr);
    EXPECT_FLOAT_EQ(body->getScaleX(), 2.4f);
    // Waits well beyond the end to show that the zoom is reported once.
    harness().stepSeconds(2.0);
    EXPECT_EQ(calls().joined(), "zoomed");
    EXPECT_TRUE(layer->startZoom(1.0f)) << "a new zoom after the first";
}

} // namespace
