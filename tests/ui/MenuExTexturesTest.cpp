/*
 * Checks how a finished button changes its pictures from a file, from bytes in memory or from a
 * JSON element, and what has to survive the change. The file form puts one picture on all three
 * images and keeps their scales, so the drawn size follows the picture. The other two choose a
 * picture for each image, with fallbacks, and adapt the scales so that the drawn size stays.
 * Textures are compared with the entries of the shared TextureCache, and expectLayoutKept holds
 * the layout that must come out unchanged.
 */
#include "ui/MenuEx.h"

#include "engine/base/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/NineSliceWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

// Gives null when nothing is stored under the key, which is also how a test shows that undecodable
// bytes left no entry.
engine::Texture2D* cached(const std::string& key)
{
    return engine::TextureCache::getInstance()->getTextureForKey(key);
}

// A placed 100 × 50 button over "btn.png" (100 × 50); the swaps bring other pictures.
class MenuExTexturesTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        putPicture("btn.png", 100, 50, Color4B(255, 0, 0, 255));
        putPicture("btn_tap.png", 100, 50, Color4B(0, 0, 255, 255));
        // Twice as large as btn.png on each side, so that keeping the scale and keeping the drawn
        // size give different numbers: 200 by 100 against 100 by 50.
        putPicture("big.png", 200, 100, Color4B(0, 255, 0, 255));
        putPicture("big_tap.png", 200, 100, Color4B(0, 255, 255, 255));
    }
    MenuEx* button(const std::string& json)
    {
        picojson::object e = ui_test::element(json);
        MenuEx* made = MenuEx::createFromSettingJsonKey(e, Color3B::GRAY, nullptr);
        // This records a failure but still returns, so callers have to stop on null themselves
        // before they use the button.
        EXPECT_NE(made, nullptr);
        return made;
    }
    // It names no tapped or disabled picture, so both of those states start out as btn.png tinted
    // grey.
    MenuEx* plain()
    {
        return button(R"({"button": {"image": "btn.png"}, "disp_x": 20, "disp_y": 30, "disp_w": 100, "disp_h": 50})");
    }
    // The layoutRect cannot stand in for this: after a swap from a file it still says 110 by 55
    // for a pressed image that is drawn at 220 by 110.
    static Size shown(const SpriteEx* image)
    {
        const Size& content = image->getContentSize();
        return {content.width * image->getScaleX(), content.height * image->getScaleY()};
    }
    // What must stay through any swap.
    static void expectLayoutKept(const MenuEx* b)
    {
        EXPECT_EQ(b->getContentSize(), Size(100, 50));
        // From the element in plain(): x = 20 + 50 = 70 and y = 960 - (30 + 25) = 905.
        EXPECT_EQ(b->getPosition(), Vec2(70, 905));
        EXPECT_EQ(b->getImage(1)->layoutRect.size, Size(110, 55));
        EXPECT_EQ(b->getImage(1)->getPosition(), Vec2(-5, -2.5f));
        EXPECT_EQ(b->getImage(2)->getPosition(), Vec2(0, 0));
    }

    std::vector<unsigned char> big = ui_test::solidPng(200, 100, Color4B(0, 255, 0, 255));
    std::vector<unsigned char> bigTap = ui_test::solidPng(200, 100, Color4B(0, 255, 255, 255));
    // The odd size of 40 by 20 forces the disabled image to get a scale of its own, 2.5, to fill
    // 100 by 50.
    std::vector<unsigned char> bigOff = ui_test::solidPng(40, 20, Color4B(9, 9, 9, 255));
};

TEST_F(MenuExTexturesTest, FromFileKeepsScaleOffsetAndTintSoTheSizeFollowsThePicture)
{
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    // The scales 1 and 1.1 were right for a picture of 100 by 50. Left as they are, they draw the
    // new one at 200 by 100 and 220 by 110, while the button's content size and the pressed offset
    // still belong to the old picture.
    EXPECT_TRUE(b->changeTextureFromFile("big.png"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->getImage(i)->getTexture(), cached("big.png")) << i;
    }
    EXPECT_EQ(shown(b->getImage(0)), Size(200, 100));
    EXPECT_EQ(shown(b->getImage(1)), Size(220, 110)) << "the scale of 1.1 stays";
    EXPECT_EQ(b->getImage(1)->getColor(), Color3B::GRAY) << "the pressed image keeps its tint";
    EXPECT_EQ(b->getImage(2)->getColor(), Color3B::GRAY);
    EXPECT_EQ(b->getImage(0)->getColor(), Color3B::WHITE);
    expectLayoutKept(b);

    // The button's own tapped picture is replaced as well, so afterwards the pressed image differs
    // from the normal one only in size, with no tint to set it apart.
    MenuEx* own = button(R"({"button": {"image": "btn.png"}, "button_tapped": {"image": "btn_tap.png"}, "disp_w": 100, "disp_h": 50})");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->changeTextureFromFile("big.png"));
    EXPECT_EQ(own->getImage(1)->getColor(), Color3B::WHITE) << "an untinted pressed image stays untinted";
}

TEST_F(MenuExTexturesTest, FromFileFailsWithoutThePictureAndATextButtonHasNothingToSwap)
{
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    engine::Texture2D* before = b->getImage(0)->getTexture();
    // A file that cannot be loaded is reported as false, and the images keep what they showed.
    EXPECT_FALSE(b->changeTextureFromFile("absent.png"));
    EXPECT_EQ(b->getImage(0)->getTexture(), before);
    EXPECT_EQ(b->getImage(1)->getTexture(), before);

    MenuEx* text = MenuEx::createTextMenu("はい", "TT_Greco-B.ttf", 24, Color3B::RED, nullptr);
    ASSERT_NE(text, nullptr);
    // With no sprites to change both calls still report success, so true does not prove that a
    // picture was swapped.
    EXPECT_TRUE(text->changeTextureFromFile("big.png"));
    EXPECT_TRUE(text->changeTextureFromBytes(big.data(), static_cast<int>(big.size()), "k", nullptr, 0, nullptr, nullptr, 0,
                                             nullptr, Color3B::GRAY));
    EXPECT_EQ(text->getImage(0), nullptr);
}

TEST_F(MenuExTexturesTest, SwappingBackAndForthDecodesEachFileOnce)
{
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    // Counted once the button exists, so btn.png is already in the cache. The six swaps below may
    // add big.png and nothing else.
    const size_t before = engine::TextureCache::getInstance()->getTextureCount();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(b->changeTextureFromFile("big.png"));
        EXPECT_TRUE(b->changeTextureFromFile("btn.png"));
    }
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), before + 1);
}

// One combination of optional pictures. The pressed image falls back to the normal picture; the
// disabled one falls back to the tapped picture first and then to the normal one. The tint is used
// only where the normal picture stands in, so a disabled image showing the tapped picture stays
// white.
struct BytesCase {
    const char* name;
    bool tapped;
    bool disabled;
    // Cache keys the pressed and disabled images end on, and whether they are tinted.
    const char* pressedKey;
    bool pressedTinted;
    const char* disabledKey;
    bool disabledTinted;
};

// GoogleTest finds this function through the argument's namespace, so it must stay beside
// BytesCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BytesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adding the parameter interface to the existing fixture lets the cases run on the same pictures
// and helpers as the plain tests.
class MenuExBytesTest : public MenuExTexturesTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(MenuExBytesTest, EachImageTakesItsPictureAndKeepsItsDisplaySize)
{
    const BytesCase& c = GetParam();
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    // A pressed image that was drawn in its own colour: the swap decides its colour.
    b->getImage(0)->setColor(Color3B::BLUE);
    // A picture that is left out has null bytes and a null key but still a nonzero length, so the
    // length alone must not make it count as given.
    EXPECT_TRUE(b->changeTextureFromBytes(
        big.data(), static_cast<int>(big.size()), "n", c.tapped ? bigTap.data() : nullptr, static_cast<int>(bigTap.size()),
        c.tapped ? "t" : nullptr, c.disabled ? bigOff.data() : nullptr, static_cast<int>(bigOff.size()),
        c.disabled ? "d" : nullptr, Color3B::RED));
    EXPECT_EQ(b->getImage(0)->getTexture(), cached("n"));
    EXPECT_EQ(b->getImage(0)->getColor(), Color3B::BLUE) << "the normal image's colour is not touched";
    EXPECT_EQ(b->getImage(1)->getTexture(), cached(c.pressedKey));
    EXPECT_EQ(b->getImage(1)->getColor(), c.pressedTinted ? Color3B::RED : Color3B::WHITE);
    EXPECT_EQ(b->getImage(2)->getTexture(), cached(c.disabledKey));
    EXPECT_EQ(b->getImage(2)->getColor(), c.disabledTinted ? Color3B::RED : Color3B::WHITE);
    // Each image needs its scale worked out from its new picture: the 200 wide one is drawn at 0.5
    // for 100 and at 0.55 for the pressed 110, the 40 wide one at 2.5 for 100.
    EXPECT_EQ(shown(b->getImage(0)), Size(100, 50));
    EXPECT_EQ(shown(b->getImage(1)), Size(110, 55)) << "the enlarged size stays";
    EXPECT_EQ(shown(b->getImage(2)), Size(100, 50));
    expectLayoutKept(b);
}

// The last argument turns the case name into part of the test name, so the names have to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MenuExBytesTest, ::testing::Values(
    BytesCase{"OnlyNormal", false, false, "n", true, "n", true},
    BytesCase{"NormalAndTapped", true, false, "t", false, "t", false},
    BytesCase{"AllThree", true, true, "t", false, "d", false},
    BytesCase{"NormalAndDisabled", false, true, "n", true, "d", false}),
    [](const ::testing::TestParamInfo<BytesCase>& param) { return std::string(param.param.name); });

TEST_F(MenuExTexturesTest, FromBytesACachedKeyWinsAndBadBytesLeaveThePictureButSetTheColour)
{
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    // "btn_tap.png" is cached now; the green bytes passed under that key are ignored.
    ASSERT_TRUE(b->changeTextureFromFile("btn_tap.png"));
    // Going back to btn.png keeps the next texture check from passing on a picture that was
    // already on show.
    ASSERT_TRUE(b->changeTextureFromFile("btn.png"));
    EXPECT_TRUE(b->changeTextureFromBytes(big.data(), static_cast<int>(big.size()), "btn_tap.png", nullptr, 0, nullptr,
                                          nullptr, 0, nullptr, Color3B::GRAY));
    EXPECT_EQ(b->getImage(0)->getTexture(), cached("btn_tap.png"));
    EXPECT_EQ(shown(b->getImage(0)), Size(100, 50));

    engine::Texture2D* before = b->getImage(1)->getTexture();
    unsigned char junk[] = {1, 2, 3, 4, 5};
    // Bytes that cannot be decoded still give true, because the colour is applied whether or not a
    // picture arrives. The return value therefore does not tell whether decoding worked.
    EXPECT_TRUE(b->changeTextureFromBytes(junk, 5, "junk", nullptr, 0, nullptr, nullptr, 0, nullptr, Color3B::RED));
    EXPECT_EQ(b->getImage(1)->getTexture(), before);
    EXPECT_EQ(b->getImage(1)->getColor(), Color3B::RED);
    EXPECT_EQ(cached("junk"), nullptr);
}

TEST_F(MenuExTexturesTest, FromJsonReadsTheNamedFilesAndKeepsTheFirstLayout)
{
    MenuEx* b = plain();
    ASSERT_NE(b, nullptr);
    // A missing "button" refuses the whole call, so the tapped picture named here is not applied
    // either.
    picojson::object noButton = ui_test::element(R"({"button_tapped": {"image": "big_tap.png"}})");
    EXPECT_FALSE(b->changeTextureFromJson(noButton, Color3B::GRAY));
    EXPECT_EQ(b->getImage(1)->getTexture(), cached("btn.png"));

    // Only the image names have an effect. The sizes, disp_x and scale_fix would shape a new
    // button, but this one keeps its place, its 100 by 50 and its enlarged pressed image.
    picojson::object e = ui_test::element(R"({"button": {"image": "big.png", "disp_w": 10}, "button_tapped": {"image": "big_tap.png"},
        "disp_x": 300, "disp_w": 7, "scale_fix": 1})");
    EXPECT_TRUE(b->changeTextureFromJson(e, Color3B::GRAY));
    EXPECT_EQ(b->getImage(0)->getTexture(), cached("big.png"));
    EXPECT_EQ(b->getImage(1)->getTexture(), cached("big_tap.png"));
    EXPECT_EQ(b->getImage(1)->getColor(), Color3B::WHITE);
    EXPECT_EQ(b->getImage(2)->getTexture(), cached("big_tap.png")) << "no disabled file: the tapped picture";
    EXPECT_EQ(shown(b->getImage(1)), Size(110, 55));
    expectLayoutKept(b);

    // A missing normal file leaves the normal picture and every image that falls back to it.
    picojson::object missing = ui_test::element(R"({"button": {"image": "absent.png"}})");
    EXPECT_TRUE(b->changeTextureFromJson(missing, Color3B::RED));
    EXPECT_EQ(b->getImage(0)->getTexture(), cached("big.png"));
    EXPECT_EQ(b->getImage(1)->getTexture(), cached("big_tap.png"));
    // This element gives the pressed image no picture, so it is tinted like a fallback, even
    // though the picture it keeps is the earlier tapped one.
    EXPECT_EQ(b->getImage(1)->getColor(), Color3B::RED);
}

TEST_F(MenuExTexturesTest, ASwapKeepsTheDisabledStateAndTheClick)
{
    int clicks = 0;
    picojson::object e = ui_test::element(R"({"button": {"image": "btn.png"}, "disp_x": 20, "disp_y": 30, "disp_w": 100, "disp_h": 50})");
    MenuEx* b = MenuEx::createFromSettingJsonKey(e, Color3B::GRAY, [&clicks](engine::Ref*) { ++clicks; });
    ASSERT_NE(b, nullptr);
    scene()->addChild(b);
    // Disabling comes before the swap, so the checks below show that the swap leaves the choice of
    // visible image alone. The click at the end shows that the item and its function survived too.
    b->setEnabled(false);
    EXPECT_TRUE(b->changeTextureFromFile("big.png"));
    EXPECT_TRUE(b->getImage(2)->isVisible());
    EXPECT_FALSE(b->getImage(0)->isVisible());
    b->setEnabled(true);
    harness().tap(b->convertToWorldSpace(Vec2(0.0f, 0.0f)));
    EXPECT_EQ(clicks, 1);
}

} // namespace
