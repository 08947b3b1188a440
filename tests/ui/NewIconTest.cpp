/*
 * Checks a badge built from a JSON element: its size, its place and its repeating pulse. Each test
 * builds its own badge, and the pulse test steps the harness clock to chosen moments and reads the
 * image's scale there.
 */
#include "ui/NewIcon.h"

#include "engine/base/Scene.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// "new.png" is 10 × 10, laid out at 20 × 30: a rest scale of (2, 3).
class NewIconTest : public ui_test::UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        putPicture("new.png", 10, 10);
        badgeElement = ui_test::element(R"({"image":"new.png","disp_x":300,"disp_y":400,"disp_w":20,"disp_h":30})");
    }

    picojson::object badgeElement;
};

TEST_F(NewIconTest, TheBadgeIsCentredWhereItIsPlaced)
{
    NewIcon* badge = NewIcon::create(badgeElement);
    ASSERT_NE(badge, nullptr);
    badge->setPosition(Vec2(120, 80));
    scene()->addChild(badge);
    // The picture's own centre (5, 5) must land on the position set above, not on the element's
    // 300, 400.
    EXPECT_EQ(badge->getContentSize(), Size(20, 30));
    // Sized by its layout but not placed by it.
    const Vec2 centre = badge->getImage()->convertToWorldSpace(Vec2(5, 5));
    EXPECT_FLOAT_EQ(centre.x, 120.0f);
    EXPECT_FLOAT_EQ(centre.y, 80.0f);
}

TEST_F(NewIconTest, ThePulseSwellsToATenthMoreOfTheLayoutScaleEvery2_4Seconds)
{
    NewIcon* badge = NewIcon::create(badgeElement);
    ASSERT_NE(badge, nullptr);
    scene()->addChild(badge);
    SpriteEx* image = badge->getImage();
    // The peak is 1.1 times the rest scale, 2 to 2.2 and 3 to 3.3, and returns every 2.4 seconds:
    // 2.2, 4.6, 7.0. Times must rise, because the loop steps only the difference.
    const struct {
        double at;
        float scaleX;
        float scaleY;
    } moments[] = {
        {1.9, 2.0f, 3.0f},  // resting
        {2.2, 2.2f, 3.3f},  // peak
        {2.4, 2.0f, 3.0f},  // back
        {4.6, 2.2f, 3.3f},  // the next peak, one cycle later
        {7.0, 2.2f, 3.3f},  // and the one after
    };
    double now = 0.0;
    for (const auto& m : moments) {
        harness().stepSeconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(image->getScaleX(), m.scaleX, 0.02f) << m.at;
        EXPECT_NEAR(image->getScaleY(), m.scaleY, 0.03f) << m.at;
    }
}

TEST_F(NewIconTest, AnElementWithoutAnImageGivesNoBadge)
{
    picojson::object bare = ui_test::element(R"({"disp_w":20})");
    EXPECT_EQ(NewIcon::create(bare), nullptr);
}

} // namespace
