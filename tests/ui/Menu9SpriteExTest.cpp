/*
 * Checks the stretchable-frame button: how its normal, pressed and disabled frames are sized,
 * placed and tinted, and how it answers touches. addButton builds one from JSON, adds it to the
 * scene and connects recorders, so a test can compare the order of its calls as a single string.
 * The lock that lets one button at a time be pressed is a static of MenuClone, shared with the
 * other button class. Tests that touch therefore release what they press, and some check that the
 * lock is free again.
 */
#include "ui/Menu9SpriteEx.h"

#include "engine/widgets/MenuItemSprite.h"
#include "engine/base/Scene.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/NineSliceWorld.h"
#include "ui/MenuEx.h"
#include "ui/Scale9SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color3B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

class Menu9SpriteExTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        // Three separate pictures of one size, so tests can tell by texture which one a state
        // uses.
        putPicture("frame.png", 12, 12, engine::Color4B(255, 255, 255, 255));
        putPicture("frame_on.png", 12, 12, engine::Color4B(0, 0, 255, 255));
        putPicture("frame_off.png", 12, 12, engine::Color4B(80, 80, 80, 255));
    }

    // A placed button with its calls recorded as "<name> selected|click|unselected".
    Menu9SpriteEx* addButton(const std::string& name, const std::string& json, int alignFlags = 48)
    {
        picojson::object e = ui_test::element(json);
        // With false the button is placed as well as sized; passing true leaves it at (0, 0). A
        // zero size leaves the size to the element's own keys.
        Menu9SpriteEx* button = Menu9SpriteEx::createFromSettingJsonKey(
            e, false, Color3B::GRAY, alignFlags, recorder(name, "click"), recorder(name, "selected"),
            recorder(name, "unselected"), Size::ZERO);
        // The function returns a value, so it can't use ASSERT; callers check for null themselves.
        EXPECT_NE(button, nullptr);
        if (button != nullptr) {
            scene()->addChild(button);
        }
        return button;
    }
    Menu9SpriteEx::Callback recorder(const std::string& name, const std::string& what)
    {
        return [this, name, what](engine::Ref* sender) {
            // The cast checks that callbacks receive the button itself and not the menu item
            // inside it.
            auto* button = dynamic_cast<MenuClone*>(sender);
            ASSERT_NE(button, nullptr) << "the sender is the button";
            // The tag is added only when it isn't zero, giving "A click" without a tag and "A
            // click#7" with tag 7.
            calls().record(name + " " + what + (button->getTag() != 0 ? "#" + std::to_string(button->getTag()) : ""));
        };
    }
    // The button's origin is the middle of its area, so converting (0, 0) gives the point to
    // touch.
    static Vec2 centre(const engine::Node* button) { return button->convertToWorldSpace(Vec2(0.0f, 0.0f)); }
    std::string log() { return calls().joined(", "); }

    static constexpr const char* kPlain = R"({"button": {"image": "frame.png"}, "disp_x": 100, "disp_y": 100, "disp_w": 100, "disp_h": 40})";
};

TEST_F(Menu9SpriteExTest, ThePressedFrameIsEnlargedAndCentredTheMissingOnesTinted)
{
    Menu9SpriteEx* button = addButton("A", kPlain);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    // The layout counts y from the top: 100 plus half of 40 is 120 down, which is 840 up on a
    // screen 960 high. Across, 100 plus half of 100 is 150.
    EXPECT_EQ(button->getPosition(), Vec2(150, 840));
    EXPECT_EQ(button->layoutRect, Rect(100, 100, 100, 40));
    EXPECT_EQ(button->layoutCenter, Vec2(150, 840));
    EXPECT_EQ(button->layoutScale, Vec2(1, 1));
    EXPECT_FALSE(button->scaleOnly);

    EXPECT_EQ(button->normalImage->getContentSize(), Size(100, 40));
    EXPECT_EQ(button->normalImage->getPosition(), Vec2(0, 0));
    EXPECT_EQ(button->normalImage->getColor(), Color3B::WHITE);
    // The pressed frame is a tenth larger each way. To stay centred it is moved back by half the
    // growth: (110 - 100) / 2 = 5 and (44 - 40) / 2 = 2.
    EXPECT_EQ(button->tappedImage->getContentSize(), Size(110, 44));
    EXPECT_EQ(button->tappedImage->getPosition(), Vec2(-5, -2));
    EXPECT_EQ(button->tappedImage->getColor(), Color3B::GRAY);
    // The disabled frame has the button's size, not the enlarged one.
    EXPECT_EQ(button->disabledImage->getContentSize(), Size(100, 40));
    EXPECT_EQ(button->disabledImage->getPosition(), Vec2(0, 0));
    EXPECT_EQ(button->disabledImage->getColor(), Color3B::GRAY);
    // Every state is stretched by its content size.
    for (Scale9SpriteEx* frame : {button->normalImage, button->tappedImage, button->disabledImage}) {
        EXPECT_EQ(frame->getScaleX(), 1.0f);
        // A state without its own picture borrows the normal one, so only the grey tint sets it
        // apart.
        EXPECT_EQ(frame->getTexture(), button->normalImage->getTexture());
    }
}

struct AlignCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Spliced in after disp_h, so it must be empty or begin with a comma.
    const char* scaleFix; // extra keys
    // Bits for the edge to keep: 1 left, 2 top, 4 right, 8 bottom. 48 centres both ways.
    int flags;
    Size pressedSize;
    Vec2 pressedPosition;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds a parameter to the existing fixture, so these cases share its pictures and helpers.
class Menu9SpriteExAlignTest : public Menu9SpriteExTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Menu9SpriteExAlignTest, PlacesThePressedFrame)
{
    const AlignCase& c = GetParam();
    Menu9SpriteEx* button = addButton("A", std::string(R"({"button": {"image": "frame.png"}, "disp_w": 100, "disp_h": 40)") + c.scaleFix + "}", c.flags);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tappedImage->getContentSize(), c.pressedSize);
    EXPECT_EQ(button->tappedImage->getPosition(), c.pressedPosition);
}

// An axis without an edge bit stays centred, so left alone gives (0, -2). Keeping the right edge
// moves the frame back by the full growth of 10, and keeping the top edge by the full 4. Left wins
// over right and top over bottom when both are set. A scale_fix of 1 stops the growth, which
// leaves no offset for the flags to make.
INSTANTIATE_TEST_SUITE_P(Cases, Menu9SpriteExAlignTest, ::testing::Values(
    AlignCase{"LeftEdge", "", 1, Size(110, 44), Vec2(0, -2)},
    AlignCase{"RightAndBottom", "", 4 | 8, Size(110, 44), Vec2(-10, 0)},
    AlignCase{"LeftAndTopWin", "", 1 | 2 | 4 | 8, Size(110, 44), Vec2(0, -4)},
    AlignCase{"ScaleFixZeroStillEnlarges", R"(, "scale_fix": 0)", 48, Size(110, 44), Vec2(-5, -2)},
    AlignCase{"ScaleFixKeepsTheSizeAndCentres", R"(, "scale_fix": 1)", 1 | 2, Size(100, 40), Vec2(0, 0)}),
    [](const ::testing::TestParamInfo<AlignCase>& param) { return std::string(param.param.name); });

TEST_F(Menu9SpriteExTest, OwnStateFramesAreUntintedAndAnExplicitSizeWins)
{
    picojson::object e = ui_test::element(R"({"button": {"image": "frame.png"}, "button_tapped": {"image": "frame_on.png"},
        "button_disable": {"image": "frame_off.png"}, "disp_x": 0, "disp_y": 0, "disp_w": 100, "disp_h": 40})");
    // Each side of the explicit size counts only when it isn't zero: 200 replaces the width, and
    // the height stays at the element's 40.
    Menu9SpriteEx* button = Menu9SpriteEx::createFromSettingJsonKey(e, true, Color3B::GRAY, 48, nullptr, nullptr, nullptr, Size(200, 0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(200, 40));
    EXPECT_EQ(button->getPosition(), Vec2(0, 0)) << "sized only";
    EXPECT_EQ(button->layoutRect, Rect(0, 0, 200, 40));
    // White means no tint: a state with its own picture is drawn in that picture's colours.
    EXPECT_EQ(button->tappedImage->getColor(), Color3B::WHITE);
    EXPECT_EQ(button->disabledImage->getColor(), Color3B::WHITE);
    // Follows the explicit width, not the element's: 200 grows to 220.
    EXPECT_EQ(button->tappedImage->getContentSize(), Size(220, 44));
    EXPECT_NE(button->tappedImage->getTexture(), button->normalImage->getTexture());
    EXPECT_NE(button->disabledImage->getTexture(), button->normalImage->getTexture());
}

TEST_F(Menu9SpriteExTest, WithoutASizeTheButtonIsZeroByZeroAndTakesNoPress)
{
    // The width inside the button entry belongs to the frame and gives the button itself no size.
    Menu9SpriteEx* button = addButton("A", R"({"button": {"image": "frame.png", "disp_w": 30}, "disp_x": 100, "disp_y": 100})");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
    // The frame takes its own fallback size.
    EXPECT_EQ(button->normalImage->getContentSize(), Size(30, 12));
    harness().tap(centre(button));
    EXPECT_EQ(log(), "");
}

TEST_F(Menu9SpriteExTest, MalformedElementsGiveNoButton)
{
    // A missing button entry and one without an image both give null, here through two different
    // create functions.
    picojson::object noButton = ui_test::element(R"({"disp_w": 100, "disp_h": 40})");
    EXPECT_EQ(Menu9SpriteEx::createFromSettingJsonKey(noButton, Color3B::GRAY, nullptr), nullptr);
    picojson::object noImage = ui_test::element(R"({"button": {}, "disp_w": 100, "disp_h": 40})");
    EXPECT_EQ(Menu9SpriteEx::createFromSettingJsonKeyScale(noImage, Color3B::GRAY, nullptr), nullptr);
}

TEST_F(Menu9SpriteExTest, ATapSelectsClicksAndUnselectsWithTheButtonAsSender)
{
    Menu9SpriteEx* button = addButton("A", kPlain);
    ASSERT_NE(button, nullptr);
    // Set before the touch, so that each record carries it.
    button->setTag(7);
    harness().touchDown(centre(button));
    // The lock is taken at touch down and freed by the release, after which the pointer is null
    // again.
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, button);
    EXPECT_TRUE(button->tappedImage->isVisible());
    EXPECT_FALSE(button->normalImage->isVisible());
    harness().touchUp(centre(button));
    // The click comes before the unselect, so a click handler runs while the button still counts
    // as selected.
    EXPECT_EQ(log(), "A selected#7, A click#7, A unselected#7");
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    EXPECT_TRUE(button->normalImage->isVisible());
}

TEST_F(Menu9SpriteExTest, ThePressLockIsSharedWithThePushButton)
{
    Menu9SpriteEx* frame = addButton("N", kPlain);
    putPicture("btn.png", 100, 50);
    picojson::object e = ui_test::element(R"({"button": {"image": "btn.png"}, "disp_x": 300, "disp_y": 100, "disp_w": 100, "disp_h": 50})");
    MenuEx* push = MenuEx::createFromSettingJsonKey(e, false, Color3B::GRAY, 48, recorder("P", "click"), recorder("P", "selected"),
                                                    recorder("P", "unselected"), Size::ZERO);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(push, nullptr);
    scene()->addChild(push);

    // The first touch takes the lock for the push button. The second, under another touch id,
    // makes the frame look pressed but gives it no selected or click call; its release still
    // records an unselected.
    harness().touchDown(centre(push), 0);
    harness().touchDown(centre(frame), 1);
    EXPECT_TRUE(frame->tappedImage->isVisible()) << "a blocked press still looks pressed";
    harness().touchUp(centre(frame), 1);
    harness().touchUp(centre(push), 0);
    EXPECT_EQ(log(), "P selected, N unselected, P click, P unselected");

    // The same again with the roles swapped, to show that the lock works in both directions.
    calls().clear();
    harness().touchDown(centre(frame), 0);
    harness().touchDown(centre(push), 1);
    harness().touchUp(centre(push), 1);
    harness().touchUp(centre(frame), 0);
    EXPECT_EQ(log(), "N selected, P unselected, N click, N unselected");
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
}

TEST_F(Menu9SpriteExTest, TagThenDisableShowsTheDisabledFrameAndIgnoresTaps)
{
    Menu9SpriteEx* button = addButton("A", kPlain);
    ASSERT_NE(button, nullptr);
    // The tag must be set before the lookup below, which finds the inner item by that same number.
    button->setTag(5);
    button->setEnabled(false);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(button->getChildByTag(5));
    ASSERT_NE(item, nullptr) << "the item follows the button's tag";
    // Disabling the button reaches the inner item, and the disabled frame takes the place of the
    // normal one.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(button->disabledImage->isVisible());
    EXPECT_FALSE(button->normalImage->isVisible());
    EXPECT_FALSE(button->isEnabled());
    harness().tap(centre(button));
    EXPECT_EQ(log(), "");

    // Enabling brings back the normal frame and the calls, and the tag set earlier is still in the
    // records.
    button->setEnabled(true);
    EXPECT_TRUE(button->normalImage->isVisible());
    harness().tap(centre(button));
    EXPECT_EQ(log(), "A selected#5, A click#5, A unselected#5");
}

} // namespace
