/*
 * Checks how SpriteEx turns JSON elements, rectangles, raw bytes and render targets into a scaled
 * and placed node. Layout coordinates run down from the top of the visible area while node
 * positions run up from its bottom, so an expected y is the visible height minus the distance to
 * the picture's middle. The first fixture repeats the layout rule at three heights; the second
 * covers textures, caching, re-layout, hit testing and cloning. Pictures are written during SetUp
 * because elements refer to them by name. The layout record is checked apart from the live
 * position and scale, since actions and texture swaps can separate them.
 */
#include "ui/SpriteEx.h"

#include "core/Cipher.h"
#include "data/DataManager.h"
#include "engine/actions/ActionTransform.h"
#include "engine/render/RenderTexture.h"
#include "engine/base/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using ui_test::element;

// The layout rule at the visible heights of the screen variants; "wide.png" is 200 × 50.
class SpriteExLayoutTest : public ui_test::UiWorldAtHeight {
protected:
    void SetUp() override
    {
        UiWorldAtHeight::SetUp();
        // The size is the divisor behind the expected scales, so a width of 101 gives 101 / 200 =
        // 0.505. It is also what the rows of kPlacedCases fall back on when they leave out disp_w
        // or disp_h.
        putPicture("wide.png", 200, 50);
        DataManager::_displayMode = 0; // corrections under "640x1136" apply
    }
};

// One element to lay out and the numbers expected from it. The scale is not listed, because the
// test derives it from rect and the size of the picture.
struct PlacedCase {
    const char* name;
    const char* json;
    Size requested;
    Rect rect;        // expected layoutRect
    // The left edge plus half the width, with the half cut to a whole number, so it does not
    // depend on the screen height.
    float centreX;    // expected layoutCenter x
    // Counted down from the top edge, with the half height cut: the row with the vertical
    // correction gives 110 + 53 / 2 = 110 + 26 = 136.
    float downToMid;  // expected y + h / 2, so that centre y = V - downToMid
};

// Values are cut toward zero, never rounded, and the order of cutting shows in the results. disp_w
// is cut before rev_w is added: 100.9 becomes 100, and 100.5 becomes 100 again, where cutting just
// the sum 101.4 would give 101. disp_x goes into the sum uncut: 10.7 + 0.6 = 11.3 gives 11, where
// cutting both terms first would give 10. A width of 7 - 10 = -3 halves to -1, so the centre is 10
// - 1 = 9 and not the 8 that rounding down would give.
const PlacedCase kPlacedCases[] = {
    {"odd width centres on a whole pixel", R"({"image":"wide.png","disp_x":20,"disp_y":100,"disp_w":101})", Size::ZERO,
     Rect(20, 100, 101, 50), 70, 125},
    {"top edge", R"({"image":"wide.png","disp_x":0,"disp_y":0})", Size::ZERO, Rect(0, 0, 200, 50), 100, 25},
    {"requested width wins over disp_w, disp_h stays",
     R"({"image":"wide.png","disp_x":0,"disp_y":0,"disp_w":101,"disp_h":40})", Size(120, 0), Rect(0, 0, 120, 40),
     60, 20},
    {"fractional width is cut", R"({"image":"wide.png","disp_x":0,"disp_y":0,"disp_w":100.9})", Size::ZERO,
     Rect(0, 0, 100, 50), 50, 25},
    {"width cut before the correction is added",
     R"({"image":"wide.png","disp_x":0,"disp_y":0,"disp_w":100.9,"640x1136":{"rev_w":0.5}})", Size::ZERO,
     Rect(0, 0, 100, 50), 50, 25},
    {"the corrected sum is cut, not the terms",
     R"({"image":"wide.png","disp_x":10.7,"disp_y":0,"640x1136":{"rev_x":0.6}})", Size::ZERO, Rect(11, 0, 200, 50),
     111, 25},
    {"vertical correction", R"({"image":"wide.png","disp_x":0,"disp_y":100,"disp_h":50,"640x1136":{"rev_y":10.5,"rev_h":3.7}})",
     Size::ZERO, Rect(0, 110, 200, 53), 100, 136},
    {"other variants do not count", R"({"image":"wide.png","disp_x":5,"disp_y":5,"640x960":{"rev_x":50,"rev_w":50}})",
     Size::ZERO, Rect(5, 5, 200, 50), 105, 30},
    {"halving a negative width goes toward zero",
     R"({"image":"wide.png","disp_x":10,"disp_y":0,"disp_w":7,"640x1136":{"rev_w":-10}})", Size::ZERO,
     Rect(10, 0, -3, 50), 9, 25},
};

TEST_P(SpriteExLayoutTest, PlacedFormSizesAndPlacesInWholePixels)
{
    const float v = visibleHeight();
    // The expected centres are computed from v, so a world that ignored the parameter would still
    // pass below; this stops the test in that case.
    ASSERT_EQ(v, static_cast<float>(GetParam()));
    for (const PlacedCase& c : kPlacedCases) {
        SCOPED_TRACE(c.name);
        picojson::object e = element(c.json);
        SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e, c.requested);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->layoutRect, c.rect);
        // The scale comes from the cut size and not from the raw disp_w: 100.9 gives 100 / 200 =
        // 0.5. A negative width passes through as a negative scale.
        EXPECT_FLOAT_EQ(sprite->layoutScale.x, c.rect.size.width / 200.0f);
        EXPECT_FLOAT_EQ(sprite->layoutScale.y, c.rect.size.height / 50.0f);
        EXPECT_EQ(sprite->getScaleX(), sprite->layoutScale.x);
        EXPECT_EQ(sprite->getScaleY(), sprite->layoutScale.y);
        EXPECT_EQ(sprite->layoutCenter, Vec2(c.centreX, v - c.downToMid));
        EXPECT_EQ(sprite->getPosition(), sprite->layoutCenter);
        EXPECT_FALSE(sprite->scaleOnly);
    }
}

// Repeats two results as literal numbers, so that an error shared by the formula above and the
// layout code would still show. The middles lie 100 + 25 = 125 and 0 + 25 = 25 below the top,
// which at 1136 gives 1011 and 1111.
TEST_P(SpriteExLayoutTest, TheWorkedExampleAndTheTopEdgeAtEachHeight)
{
    picojson::object example = element(R"({"image":"wide.png","disp_x":20,"disp_y":100,"disp_w":101})");
    picojson::object top = element(R"({"image":"wide.png","disp_y":0})");
    SpriteEx* a = SpriteEx::createFromSettingJsonKey(example);
    SpriteEx* b = SpriteEx::createFromSettingJsonKey(top);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const float expectedA = GetParam() == 1136 ? 1011.0f : GetParam() == 960 ? 835.0f : 1261.0f;
    const float expectedB = GetParam() == 1136 ? 1111.0f : GetParam() == 960 ? 935.0f : 1361.0f;
    EXPECT_EQ(a->getPosition(), Vec2(70, expectedA));
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.505f);
    EXPECT_EQ(b->getPosition(), Vec2(0, expectedB)) << "no disp_x: x stays 0";
}

// The sized-only form stores size and scale but leaves the node at the origin until
// updatePosition() supplies a corner. From then on it has to agree with the form that reads disp_x
// and disp_y itself.
TEST_P(SpriteExLayoutTest, SizedOnlyThenUpdatePositionMatchesThePlacedForm)
{
    picojson::object placedElement = element(R"({"image":"wide.png","disp_x":33,"disp_y":71,"disp_w":75,"disp_h":31})");
    picojson::object sizedElement = element(R"({"image":"wide.png","disp_w":75,"disp_h":31})");
    SpriteEx* placed = SpriteEx::createFromSettingJsonKey(placedElement);
    SpriteEx* sized = SpriteEx::createFromSettingJsonKeyScale(sizedElement);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(sized, nullptr);
    EXPECT_TRUE(sized->scaleOnly);
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0));
    EXPECT_EQ(sized->layoutCenter, Vec2(0, 0));

    // The fractions are there to be cut: (33.9, 71.2) becomes (33, 71), the corner of the placed
    // element. The centre is then x = 33 + 37 = 70, and y lies 71 + 15 = 86 below the top.
    EXPECT_TRUE(sized->updatePosition(Vec2(33.9f, 71.2f)));
    EXPECT_EQ(sized->getPosition(), placed->getPosition());
    EXPECT_EQ(sized->layoutRect, placed->layoutRect);
    EXPECT_EQ(sized->layoutCenter, placed->layoutCenter);
    EXPECT_TRUE(sized->scaleOnly) << "placing by hand keeps the sized-only mark";
}

TEST_P(SpriteExLayoutTest, LayoutRectanglesPlaceWithoutCuttingTheCorner)
{
    engine::Texture2D* texture = SpriteEx::loadTextureFromPlatformFile("wide.png");
    ASSERT_NE(texture, nullptr);
    SpriteEx* sprite = SpriteEx::createFromTexture(texture, Rect(10.5f, 20.25f, 41.9f, 30.0f), false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->layoutRect, Rect(10.5f, 20.25f, 41, 30));
    EXPECT_EQ(sprite->layoutCenter, Vec2(10.5f + 20, visibleHeight() - (20.25f + 15)));
    EXPECT_EQ(sprite->getPosition(), sprite->layoutCenter);

    // Updating by a rectangle truncates the corner and the size.
    EXPECT_TRUE(sprite->updateRect(Rect(20.7f, 100.2f, 200.9f, 80.1f)));
    EXPECT_EQ(sprite->layoutRect, Rect(20, 100, 200, 80));
    // The corner (20, 100) plus the halves of 200 and 80 gives 120 across and 140 down.
    EXPECT_EQ(sprite->getPosition(), Vec2(120, visibleHeight() - 140));
}

// A height added here also needs its own branch in the worked example, whose last branch stands
// for 1386.
INSTANTIATE_TEST_SUITE_P(VisibleHeights, SpriteExLayoutTest, ::testing::Values(960, 1136, 1386));

class SpriteExTest : public ui_test::UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        putPicture("wide.png", 200, 50);
        putPicture("big.png", 400, 100);
    }
};

// With neither disp_x nor disp_y the node stays at the origin instead of being placed from the
// top, although a lone disp_y does place it. The element still counts as the placed form, so
// scaleOnly stays false.
TEST_F(SpriteExTest, AnElementWithTheImageOnlyTakesThePicturesSize)
{
    picojson::object e = element(R"({"image":"wide.png"})");
    SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->layoutRect, Rect(0, 0, 200, 50));
    EXPECT_EQ(sprite->layoutScale, Vec2(1, 1));
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(sprite->layoutCenter, Vec2(0, 0));
    EXPECT_FALSE(sprite->scaleOnly);
}

// Callers have to tell two failures apart. An element without an image gives a null pointer, while
// an image that cannot be loaded gives a real node with no texture, a zero layout and a scale of
// 1, whatever disp_x, disp_y and disp_w ask for.
TEST_F(SpriteExTest, NoImageGivesNoNodeAndAnUnreadablePictureAnEmptyOne)
{
    picojson::object none = element(R"({"disp_x":20,"disp_w":10})");
    EXPECT_EQ(SpriteEx::createFromSettingJsonKey(none), nullptr);
    EXPECT_EQ(SpriteEx::createFromSettingJsonKeyScale(none), nullptr);

    putFile("image/broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        picojson::object e = element(std::string(R"({"disp_x":20,"disp_y":30,"disp_w":10,"image":")") + name + "\"}");
        SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
        EXPECT_EQ(sprite->layoutRect, Rect(0, 0, 0, 0));
        EXPECT_EQ(sprite->layoutScale, Vec2(1, 1));
        EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
        // A failed load must leave no cache entry. Creating directly from the name also gives null
        // here, unlike the element form above.
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(name), nullptr);
        EXPECT_EQ(SpriteEx::create(std::string(name)), nullptr);
        EXPECT_FALSE(sprite->changeTextureFromFile(name));
    }
    EXPECT_EQ(SpriteEx::loadTextureFromBytes(nullptr, 10, "key"), nullptr);
    const unsigned char junk[] = {1, 2, 3};
    EXPECT_EQ(SpriteEx::createFromBytes(junk, 3, Rect(0, 0, 5, 5), false, "junk"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("junk"), nullptr);
}

TEST_F(SpriteExTest, PicturesComeThroughTheLookupAndAreDecodedOnce)
{
    // Only the scrambled variant exists: the plain file reader could not find it.
    const std::vector<unsigned char> png = ui_test::solidPng(8, 4, engine::Color4B(0, 0, 255, 255));
    long scrambledSize = 0;
    // The returned buffer belongs to the caller, who copies it into the file's bytes and then
    // releases it with std::free.
    unsigned char* scrambled = Cipher::encryption(png.data(), static_cast<long>(png.size()), &scrambledSize);
    ASSERT_NE(scrambled, nullptr);
    putFile("image/secret.bin",
            std::vector<unsigned char>(scrambled, scrambled + scrambledSize));
    std::free(scrambled);

    picojson::object e = element(R"({"image":"secret.png"})");
    SpriteEx* first = SpriteEx::createFromSettingJsonKey(e);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->layoutRect.size, Size(8, 4));
    // The cache key is the name the element asked for, not the name of the .bin file that supplied
    // the data.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("secret.png"), first->getTexture());

    // The cache answers once the file is gone.
    std::filesystem::remove(root + "image/secret.bin");
    SpriteEx* second = SpriteEx::createFromSettingJsonKey(e);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
}

// An element without disp_x is read in two ways. Re-reading it on an existing node puts the centre
// at x = 0, so half the picture lies off the left edge; createFromSprite() puts the left edge at
// 0, which makes the centre 50 / 2 = 25. The layoutRect is the same in both cases, so the record
// alone does not show which rule was used.
TEST_F(SpriteExTest, ReReadingAnElementWithoutDispXMovesToTheLeftEdgeWhileCreateFromSpriteKeepsTheNodeInside)
{
    picojson::object placed = element(R"({"image":"wide.png","disp_x":300,"disp_y":100})");
    picojson::object noX = element(R"({"image":"big.png","disp_y":100,"disp_w":50,"disp_h":20})");
    SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(placed);
    ASSERT_NE(sprite, nullptr);
    // The left edge at 300 plus half of 200, which makes the later move to 0 visible.
    ASSERT_EQ(sprite->getPositionX(), 400.0f);

    ASSERT_TRUE(sprite->changeTextureFromSettingJsonKey(noX));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 400, 100));
    EXPECT_EQ(sprite->layoutRect, Rect(0, 100, 50, 20));
    EXPECT_EQ(sprite->getPosition(), Vec2(0, visibleHeight() - 110)) << "the centre sits on the left edge";
    // The divisor is the new picture: 50 / 400 = 0.125 and 20 / 100 = 0.2.
    EXPECT_EQ(sprite->layoutScale, Vec2(0.125f, 0.2f));
    EXPECT_FALSE(sprite->scaleOnly);

    // The sized-only form ignores the element's disp_x and disp_y and moves the node back to the
    // origin, so a caller has to place it again afterwards.
    ASSERT_TRUE(sprite->changeTextureFromSettingJsonKeyScale(placed));
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(sprite->layoutRect, Rect(0, 0, 200, 50));
    EXPECT_TRUE(sprite->scaleOnly);

    picojson::object noImage = element(R"({"disp_x":1})");
    // The failed read leaves the layout of the previous step in place.
    EXPECT_FALSE(sprite->changeTextureFromSettingJsonKey(noImage));
    EXPECT_EQ(sprite->layoutRect, Rect(0, 0, 200, 50));

    SpriteEx* source = SpriteEx::create(std::string("big.png"));
    ASSERT_NE(source, nullptr);
    SpriteEx* onSprite = SpriteEx::createFromSprite(source, noX, false);
    ASSERT_NE(onSprite, nullptr);
    EXPECT_EQ(onSprite->getTexture(), source->getTexture());
    EXPECT_EQ(onSprite->layoutRect, Rect(0, 100, 50, 20));
    EXPECT_EQ(onSprite->getPosition(), Vec2(25, visibleHeight() - 110)) << "the left edge sits on the screen edge";
}

// changeTextureFromFile() swaps the picture and keeps the scale. The first layout sets 100 / 200 =
// 0.5, and the 400 × 100 picture at 0.5 shows as 200 × 50. To keep the shown size, a caller has to
// lay the sprite out again.
TEST_F(SpriteExTest, ATextureTwiceAsLargeDoublesTheShownSize)
{
    picojson::object e = element(R"({"image":"wide.png","disp_x":0,"disp_y":0,"disp_w":100,"disp_h":25})");
    SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e);
    ASSERT_NE(sprite, nullptr);
    const Vec2 position = sprite->getPosition();
    EXPECT_EQ(sprite->getBoundingBox().size, Size(100, 25));
    ASSERT_TRUE(sprite->changeTextureFromFile("big.png"));
    EXPECT_EQ(sprite->getBoundingBox().size, Size(200, 50));
    EXPECT_EQ(sprite->getPosition(), position);
    EXPECT_EQ(sprite->layoutRect.size, Size(100, 25)) << "the layout record stays";
}

// Hits are tested against the 100 × 40 layout size around the current position. At scale 2 the
// picture covers 400 × 100, yet a point 51 to the right of the centre misses, because the half
// width is 50 and the edge itself still counts.
TEST_F(SpriteExTest, ContainsPointUsesTheLayoutSizeNotTheShownOne)
{
    picojson::object e = element(R"({"image":"wide.png","disp_x":100,"disp_y":100,"disp_w":100,"disp_h":40})");
    SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e);
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    sprite->runAction(engine::ScaleTo::create(0.1f, 2.0f));
    // Twice the action's 0.1 seconds, so the scaling has surely ended.
    harness().stepSeconds(0.2);
    ASSERT_EQ(sprite->getScaleX(), 2.0f);

    const Vec2 c = sprite->getPosition();
    EXPECT_TRUE(sprite->containsPoint(c));
    EXPECT_TRUE(sprite->containsPoint(c + Vec2(50, 20))) << "edges count";
    EXPECT_TRUE(sprite->containsPoint(c - Vec2(50, 20)));
    EXPECT_FALSE(sprite->containsPoint(c + Vec2(51, 0))) << "inside the scaled picture, outside the layout";
    EXPECT_FALSE(sprite->containsPoint(c - Vec2(0, 21)));
}

// The flag after the rectangle selects sized-only, which drops the corner: (5, 6, 40, 30) is
// recorded as (0, 0, 40, 30), with scales 40 / 20 = 2 and 30 / 10 = 3.
TEST_F(SpriteExTest, BytesTexturesCloneAndFit)
{
    const std::vector<unsigned char> png = ui_test::solidPng(20, 10, engine::Color4B(0, 255, 0, 255));
    const long length = static_cast<long>(png.size());
    SpriteEx* sprite = SpriteEx::createFromBytes(png.data(), length, Rect(5, 6, 40, 30), true, "green");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->scaleOnly);
    EXPECT_EQ(sprite->layoutRect, Rect(0, 0, 40, 30));
    EXPECT_EQ(sprite->layoutScale, Vec2(2, 3));
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("green"), nullptr);

    ASSERT_TRUE(sprite->changeTextureFromBytes(png.data(), length, Rect(10, 20, 10.9f, 5), false, "green"));
    EXPECT_EQ(sprite->layoutRect, Rect(10, 20, 10, 5));
    // The width 10.9 is cut to 10 and the half of height 5 to 2, which gives 10 + 5 = 15 across
    // and 20 + 2 = 22 down.
    EXPECT_EQ(sprite->layoutCenter, Vec2(15, visibleHeight() - 22));
    EXPECT_EQ(sprite->getPosition(), sprite->layoutCenter);
    EXPECT_FALSE(sprite->scaleOnly);
    EXPECT_FALSE(sprite->changeTextureFromBytes(nullptr, length, Rect(0, 0, 1, 1), true, "other"));
    EXPECT_EQ(sprite->layoutRect, Rect(10, 20, 10, 5)) << "a failed swap changes nothing";

    SpriteEx* copy = sprite->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), sprite->getTexture());
    EXPECT_EQ(copy->getPosition(), sprite->getPosition());
    EXPECT_EQ(copy->layoutRect, sprite->layoutRect);
    EXPECT_EQ(copy->layoutCenter, sprite->layoutCenter);
    EXPECT_EQ(copy->layoutScale, sprite->layoutScale);

    // fitScale() divides by the picture's size and not by the layout size: 60 / 20 = 3 and 5 / 10
    // = 0.5. It updates layoutScale and the node but not layoutRect, so containsPoint() would go
    // on using 10 × 5.
    copy->fitScale(60, 5);
    EXPECT_EQ(copy->layoutScale, Vec2(3, 0.5f));
    EXPECT_EQ(copy->getScaleX(), 3.0f);
    EXPECT_EQ(copy->layoutRect.size, Size(10, 5)) << "fitting leaves the layout size";
}

// Both ways of making a sprite from a render texture have to set the vertical flip, or the
// rendered image would show upside down. The sized form scales 30 × 20 to 60 × 10, hence 2 and
// 0.5.
TEST_F(SpriteExTest, RenderTextureImagesStandUpright)
{
    engine::RenderTexture* target = engine::RenderTexture::create(30, 20);
    ASSERT_NE(target, nullptr);
    SpriteEx* sized = SpriteEx::createFromRenderTexture(target, Size(60, 10));
    ASSERT_NE(sized, nullptr);
    EXPECT_TRUE(sized->isFlippedY());
    EXPECT_TRUE(sized->scaleOnly);
    EXPECT_EQ(sized->layoutScale, Vec2(2, 0.5f));

    // No image key is needed here, since the picture is the render target. The missing disp_w and
    // disp_h fall back on its 30 × 20.
    picojson::object e = element(R"({"disp_x":10,"disp_y":10})");
    SpriteEx* placed = SpriteEx::createFromRenderTexture(target, e, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->isFlippedY());
    EXPECT_EQ(placed->layoutRect, Rect(10, 10, 30, 20));
    EXPECT_EQ(SpriteEx::createFromRenderTexture(nullptr, Size(1, 1)), nullptr);
    EXPECT_EQ(SpriteEx::createFromSprite(nullptr, Size(1, 1)), nullptr);
}

} // namespace
