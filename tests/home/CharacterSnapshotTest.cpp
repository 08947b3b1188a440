// Snapshots of the character display on a home background, kept under
// <build>/snapshots/: both poses, a blink, a line in its balloon and a zoom half way.
#include "home/CharacterLayer.h"

#include "engine/base/Scene.h"
#include "engine/text/Label.h"
#include "home/CharacterAnimeParts.h"
#include "home/CharacterPlayer.h"
#include "tests/home/CharacterWorld.h"
#include "tests/support/SnapshotFile.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color4B;
using test_support::pixelAt;

// The sample character's colours (scripts/sample_art/character.py).
const Color4B kSkin(255, 226, 206, 255);
const Color4B kEye(150, 70, 60, 255);
const Color4B kPaper(255, 253, 248, 255);

// The default slack suits a pixel compared with a known colour. The zoom test passes 8 to tell two
// shots apart, and 40 to show that the eye colour is clearly absent.
bool near(const Color4B& a, const Color4B& b, int tolerance = 12)
{
    return test_support::colourNear(a, b, tolerance);
}
using test_support::colourText;

// Points of the body picture (240 x 480, shown at twice its size from (80, 60)) on
// the screen, top-left origin.
struct BodyPoint {
    int x;
    // Counted down from the top of the screen, unlike the y of the engine's boxes, which runs up.
    int row;
};
// Turns a pixel of the body picture into a screen point for the unzoomed body: the left eye at
// (98, 122) gives 80 + 196 = 276 and 60 + 244 = 304. It doesn't hold during or after a zoom.
BodyPoint onScreen(int bodyX, int bodyY)
{
    return {80 + 2 * bodyX, 60 + 2 * bodyY};
}
const BodyPoint kLeftEye = onScreen(98, 122);
const BodyPoint kCheek = onScreen(120, 140);
// Shows skin in pose02 but not in pose01, which makes this point the one that tells the poses
// apart.
const BodyPoint kRaisedHand = onScreen(200, 150);

class CharacterSnapshotTest : public home_test::CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        SpriteEx* background = SpriteEx::create("bg_000.png");
        ASSERT_NE(background, nullptr);
        background->updateRect(engine::Rect(0.0f, 0.0f, 640.0f, 960.0f));
        // Drawn behind the layer by its order of -1, so a point without the body shows the
        // background and not an empty scene.
        scene()->addChild(background, -1);
        layer = makeLayer();
        ASSERT_NE(layer, nullptr);
    }
    Color4B at(const engine::Image& shot, BodyPoint point) const { return pixelAt(shot, point.x, point.row); }
    // Steps the scene until the given eye picture is visible, for at most 6 s. A failed wait ends
    // this helper but not the calling test, which then goes on to take its snapshot.
    void waitForEyeFrame(int frame)
    {
        CharacterLayer::EyeParts* eyes = layer->player->eyeParts.get();
        ASSERT_TRUE(harness().stepUntil([eyes, frame] { return eyes->getSprites().at(static_cast<std::size_t>(frame))->isVisible(); },
                                        6.0));
    }

    CharacterLayer* layer = nullptr;
};

TEST_F(CharacterSnapshotTest, BothPosesShowAFaceWithOpenEyes)
{
    const engine::Image first = test_support::keepSnapshot(scene(), "character_pose01");
    ASSERT_EQ(first.getWidth(), 640);
    EXPECT_TRUE(near(at(first, kLeftEye), kEye)) << colourText(at(first, kLeftEye));
    EXPECT_TRUE(near(at(first, kCheek), kSkin)) << colourText(at(first, kCheek));
    EXPECT_FALSE(near(at(first, kRaisedHand), kSkin)) << "the hand is down in pose01";

    ASSERT_TRUE(layer->change("pose02", "2"));
    // Gives the change of pose time to finish, so that the shot holds the new body alone.
    harness().stepSeconds(0.3);
    const engine::Image second = test_support::keepSnapshot(scene(), "character_pose02");
    EXPECT_TRUE(near(at(second, kRaisedHand), kSkin)) << colourText(at(second, kRaisedHand));
    EXPECT_TRUE(near(at(second, kCheek), kSkin)) << colourText(at(second, kCheek));
}

TEST_F(CharacterSnapshotTest, ABlinkShutsTheEyes)
{
    // Frame 2 is the shut eye: the point that has the eye colour in frame 0 shows skin here.
    waitForEyeFrame(2);
    const engine::Image shut = test_support::keepSnapshot(scene(), "character_blink");
    EXPECT_TRUE(near(at(shut, kLeftEye), kSkin)) << colourText(at(shut, kLeftEye));
    waitForEyeFrame(0);
    const engine::Image open = test_support::keepSnapshot(scene(), "character_blink_after");
    EXPECT_TRUE(near(at(open, kLeftEye), kEye)) << colourText(at(open, kLeftEye));
}

TEST_F(CharacterSnapshotTest, ALineStandsInItsBalloon)
{
    layer->startEvent("おはよう！今日もいい天気だね。", false);
    harness().stepSeconds(0.3);
    const engine::Image shot = test_support::keepSnapshot(scene(), "character_balloon");
    // Rectangle 0: (40, 555, 560, 180).
    EXPECT_TRUE(near(pixelAt(shot, 60, 645), kPaper)) << colourText(pixelAt(shot, 60, 645));
    // The box's y runs up and the rows run down, so its upper edge gives the first row: a box from
    // 225 to 405 is read as rows 555 to 734.
    const engine::Rect box = harness().screenBox(layer->getSerifLabel());
    int ink = 0;
    for (int row = static_cast<int>(960.0f - box.getMaxY()); row < static_cast<int>(960.0f - box.getMinY()); ++row) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const Color4B c = pixelAt(shot, x, row);
            // Counts dark pixels as ink. The balloon's paper adds up to 255 + 253 + 248 = 756, far
            // above the limit of 200, so an empty balloon gives no count.
            ink += c.r + c.g + c.b < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 300) << "the line's text is drawn";
}

TEST_F(CharacterSnapshotTest, HalfWayThroughAZoomTheBareBodyComesBackLarger)
{
    ASSERT_TRUE(layer->startZoom(1.2f));
    // Half of the zoom's 1.1 s, when the snapshot has faded out and the body is still hidden.
    harness().stepSeconds(0.55);
    const engine::Image gone = test_support::keepSnapshot(scene(), "character_zoom_hidden");
    // At 0.85 s the snapshot is about half opaque and mixed with the background. The checks
    // therefore ask whether colours differ, not whether they match exact values.
    harness().stepSeconds(0.3);
    const engine::Image mid = test_support::keepSnapshot(scene(), "character_zoom_mid");
    // At 2.4 times the picture, centred where the body stands (320, 540 from the top).
    const BodyPoint cheek{320, 540 + static_cast<int>((140 - 240) * 2.4)};
    // The picture's centre (120, 240) stays at (320, 540) while the scale grows from 2 to 2.4. For
    // the eye, -22 * 2.4 is cut to -52 and -118 * 2.4 to -283, which gives (268, 257).
    const BodyPoint eye{320 + static_cast<int>((98 - 120) * 2.4), 540 + static_cast<int>((122 - 240) * 2.4)};
    EXPECT_FALSE(near(at(mid, cheek), at(gone, cheek), 8)) << "the snapshot fades back in";
    EXPECT_FALSE(near(at(mid, eye), kEye, 40)) << "the snapshot shows the body without its eyes";
    // Uses the point for the old scale, in the shot where the snapshot is fully transparent.
    EXPECT_FALSE(near(at(gone, kCheek), kSkin)) << "nothing of the body shows half way";
}

} // namespace
