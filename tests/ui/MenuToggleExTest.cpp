/*
 * Checks a two-state toggle built from a JSON element: the size, tint and place of its four
 * images, and how taps change and report its state. addToggle builds the toggle, puts it on the
 * scene and wires its callback to the call recorder; tap presses it, and log reads the reports
 * back as one string. A fresh toggle shows on, yet its first tap turns it off, so tests that need
 * a known start call setSelected before tapping. Changing the state that way adds no report, which
 * keeps the log down to what the taps did.
 */
#include "ui/MenuToggleEx.h"

#include "engine/widgets/MenuItemToggle.h"
#include "engine/base/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/NineSliceWorld.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

class MenuToggleExTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        // Both pictures are half the 100 × 50 layout size, so the sizes the tests expect come from
        // the element and not from the file.
        putPicture("on.png", 50, 25, engine::Color4B(0, 255, 0, 255));
        putPicture("off.png", 50, 25, engine::Color4B(255, 0, 0, 255));
    }

    // A placed toggle whose reports are recorded as "on" / "off".
    MenuToggleEx* addToggle(const std::string& json, bool stayOn)
    {
        picojson::object e = ui_test::element(json);
        MenuToggleEx* toggle = MenuToggleEx::createFromSettingJsonKey(
            e, Color3B::GRAY,
            [this](engine::Ref* sender) {
                // ASSERT_NE returns from this lambda only: with a wrong sender nothing is recorded
                // and the test body runs on.
                auto* self = dynamic_cast<MenuToggleEx*>(sender);
                ASSERT_NE(self, nullptr) << "the sender is the toggle";
                calls().record(self->getSelected() ? "on" : "off");
            },
            stayOn);
        // ASSERT_NE cannot be used in a function that returns a value, so a failure here still
        // hands back null and each caller asserts on the result itself.
        EXPECT_NE(toggle, nullptr);
        if (toggle != nullptr) {
            scene()->addChild(toggle);
        }
        return toggle;
    }
    void tap(const MenuToggleEx* toggle) { harness().tap(toggle->convertToWorldSpace(Vec2(0.0f, 0.0f))); }
    std::string log() { return calls().joined(", "); }

    static constexpr const char* kOnOnly = R"({"on": {"image": "on.png"}, "disp_x": 100, "disp_y": 100, "disp_w": 100, "disp_h": 50})";
    static constexpr const char* kOnOff = R"({"on": {"image": "on.png"}, "off": {"image": "off.png"}, "disp_x": 100, "disp_y": 100, "disp_w": 100, "disp_h": 50})";
};

TEST_F(MenuToggleExTest, OnlyOnGivesTintedOffImagesAndEnlargedCentredPressedOnes)
{
    MenuToggleEx* toggle = addToggle(kOnOnly, false);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 50));
    // The place is the centre, measured from the bottom: 100 / 2 + 100 = 150 and 960 - (50 / 2 +
    // 100) = 835.
    EXPECT_EQ(toggle->getPosition(), Vec2(150, 835));
    for (int i = 0; i < 4; ++i) {
        SpriteEx* image = toggle->getImage(i);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->getTexture(), toggle->onImage->getTexture()) << i;
        // Odd indices are the pressed images. They are 1.1 times larger, 110 × 55 for 100 × 50,
        // and move back by half the growth, 10 / 2 and 5 / 2, to stay centred.
        const bool pressed = i % 2 == 1;
        EXPECT_EQ(image->layoutRect.size, pressed ? Size(110, 55) : Size(100, 50)) << i;
        EXPECT_EQ(image->getPosition(), pressed ? Vec2(-5, -2.5f) : Vec2(0, 0)) << i;
        EXPECT_EQ(image->getColor(), i == 0 ? Color3B::WHITE : Color3B::GRAY) << i;
    }
    EXPECT_EQ(toggle->getImage(4), nullptr);
    EXPECT_EQ(toggle->getImage(-1), nullptr);
}

TEST_F(MenuToggleExTest, StayOnKeepsPressedImagesOfTheirOwnStateUntinted)
{
    picojson::object e = ui_test::element(R"({"on": {"image": "on.png"}, "off": {"image": "off.png"}, "scale_fix": 1, "disp_w": 100, "disp_h": 50})");
    MenuToggleEx* toggle = MenuToggleEx::createFromSettingJsonKeyScale(e, Color3B::GRAY, nullptr, true);
    ASSERT_NE(toggle, nullptr);
    // The grey tint passed in must not reach the pressed images when stayOn is true; each keeps
    // the look of its own state.
    EXPECT_EQ(toggle->onTappedImage->getColor(), Color3B::WHITE);
    EXPECT_EQ(toggle->offTappedImage->getColor(), Color3B::WHITE);
    EXPECT_EQ(toggle->offTappedImage->getTexture(), toggle->offImage->getTexture());
    EXPECT_EQ(toggle->offImage->getColor(), Color3B::WHITE);
    EXPECT_EQ(toggle->onTappedImage->layoutRect.size, Size(100, 50)) << "scale_fix: not enlarged";
    EXPECT_EQ(toggle->getPosition(), Vec2(0, 0)) << "sized only";
}

TEST_F(MenuToggleExTest, ATapSwitchesAndReportsTheNewState)
{
    MenuToggleEx* toggle = addToggle(kOnOff, false);
    ASSERT_NE(toggle, nullptr);
    toggle->setSelected(false);
    EXPECT_EQ(log(), "") << "setting the state reports nothing";
    EXPECT_TRUE(toggle->offImage->isVisible());
    tap(toggle);
    EXPECT_TRUE(toggle->getSelected());
    tap(toggle);
    EXPECT_FALSE(toggle->getSelected());
    EXPECT_EQ(log(), "on, off");
    // The exclusive menu is static and so shared by all menus; left set after a release, it would
    // block presses in whatever runs next.
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
}

TEST_F(MenuToggleExTest, StayOnKeepsAnOnToggleOn)
{
    MenuToggleEx* toggle = addToggle(kOnOff, true);
    ASSERT_NE(toggle, nullptr);
    // Needed although a fresh toggle already shows on: without this call the first tap would
    // switch it off even with stayOn.
    toggle->setSelected(true);
    tap(toggle);
    EXPECT_TRUE(toggle->getSelected());
    EXPECT_EQ(log(), "");

    // From off, the first tap switches on and reports; the second finds the toggle on and changes
    // nothing, so the log holds a single "on".
    toggle->setSelected(false);
    tap(toggle);
    EXPECT_TRUE(toggle->getSelected());
    tap(toggle);
    EXPECT_TRUE(toggle->getSelected());
    EXPECT_EQ(log(), "on");
}

TEST_F(MenuToggleExTest, AFreshToggleShowsOnButItsFirstTapSwitchesOffEvenWithStayOn)
{
    MenuToggleEx* toggle = addToggle(kOnOff, true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getSelected());
    // The shown state and lastSelected differ until setSelected or a tap has run, and here stayOn
    // does not hold the toggle on.
    EXPECT_FALSE(toggle->lastSelected);
    tap(toggle);
    EXPECT_FALSE(toggle->getSelected());
    EXPECT_EQ(log(), "off");
}

TEST_F(MenuToggleExTest, APressBlockedByAnotherButtonUndoesTheSwitchAndReportsNothing)
{
    MenuToggleEx* toggle = addToggle(kOnOff, false);
    putPicture("frame.png", 12, 12);
    picojson::object e = ui_test::element(R"({"button": {"image": "frame.png"}, "disp_x": 300, "disp_y": 300, "disp_w": 100, "disp_h": 40})");
    Menu9SpriteEx* other = Menu9SpriteEx::createFromSettingJsonKey(e, Color3B::GRAY, nullptr);
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(other, nullptr);
    scene()->addChild(other);
    toggle->setSelected(false);

    const Vec2 otherCentre = other->convertToWorldSpace(Vec2(0.0f, 0.0f));
    const Vec2 toggleCentre = toggle->convertToWorldSpace(Vec2(0.0f, 0.0f));
    // Finger 0 holds the other button, which makes it the exclusive menu, while finger 1 presses
    // and releases the toggle. The other button has no callback, so anything in the log would come
    // from the toggle.
    harness().touchDown(otherCentre, 0);
    harness().touchDown(toggleCentre, 1);
    harness().touchUp(toggleCentre, 1);
    EXPECT_FALSE(toggle->getSelected());
    EXPECT_TRUE(toggle->offImage->isVisible());
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, other);
    harness().touchUp(otherCentre, 0);
    EXPECT_EQ(log(), "");

    tap(toggle);
    EXPECT_EQ(log(), "on") << "the block ended with its press";
}

TEST_F(MenuToggleExTest, TheStateLeftByATapLooksReleasedWhenShownAgain)
{
    MenuToggleEx* toggle = addToggle(kOnOff, false);
    ASSERT_NE(toggle, nullptr);
    tap(toggle);
    ASSERT_FALSE(toggle->getSelected());
    // The tap began on the on state, so its pressed image was the last one used there; showing
    // that state again must bring back the resting image.
    toggle->setSelected(true);
    EXPECT_TRUE(toggle->onImage->isVisible());
    EXPECT_FALSE(toggle->onTappedImage->isVisible());
}

TEST_F(MenuToggleExTest, ThePlaceKeepsItsFraction)
{
    // The odd height shows that the half is cut to an integer: 51 / 2 gives 25, while 25.5 would
    // put the toggle at 914.
    MenuToggleEx* toggle = addToggle(R"({"on": {"image": "on.png"}, "disp_x": 10.5, "disp_y": 20.5, "disp_w": 100, "disp_h": 51})", false);
    ASSERT_NE(toggle, nullptr);
    // 100 / 2 + 10.5 and 960 - (51 / 2 + 20.5), integer halves.
    EXPECT_EQ(toggle->getPosition(), Vec2(60.5f, 914.5f));
}

TEST_F(MenuToggleExTest, TheCorrectionIsAddedToSizeAndPlace)
{
    setVariant(1);
    // The width tells the order of rounding: adding 1.5 to the uncut 100.7 would give 102 instead
    // of 101. The variant has to be set before this call, since the correction is applied while
    // the toggle is built.
    MenuToggleEx* toggle = addToggle(R"({"on": {"image": "on.png"}, "disp_x": 10, "disp_y": 20, "disp_w": 100.7, "disp_h": 50,
        "640x1024": {"rev_x": 0.25, "rev_y": 4, "rev_w": 1.5, "rev_h": -10}})", false);
    ASSERT_NE(toggle, nullptr);
    // int(int(100.7) + 1.5) = 101.
    EXPECT_EQ(toggle->getContentSize(), Size(101, 40));
    // The halves come from the corrected size: 101 / 2 = 50, plus 10 and 0.25, and 40 / 2 = 20 for
    // the height.
    EXPECT_EQ(toggle->getPosition(), Vec2(60.25f, 960 - (20 + 20 + 4)));
}

TEST_F(MenuToggleExTest, TagColourAndMalformedElements)
{
    MenuToggleEx* toggle = addToggle(kOnOff, false);
    ASSERT_NE(toggle, nullptr);
    toggle->setTag(9);
    // The tag is also found on a child, the inner engine toggle, so a lookup by tag from the outer
    // node reaches it.
    EXPECT_NE(dynamic_cast<engine::MenuItemToggle*>(toggle->getChildByTag(9)), nullptr);
    toggle->setSelected(false);
    EXPECT_FALSE(toggle->getSelected());
    toggle->setColor(Color3B::RED);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(toggle->getImage(i)->getColor(), Color3B::RED) << i;
    }

    picojson::object noOn = ui_test::element(R"({"off": {"image": "off.png"}, "disp_w": 100, "disp_h": 50})");
    EXPECT_EQ(MenuToggleEx::createFromSettingJsonKeyScale(noOn, Color3B::GRAY, nullptr, false), nullptr);
}

TEST_F(MenuToggleExTest, AnElementWithoutItsSizeGivesNullAndIsLogged)
{
    for (const char* text : {R"({"on": {"image": "on.png"}, "disp_w": 100})", R"({"on": {"image": "on.png"}, "disp_h": 50})",
                             R"({"on": {"image": "on.png"}, "disp_x": 7})"}) {
        SCOPED_TRACE(text);
        picojson::object element = ui_test::element(text);
        // picojson's object is a std::map, whose operator[] adds a missing key; an unchanged count
        // shows that the failed lookup left the caller's element alone.
        const size_t keys = element.size();
        test_support::LogCapture log;
        MenuToggleEx* toggle = nullptr;
        EXPECT_NO_THROW(toggle = MenuToggleEx::createFromSettingJsonKeyScale(element, Color3B::GRAY, nullptr, false));
        EXPECT_EQ(toggle, nullptr);
        EXPECT_TRUE(log.contains("disp_w"));
        EXPECT_TRUE(log.contains("on.png")); // the element itself
        EXPECT_EQ(element.size(), keys); // nothing inserted
    }
}

} // namespace
