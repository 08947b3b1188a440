/*
 * Checks how nine-slice frames are built from JSON elements: which part of the picture is cut out,
 * how large the frame becomes and where it stands. The tests parse an element, hand it to a create
 * function and read the result back through the frame's getters and layout fields; the last one
 * also draws the frame and reads its pixels. Sizing and placing rules are held in a table of cases
 * that share one parameterised body.
 */
#include "ui/Scale9SpriteEx.h"

#include "engine/render/Image.h"
#include "engine/base/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/NineSliceWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kRed(255, 0, 0, 255);

class Scale9SpriteExTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        // The default sizes below come from this picture: an element without "disp_w" or "disp_h"
        // gets 30 or 20 on that axis.
        putPicture("frame.png", 30, 20, kGreen);
    }
};

TEST_F(Scale9SpriteExTest, ImageOnlySlicesTheWholePictureAndKeepsItsSizeUnplaced)
{
    picojson::object element = ui_test::element(R"({"image": "frame.png"})");
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKey(element);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getSourceRect(), Rect(0, 0, 30, 20));
    // The centre slice reaches the right and bottom edges: 1-pixel left column and top row.
    EXPECT_EQ(frame->getCapInsets(), Rect(1, 1, 29, 19));
    EXPECT_EQ(frame->getContentSize(), Size(30, 20));
    EXPECT_EQ(frame->getPosition(), Vec2(0, 0));
    EXPECT_EQ(frame->layoutRect, Rect(0, 0, 30, 20));
    EXPECT_EQ(frame->layoutCenter, Vec2(0, 0));
    EXPECT_EQ(frame->layoutScale, Vec2(1, 1));
    EXPECT_FALSE(frame->scaleOnly);
    EXPECT_EQ(frame->getScaleX(), 1.0f);
    EXPECT_EQ(frame->getScaleY(), 1.0f);
}

TEST_F(Scale9SpriteExTest, SliceKeysCutTheSourceAndTheCentre)
{
    picojson::object element = ui_test::element(
        R"({"image": "frame.png", "tex_w": 20.9, "tex_h": 10, "inside_x": 4, "inside_y": 3, "inside_w": 12, "inside_h": 5.5})");
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKey(element);
    ASSERT_NE(frame, nullptr);
    // Fractions are cut, not rounded: "tex_w" 20.9 gives 20, and "inside_h" 5.5 gives 5 in the
    // next check.
    EXPECT_EQ(frame->getSourceRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(frame->getCapInsets(), Rect(4, 3, 12, 5));
    // The display defaults are the whole picture's, not the source rectangle's.
    EXPECT_EQ(frame->getContentSize(), Size(30, 20));
}

struct LayoutCase {
    const char* name;
    const char* element;
    // An axis above zero wins over the element's display size, and a zero axis falls back to it:
    // (300, 0) with "disp_h" 50 gives (300, 50).
    Size size;
    // True sizes the frame without placing it, so the position, layoutCenter and the origin of
    // layoutRect stay at zero.
    bool onlySize;
    // The "640x1136" correction counts under 0 and is ignored under 2; the cases with -1 carry no
    // correction.
    int variant;
    Size expectedSize;
    // For a placed frame this is its centre with y counted upwards, while expectedRect holds the
    // top-left corner with y counted downwards.
    Vec2 expectedPosition;
    Rect expectedRect;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class Scale9SpriteExLayoutTest : public Scale9SpriteExTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Scale9SpriteExLayoutTest, SizesByContentAndPlacesByTheLayoutRule)
{
    const LayoutCase& c = GetParam();
    // Must come before the frame is created, because the correction is applied while the element
    // is being read.
    setVariant(c.variant);
    picojson::object element = ui_test::element(c.element);
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKey(element, c.onlySize, c.size);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), c.expectedSize);
    EXPECT_EQ(frame->getPosition(), c.expectedPosition);
    EXPECT_EQ(frame->layoutRect, c.expectedRect);
    EXPECT_EQ(frame->layoutCenter, c.onlySize ? Vec2(0, 0) : c.expectedPosition);
    // Stretched by its content size, never by scaling.
    EXPECT_EQ(frame->getScaleX(), 1.0f);
    EXPECT_EQ(frame->getScaleY(), 1.0f);
    EXPECT_EQ(frame->layoutScale, Vec2(1, 1));
    EXPECT_FALSE(frame->scaleOnly);
}

// Halves are whole numbers and y is measured down from 960: (10, 20, 101, 51) gives x 10 + 50 = 60
// and y 960 - 20 - 25 = 915. An axis without its key is not placed: "disp_x" 7 alone gives x 7 +
// 15 = 22 and leaves y at 0. In the corrected case x is 10.7 + 0.6 = 11.3, cut to 11, while the
// width expects 100, so 100.9 loses its fraction before 0.5 is added. Its centre is 11 + 50 = 61
// and 960 - 44 - 20 = 896.
INSTANTIATE_TEST_SUITE_P(Cases, Scale9SpriteExLayoutTest, ::testing::Values(
    LayoutCase{"ExplicitSizeBeatsDisp", R"({"image": "frame.png", "disp_w": 200, "disp_h": 50})", Size(300, 100), true, -1,
               Size(300, 100), Vec2(0, 0), Rect(0, 0, 300, 100)},
    LayoutCase{"ExplicitSizePerAxis", R"({"image": "frame.png", "disp_w": 200, "disp_h": 50})", Size(300, 0), true, -1,
               Size(300, 50), Vec2(0, 0), Rect(0, 0, 300, 50)},
    LayoutCase{"PlacedWithIntegerHalves", R"({"image": "frame.png", "disp_x": 10, "disp_y": 20, "disp_w": 101, "disp_h": 51})",
               Size(0, 0), false, -1, Size(101, 51), Vec2(60, 915), Rect(10, 20, 101, 51)},
    LayoutCase{"SizedOnlyStaysAtTheOrigin", R"({"image": "frame.png", "disp_x": 10, "disp_y": 20, "disp_w": 101, "disp_h": 51})",
               Size(0, 0), true, -1, Size(101, 51), Vec2(0, 0), Rect(0, 0, 101, 51)},
    LayoutCase{"OnlyXPresent", R"({"image": "frame.png", "disp_x": 7})", Size(0, 0), false, -1,
               Size(30, 20), Vec2(22, 0), Rect(7, 0, 30, 20)},
    LayoutCase{"CorrectionSummedBeforeCutting",
               R"({"image": "frame.png", "disp_x": 10.7, "disp_y": 0, "disp_w": 100.9, "disp_h": 50,
                   "640x1136": {"rev_x": 0.6, "rev_y": 44, "rev_w": 0.5, "rev_h": -10}})",
               Size(0, 0), false, 0, Size(100, 40), Vec2(61, 896), Rect(11, 44, 100, 40)},
    LayoutCase{"OtherVariantsCorrectionIgnored",
               R"({"image": "frame.png", "disp_x": 0, "disp_y": 0, "640x1136": {"rev_x": 5, "rev_w": 10}})",
               Size(0, 0), false, 2, Size(30, 20), Vec2(15, 950), Rect(0, 0, 30, 20)}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST_F(Scale9SpriteExTest, TheScaleFormIsSizedButNotPlaced)
{
    picojson::object element = ui_test::element(R"({"image": "frame.png", "disp_x": 10, "disp_y": 20, "disp_w": 64})");
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKeyScale(element);
    ASSERT_NE(frame, nullptr);
    // The width is taken from "disp_w"; the height has no key and falls back to the picture's 20.
    EXPECT_EQ(frame->getContentSize(), Size(64, 20));
    EXPECT_EQ(frame->getPosition(), Vec2(0, 0));
}

TEST_F(Scale9SpriteExTest, WithoutImageThereIsNoFrameAndAMissingPictureGivesAnEmptyOne)
{
    picojson::object noImage = ui_test::element(R"({"disp_w": 10, "disp_h": 10})");
    EXPECT_EQ(Scale9SpriteEx::createFromSettingJsonKey(noImage), nullptr);

    picojson::object missing = ui_test::element(R"({"image": "absent.png", "disp_x": 10, "disp_y": 20, "disp_w": 50, "disp_h": 50})");
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKey(missing);
    // Unlike a missing key, a missing file still yields a frame, but its size and place stay zero
    // although the element asks for 50 by 50 at (10, 20).
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(0, 0));
    EXPECT_EQ(frame->getPosition(), Vec2(0, 0));
    EXPECT_EQ(frame->layoutRect, Rect(0, 0, 0, 0));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("absent.png"), nullptr);
}

TEST_F(Scale9SpriteExTest, FramesOfOneFileShareOneCachedTexture)
{
    picojson::object element = ui_test::element(R"({"image": "frame.png"})");
    auto* cache = engine::TextureCache::getInstance();
    // The cache may already hold other textures, so the test looks at the growth: two frames may
    // add only one entry.
    const size_t before = cache->getTextureCount();
    Scale9SpriteEx* first = Scale9SpriteEx::createFromSettingJsonKey(element);
    Scale9SpriteEx* second = Scale9SpriteEx::createFromSettingJsonKeyScale(element);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache->getTextureCount(), before + 1);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(cache->getTextureForKey("frame.png"), first->getTexture());
}

TEST_F(Scale9SpriteExTest, ANarrowSourceIsStretchedOverTheWholeWidth)
{
    // Left half green, right half red: "tex_w" 40 slices only the green half.
    putPainted("halves.png", 80, 10, [](int x, int) { return x < 40 ? kGreen : kRed; });
    // Without "disp_w" the frame takes the whole picture's width of 80, so the 40 source columns
    // have to cover twice their width.
    picojson::object element = ui_test::element(R"({"image": "halves.png", "tex_w": 40, "disp_x": 0, "disp_y": 0})");
    Scale9SpriteEx* frame = Scale9SpriteEx::createFromSettingJsonKey(element);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(80, 10));
    scene()->addChild(frame);
    const engine::Image image = shot();
    // "disp_y" 0 puts the 10-high frame against the top edge, so its middle lies 5 below the
    // visible height.
    const int row = static_cast<int>(visibleHeight()) - 5;
    for (int x = 0; x < 80; ++x) {
        EXPECT_EQ(ui_test::pixelAt(image, x, row), ui_test::rgba(kGreen)) << x;
    }
    // Column 80 is the first one past the frame; it has to be clear, or the frame would be wider
    // than its content size.
    EXPECT_EQ(ui_test::pixelAt(image, 80, row), ui_test::rgba(Color4B(0, 0, 0, 0)));
}

} // namespace
