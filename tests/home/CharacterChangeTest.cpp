// Pose and face changes of the character display: at once for a face, a 0.25 s
// cross-fade for a pose, and a cross-fade that an event end or a zoom cuts short.
#include "home/CharacterLayer.h"

#include "home/CharacterAnimeParts.h"
#include "home/CharacterPlayer.h"
#include "tests/home/CharacterWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Looks straight at the layer's player and fade state as well as at its return values, since a
// change that returns false may still have altered the face.
class CharacterChangeTest : public home_test::CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        layer = makeLayer();
        ASSERT_NE(layer, nullptr);
    }
    std::string eyePicture() const { return pictureOf(layer->player->eyeParts->getSprites().at(0)); }
    std::string bodyPicture() const { return pictureOf(layer->player->baseSprite.get()); }
    // Collects the part sprites as pointers. Comparing two such lists tells whether sprites were
    // replaced, which equal pictures alone would not show.
    std::vector<SpriteEx*> images(CharacterLayer::Player* player) const
    {
        std::vector<SpriteEx*> list;
        player->getPartsSprites(&list);
        return list;
    }

    // One pose at full opacity, nothing fading.
    void expectSettled()
    {
        // These checks do not stop the test, so one run shows everything that is still unsettled.
        EXPECT_FALSE(layer->isFading);
        EXPECT_EQ(layer->getFadePlayer(), nullptr);
        EXPECT_EQ(bodyCount(layer), 1);
        for (SpriteEx* image : images(layer->player.get())) {
            EXPECT_EQ(image->getOpacity(), 255);
        }
    }

    CharacterLayer* layer = nullptr;
};

TEST_F(CharacterChangeTest, TheCurrentPoseAndFaceChangeNothing)
{
    const std::vector<SpriteEx*> before = images(layer->player.get());
    // The current pose and face are recognised before anything is rebuilt, which is why the same
    // sprite pointers are expected afterwards.
    EXPECT_FALSE(layer->change("pose01", "1"));
    EXPECT_EQ(images(layer->player.get()), before);
    EXPECT_FALSE(layer->isFading);
    EXPECT_EQ(bodyCount(layer), 1);
}

TEST_F(CharacterChangeTest, AnotherFaceOfThePoseRebuildsTheFramesAtOnce)
{
    // False although the face does change: the result tells whether a cross-fade has begun, not
    // whether anything was altered.
    EXPECT_FALSE(layer->change("pose01", "2"));
    EXPECT_EQ(layer->nowFace, "2");
    EXPECT_EQ(eyePicture(), "akari_pose01_02_eye_00.png");
    EXPECT_EQ(pictureOf(layer->player->mouthParts->getSprites().at(3)), "akari_pose01_02_mouth_03.png");
    EXPECT_FALSE(layer->isFading);
    EXPECT_EQ(layer->getFadePlayer(), nullptr);
    // The count would be higher if the frames of the old face had stayed on the body beside the
    // new ones.
    EXPECT_EQ(layer->player->baseSprite->getChildrenCount(), 7u) << "three eye and four mouth frames";
}

TEST_F(CharacterChangeTest, AnotherPoseCrossFadesOverAQuarterSecondAndReportsOnce)
{
    // Fetched before the change, because this sprite goes on as the body of the new pose while the
    // old picture moves to a separate outgoing copy.
    SpriteEx* body = layer->player->baseSprite.get();
    ASSERT_TRUE(layer->change("pose02", "3"));
    EXPECT_TRUE(layer->isFading);
    EXPECT_EQ(layer->nowPose, "pose02");
    EXPECT_EQ(bodyPicture(), "akari_pose02_base.png");
    EXPECT_EQ(eyePicture(), "akari_pose02_03_eye_00.png");
    CharacterLayer::Player* outgoing = layer->getFadePlayer();
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(pictureOf(outgoing->baseSprite.get()), "akari_pose01_base.png");
    EXPECT_EQ(pictureOf(outgoing->eyeParts->getSprites().at(0)), "akari_pose01_01_eye_00.png");
    EXPECT_EQ(bodyCount(layer), 2);
    // The outgoing copy stands above the new body.
    EXPECT_GT(outgoing->baseSprite->getOrderOfArrival(), body->getOrderOfArrival());

    // Half of the 0.25 s fade, where both poses should be near 127. The wide bounds from 60 to 200
    // leave room for frame rounding but rule out a pose that has not begun or has already
    // finished.
    harness().stepSeconds(0.125);
    for (SpriteEx* image : images(layer->player.get())) {
        EXPECT_GT(image->getOpacity(), 60);
        EXPECT_LT(image->getOpacity(), 200);
    }
    for (SpriteEx* image : images(outgoing)) {
        EXPECT_GT(image->getOpacity(), 60);
        EXPECT_LT(image->getOpacity(), 200);
    }
    // About 0.22 s have now passed, so the fade must still run, and the next line gives it up to
    // 0.1 s more to end.
    harness().stepSeconds(0.09);
    EXPECT_TRUE(layer->isFading) << "still fading at 0.22 s";
    EXPECT_TRUE(harness().stepUntil([this] { return !layer->isFading; }, 0.1));
    EXPECT_EQ(calls().joined(), "fade");
    expectSettled();
    // A further second shows that the end of the fade is not reported again.
    harness().stepSeconds(1.0);
    EXPECT_EQ(calls().joined(), "fade");
}

TEST_F(CharacterChangeTest, AMissingPoseOrFaceChangesNothing)
{
    const std::vector<SpriteEx*> before = images(layer->player.get());
    const struct {
        const char* pose;
        // The cases cover an unknown pose, an unknown face of another pose, an unknown face of the
        // current pose, and a pose name that would leave the image folder.
        const char* face;
    } cases[] = {{"pose09", "1"}, {"pose02", "9"}, {"pose01", "9"}, {"../pose02", "1"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(layer->change(c.pose, c.face)) << c.pose << " " << c.face;
        // Both ways of changing are tried on one layer without a reset, so a refused call that
        // left a trace would show in the checks below or in the next case.
        EXPECT_FALSE(layer->changePose(c.pose, c.face)) << c.pose << " " << c.face;
        EXPECT_EQ(layer->nowPose, "pose01");
        EXPECT_EQ(layer->nowFace, "1");
        EXPECT_EQ(bodyPicture(), "akari_pose01_base.png") << c.pose << " " << c.face;
        EXPECT_EQ(eyePicture(), "akari_pose01_01_eye_00.png");
        EXPECT_EQ(images(layer->player.get()), before);
        EXPECT_FALSE(layer->isFading);
    }
    EXPECT_EQ(bodyCount(layer), 1);
}

TEST_F(CharacterChangeTest, ChangePoseIsAtOnceWithoutFade)
{
    // True here means that the pose was changed, although no fade starts; change() returns true
    // for the fade.
    EXPECT_TRUE(layer->changePose("pose03", "2"));
    EXPECT_EQ(bodyPicture(), "akari_pose03_base.png");
    EXPECT_EQ(eyePicture(), "akari_pose03_02_eye_00.png");
    EXPECT_FALSE(layer->isFading);
    EXPECT_EQ(bodyCount(layer), 1);
}

TEST_F(CharacterChangeTest, EndingTheEventMidFadeDropsTheOutgoingPoseUnreported)
{
    ASSERT_TRUE(layer->change("pose02", "1"));
    harness().stepSeconds(0.1);
    // Comes 0.1 s into the fade of 0.25 s, so the outgoing copy is removed while it is still
    // partly visible.
    EXPECT_TRUE(layer->endEvent(true, true));
    EXPECT_FALSE(layer->isFading);
    EXPECT_EQ(layer->getFadePlayer(), nullptr);
    EXPECT_EQ(bodyCount(layer), 1);
    harness().stepSeconds(0.5);
    // The fade was dropped and not completed, so its callback stays silent even after the time at
    // which it would have ended.
    EXPECT_EQ(calls().joined(), "");
    for (SpriteEx* image : images(layer->player.get())) {
        EXPECT_EQ(image->getOpacity(), 255) << "the new pose fades in to the end";
    }
}

TEST_F(CharacterChangeTest, AZoomMidFadeFinishesTheFadeFirst)
{
    ASSERT_TRUE(layer->change("pose02", "1"));
    harness().stepSeconds(0.1);
    // The zoom completes the fade inside this call. No frame is stepped before the next checks, so
    // the report and the full opacity are already there on return.
    ASSERT_TRUE(layer->startZoom(1.2f));
    EXPECT_EQ(calls().joined(), "fade");
    expectSettled();
    harness().stepSeconds(1.2);
    EXPECT_EQ(calls().joined(), "fade zoomed");
    // A fade flag left set by the shortened fade would show up here as a refused change.
    EXPECT_TRUE(layer->change("pose01", "1")) << "the display can fade again";
    harness().stepSeconds(0.3);
    EXPECT_EQ(calls().joined(), "fade zoomed fade");
}

} // namespace
