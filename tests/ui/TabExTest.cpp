/*
 * Drives a TabEx bar through simulated taps and through its setters, and compares which buttons
 * show with what the bar reports. An entry is a pair of buttons, on and off, of which one is
 * visible at a time; the buttons are children of the bar, while the Toggle ties them together and
 * gives them an index. Taps pass from the visible button to the bar, which updates its entries and
 * then calls the function object, so the recorded index is already the new one. Setters change the
 * looks without a report.
 */
#include "ui/TabEx.h"

#include "engine/base/Scene.h"
#include "tests/ui/ButtonWorld.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Size;
using engine::Vec2;

// Bars of 100 × 50 tabs side by side from (100, 100); the bar's reports are
// recorded as "tap <selected index>".
class TabExTest : public ui_test::ButtonWorld {
protected:
    // disp_w and disp_h sit beside "on" and "off", so both buttons take the same size; without
    // them the size would come from the pictures.
    static constexpr const char* kTab
        = R"({"on": {"button": {"image": "btn_on.png"}}, "off": {"button": {"image": "btn.png"}}, "disp_w": 100, "disp_h": 50})";

    // Builds the entries before the bar joins the scene, and the order of addTab() calls gives the
    // indices. The step of 100 between positions equals disp_w, so neighbours do not overlap and a
    // tap reaches one entry.
    TabEx* addBar(int count)
    {
        // The report reads the selection back from the sender, which shows that the state is
        // updated before the function object runs.
        TabEx* bar = TabEx::create([this](engine::Ref* sender) {
            auto* self = dynamic_cast<TabEx*>(sender);
            ASSERT_NE(self, nullptr) << "the sender is the bar";
            calls().record("tap " + std::to_string(self->getSelected()));
        });
        EXPECT_NE(bar, nullptr);
        for (int i = 0; i < count; ++i) {
            picojson::object e = ui_test::element(kTab);
            TabEx::Toggle* toggle = bar->createFromSettingJsonKey(e, engine::Color3B::WHITE, 48, Size::ZERO);
            EXPECT_NE(toggle, nullptr);
            toggle->setPosition(150.0f + 100.0f * static_cast<float>(i), 100.0f);
            bar->addTab(toggle);
        }
        scene()->addChild(bar);
        return bar;
    }
    // Taps the button of the entry that shows, where it stands.
    void tapTab(TabEx* bar, int index)
    {
        TabEx::Toggle* toggle = bar->getToggle(index);
        ASSERT_NE(toggle, nullptr);
        // The two buttons share one place, so the one that shows has to be chosen, as it is the
        // one to take the tap.
        harness().tapNode(toggle->isSelected() ? toggle->getOnButton() : toggle->getOffButton());
    }
    // "1" for an entry whose on button shows, "0" for one whose off button shows.
    static std::string shown(const TabEx* bar)
    {
        std::string looks;
        for (int i = 0; i < bar->getToggleCount(); ++i) {
            const TabEx::Toggle* toggle = bar->getToggle(i);
            const bool on = toggle->getOnButton()->isVisible();
            EXPECT_NE(on, toggle->getOffButton()->isVisible()) << "exactly one button of entry " << i << " shows";
            looks += on ? "1" : "0";
        }
        return looks;
    }
};

TEST_F(TabExTest, ANewBarHasNoSelectionAndShowsEveryOffButton)
{
    TabEx* bar = addBar(3);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getSelected(), -1);
    EXPECT_EQ(bar->getSelectedToggle(), nullptr);
    EXPECT_TRUE(bar->isRadio());
    EXPECT_EQ(shown(bar), "000");
    EXPECT_EQ(bar->getToggle(0)->getContentSize(), Size(100, 50));
    // Three entries give six children because the buttons hang directly under the bar. The size is
    // asserted before the indexed reads below, which need at least two children.
    ASSERT_EQ(bar->getChildren().size(), 6u);
    EXPECT_EQ(bar->getChildren().at(0), bar->getToggle(0)->getOffButton());
    EXPECT_EQ(bar->getChildren().at(1), bar->getToggle(0)->getOnButton()) << "the on button is drawn above";
}

// With three entries, 3 is the first index past the end and 5 lies further out. The form of
// getSelected() with an index answers for one entry, and gives false for an index that does not
// exist.
TEST_F(TabExTest, SetSelectedPicksOneEntryAndIgnoresIndicesOutOfRange)
{
    TabEx* bar = addBar(3);
    for (int index : {5, 3, -1}) {
        bar->setSelected(index);
        EXPECT_EQ(shown(bar), "000") << index;
        EXPECT_EQ(bar->getSelected(), -1) << index;
    }
    bar->setSelected(1);
    EXPECT_EQ(shown(bar), "010");
    EXPECT_EQ(bar->getSelected(), 1);
    EXPECT_EQ(bar->getSelectedToggle(), bar->getToggle(1));
    EXPECT_TRUE(bar->getSelected(1));
    EXPECT_FALSE(bar->getSelected(7));
    EXPECT_EQ(log(), "") << "setting the selection reports nothing";
}

TEST_F(TabExTest, RadioTapsSelectOneEntryAndATapOnTheSelectedOneKeepsItAndReportsAgain)
{
    TabEx* bar = addBar(3);
    tapTab(bar, 0);
    EXPECT_EQ(shown(bar), "100");
    // This tap lands on the on button, since entry 0 already shows it; in radio mode that must not
    // clear the entry.
    tapTab(bar, 0);
    EXPECT_EQ(shown(bar), "100");
    tapTab(bar, 2);
    EXPECT_EQ(shown(bar), "001");
    EXPECT_EQ(log(), "tap 0, tap 0, tap 2");
}

// Without radio mode the entries are independent, and getSelected() means the entry tapped last,
// not one that is on. Tapping 1, 0 and 0 again leaves just entry 1 on while getSelected() gives 0,
// so callers have to ask for the state by index.
TEST_F(TabExTest, CheckBoxesFlipOnEachTapAndRememberTheLastTapped)
{
    TabEx* bar = addBar(3);
    bar->setRadio(false);
    tapTab(bar, 1);
    tapTab(bar, 0);
    EXPECT_EQ(shown(bar), "110");
    tapTab(bar, 0);
    EXPECT_EQ(shown(bar), "010");
    EXPECT_EQ(log(), "tap 1, tap 0, tap 0");

    bar->setSelected(2, true);
    EXPECT_EQ(shown(bar), "011");
    EXPECT_EQ(bar->getSelected(), 0) << "setting one state keeps the last tapped entry";
    bar->setSelected(9, true);
    EXPECT_EQ(shown(bar), "011");
}

TEST_F(TabExTest, OneStateCannotBeSetInRadioMode)
{
    TabEx* bar = addBar(3);
    // The form with a state is ignored here, since it could otherwise leave two entries on; the
    // form with an index alone is the one for radio mode.
    bar->setSelected(2, true);
    EXPECT_EQ(shown(bar), "000");
}

// reverse() reorders the list of entries and touches neither positions nor children. Index 0
// afterwards names the rightmost entry, so the tap below lands at the right end and still reports
// 0.
TEST_F(TabExTest, ReverseTurnsTheIndicesButMovesNothing)
{
    TabEx* bar = addBar(3);
    TabEx::Toggle* last = bar->getToggle(2);
    const Vec2 where = last->getPosition();
    bar->reverse();
    EXPECT_EQ(bar->getToggle(0), last);
    EXPECT_EQ(bar->getToggleNo(last), 0);
    EXPECT_EQ(last->getPosition(), where);
    tapTab(bar, 0);
    EXPECT_EQ(log(), "tap 0");
    EXPECT_EQ(shown(bar), "100");
    EXPECT_EQ(harness().findAll<MenuEx>(bar).back(), last->getOnButton()) << "the drawing order stays";
}

TEST_F(TabExTest, ADisabledBarTakesNoTaps)
{
    TabEx* bar = addBar(2);
    bar->setEnabled(false);
    tapTab(bar, 1);
    EXPECT_EQ(log(), "");
    bar->setEnabled(true);
    tapTab(bar, 1);
    EXPECT_EQ(log(), "tap 1");
}

// A zero in the requested size leaves that axis to the element: Size(160, 0) takes the width 160
// from the caller and the height 50 from disp_h.
TEST_F(TabExTest, EntriesAreSizedByTheCallerOrTheElementAndNeedBothLooks)
{
    TabEx* bar = addBar(0);
    picojson::object sized = ui_test::element(kTab);
    TabEx::Toggle* big = bar->createFromSettingJsonKey(sized, engine::Color3B::WHITE, 24, Size(160, 0));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getOnButton()->getContentSize(), Size(160, 50));
    EXPECT_EQ(big->getOffButton()->getImage(0)->layoutRect.size, Size(160, 50));
    EXPECT_EQ(big->getOnButton()->getPosition(), Vec2(0, 0)) << "sized only";
    // The bar now holds one entry, which makes index 1 in the last check the first one past the
    // end.
    bar->addTab(big);

    for (const char* json : {R"({"off": {"button": {"image": "btn.png"}}})", R"({"on": {"button": {"image": "btn.png"}}})"}) {
        picojson::object e = ui_test::element(json);
        EXPECT_EQ(bar->createFromSettingJsonKey(e, engine::Color3B::WHITE, 48, Size::ZERO), nullptr) << json;
    }
    EXPECT_EQ(bar->getToggleFromButton(nullptr), nullptr);
    EXPECT_EQ(bar->getToggleNo(nullptr), -1);
    EXPECT_EQ(bar->getToggle(1), nullptr);
}

// The on button is changed first and is not rolled back when the off button fails, so a false
// result can leave the pair half changed. Comparing texture pointers works because loading the
// same name again yields the same texture.
TEST_F(TabExTest, ChangingTexturesFailsWhenEitherPresentButtonFails)
{
    TabEx* bar = addBar(1);
    TabEx::Toggle* toggle = bar->getToggle(0);
    engine::Texture2D* red = SpriteEx::loadTextureFromPlatformFile("btn.png");
    engine::Texture2D* blue = SpriteEx::loadTextureFromPlatformFile("btn_on.png");
    EXPECT_TRUE(toggle->changeTextureFromFile("btn.png", "btn_on.png"));
    EXPECT_EQ(toggle->getOnButton()->getImage(0)->getTexture(), red);
    EXPECT_EQ(toggle->getOffButton()->getImage(0)->getTexture(), blue);
    EXPECT_FALSE(toggle->changeTextureFromFile("btn_on.png", "missing.png"));
    EXPECT_EQ(toggle->getOnButton()->getImage(0)->getTexture(), blue) << "the on button still changed";

    // An entry with no off button skips that half, so the name that does not exist causes no
    // failure.
    TabEx::Toggle lone(toggle->getOnButton(), nullptr);
    EXPECT_TRUE(lone.changeTextureFromFile("btn.png", "missing.png")) << "a missing button counts as success";
}

} // namespace
