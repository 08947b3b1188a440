// The tab bar as a person taps it: where the tabs stand, what each tab does on the
// home screen and on the tab screens, and the music across a change.
#include "tests/scenes/TabScreenWorld.h"

#include "core/SoundManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Director.h"
#include "engine/render/TextureCache.h"
#include "scenes/MenuTabbarLayer.h"
#include "scenes/MenuTabbarSceneManager.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"
#include "ui/TabEx.h"

namespace {

using scenes_test::TabScreen;
using scenes_test::TabScreenSetup;

// Each test runs a screen with runTabScreen, taps a tab through tapTab and compares the screen's
// text log, the effects played, the lock and the selected row with what is expected. The expected
// logs begin anew with each runTabScreen and grow from tap to tap after it. The effects are
// cleared by hand where a test runs another screen and wants its sounds alone. A tap that starts a
// change locks the bar at once, but the new screen comes frames later, so waitForNextScreen must
// run before that screen is looked at.
class MenuTabbarLayerTest : public scenes_test::TabScreenWorld {
protected:
    // Row positions: back, home, character, alarm, menu.
    void tapTab(TabScreen* screen, int row)
    {
        // The tap has to land on the button that matches the toggle's state: on the home screen
        // row 1 is selected and takes the on button, row 3 the off button.
        TabEx::Toggle* toggle = screen->bar()->getTab()->getToggle(row);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(toggle, nullptr);
        harness().tapNode(toggle->isSelected() ? toggle->getOnButton() : toggle->getOffButton());
    }
    // Steps until the doors have opened on a new screen; it is returned.
    TabScreen* waitForNextScreen(const engine::Scene* from)
    {
        // Both parts are needed, as the new scene can be in place while the change is still
        // running. After 3 seconds the expectation fails but a pointer is still returned, null
        // when the scene is no TabScreen, so callers check it.
        EXPECT_TRUE(harness().stepUntil([&] { return scene() != from && !BaseScene::_changingScene; }, 3.0));
        return dynamic_cast<TabScreen*>(scene());
    }
    static int musicVolume() { return SoundManager::getInstance()->getSoundBGMVolume(); }
    using Sounds = std::vector<std::string>;
};

TEST_F(MenuTabbarLayerTest, FiveTabsStandEvenlySpacedAboveTheBottomInset)
{
    TabScreen* home = runTabScreen(topSetup(1));
    TabEx* tab = home->bar()->getTab();
    ASSERT_EQ(tab->getToggleCount(), 5);
    const float width = 112.0f;
    // Five tabs leave six equal gaps, the outer two included. At a width of 640 that is (640 -
    // 560) / 6 = 13.3, which puts row 1 at 13.3 + 125.3 = 138.7.
    const float gap = (harness().visibleSize().width - 5.0f * width) / 6.0f;
    for (int row = 0; row < 5; ++row) {
        const engine::Rect box = harness().screenBox(tab->getToggle(row)->getOffButton());
        EXPECT_NEAR(box.getMinX(), gap + row * (width + gap), 0.5f) << "tab " << row;
        EXPECT_NEAR(box.size.width, width, 0.5f);
        EXPECT_NEAR(box.getMinY(), 10.0f, 0.5f) << "10 above the bottom inset (0 here)";
    }
    EXPECT_TRUE(tab->getSelected(1)) << "home is the home screen's tab";
    EXPECT_FLOAT_EQ(home->bar()->getTabPositionTop(), 10.0f + width);
    // The same edge measured down from the top of the screen: with a height of 960 it is 838,
    // against 122 from the bottom.
    EXPECT_FLOAT_EQ(home->bar()->getTab2DPositionTop(), harness().visibleSize().height - 10.0f - width);
    // The home screen's back tab has the inactive look; elsewhere it is the arrow.
    auto* face = dynamic_cast<engine::Sprite*>(tab->getToggle(0)->getOffButton()->getImage(0));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("tab_back_none.png"));
    TabScreen* alarm = runTabScreen(topSetup(3));
    face = dynamic_cast<engine::Sprite*>(alarm->bar()->getTab()->getToggle(0)->getOffButton()->getImage(0));
    EXPECT_EQ(face->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("tab_back_off.png"));
    EXPECT_EQ(alarm->bar()->getIcons().size(), 5U);
    for (const auto& [menu, icon] : alarm->bar()->getIcons()) {
        EXPECT_FALSE(icon->isVisible()) << "badge " << menu;
    }
}

TEST_F(MenuTabbarLayerTest, OnHomeTheHomeTabOnlySoundsAndTheBackTabGoesToTheScreen)
{
    TabScreen* home = runTabScreen(topSetup(1));
    tapTab(home, 1);
    EXPECT_EQ(effectsPlayed(), (Sounds{"se_03@30"})) << "the cancel sound only";
    EXPECT_EQ(log(), "");
    tapTab(home, 0);
    EXPECT_EQ(log(), "home tabbar 0, home back");
    // The list still holds the earlier tap's sound, so one entry means that the back tap added
    // none.
    EXPECT_EQ(effectsPlayed(), (Sounds{"se_03@30"})) << "no sound for back on home";
    EXPECT_TRUE(home->bar()->getTab()->getSelected(1)) << "back re-selected home";
    EXPECT_FALSE(home->bar()->isLocked());
    // Long enough for a change started by mistake to show up as another scene.
    harness().stepSeconds(1.0);
    EXPECT_EQ(scene(), home);
}

TEST_F(MenuTabbarLayerTest, ATabChangesToItsScreenWithTheRightSound)
{
    struct Case {
        int from;
        int row;
        const char* built;
        const char* sound;
    };
    // Home to a tab switches with the tab sound; any tab screen to home with cancel.
    const Case cases[] = {{1, 3, "alarm", "se_02@30"}, {1, 2, "chara", "se_02@30"}, {3, 1, "home", "se_03@30"},
                          {5, 3, "alarm", "se_02@30"}};
    for (const Case& c : cases) {
        TabScreen* from = runTabScreen(topSetup(c.from));
        // Drops what the previous case played, so that the list below holds this tap's sound
        // alone.
        engine::SoundPlayer::getInstance()->clearEvents();
        tapTab(from, c.row);
        EXPECT_EQ(effectsPlayed(), (Sounds{c.sound})) << c.built;
        EXPECT_TRUE(from->bar()->isLocked());
        TabScreen* next = waitForNextScreen(from);
        ASSERT_NE(next, nullptr) << c.built;
        // The logged number is the menu value of the screen reached, not the row: rows 1 to 3
        // equal their values, but row 4 has the value 5. The first case gives "home tabbar 3,
        // build alarm".
        EXPECT_EQ(log(), std::string(topSetup(c.from).name) + " tabbar " +
                             std::to_string(static_cast<int>(next->bar()->getMenu())) + ", build " + c.built);
    }
}

TEST_F(MenuTabbarLayerTest, TheMusicIsKeptOnlyWhenTheTargetStartsWithTheSame)
{
    // A help-like screen under the menu tab, with the menu's music.
    TabScreen* help = runTabScreen({"help", 5, false, true, "bgm_setting"});
    tapTab(help, 4);
    // The volume is read early in the change, when a fade would already have brought it below 80,
    // as it does for the alarm screen further down.
    harness().stepSeconds(0.3);
    EXPECT_EQ(musicVolume(), 80) << "no fade: the menu screen starts with the same music";
    TabScreen* menu = waitForNextScreen(help);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log(), "help tabbar 5, build menu");

    TabScreen* alarm = runTabScreen(topSetup(3));
    tapTab(alarm, 2);
    harness().stepSeconds(0.3);
    EXPECT_LT(musicVolume(), 80) << "the alarm's music fades before the character tab's";
}

TEST_F(MenuTabbarLayerTest, OnlyTheTabScreensOwnTabIsSilentWhenAsked)
{
    // The character settings screen: its tab leads to the character tab's top screen.
    TabScreen* settings = runTabScreen({"settings", 2, false, true, "bgm_chara"});
    tapTab(settings, 2);
    EXPECT_EQ(effectsPlayed(), (Sounds{"se_02@30"}));
    ASSERT_NE(waitForNextScreen(settings), nullptr);
    EXPECT_EQ(log(), "settings tabbar 2, build chara");

    TabScreen* chara = runTabScreen(topSetup(2));
    // Removes the se_02 of the settings screen's tap before the top screen is tried.
    engine::SoundPlayer::getInstance()->clearEvents();
    tapTab(chara, 2);
    EXPECT_EQ(effectsPlayed(), (Sounds{"se_03@30"}));
    tapTab(chara, 0);
    // The log has nothing from the tap on row 2, so on the top screen the character tab reaches
    // neither the listener nor a new screen.
    EXPECT_EQ(log(), "chara tabbar 0, chara back");
    // The inner parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((effectsPlayed()), (Sounds{"se_03@30", "se_03@30"})) << "back sounds after the listener";
}

TEST_F(MenuTabbarLayerTest, ASecondTapIsIgnoredUntilCancelled)
{
    TabScreen* home = runTabScreen(topSetup(1));
    // No frames are stepped for a change between these three taps, so the second and third meet
    // the lock set by the first.
    tapTab(home, 3);
    tapTab(home, 2);
    tapTab(home, 4);
    EXPECT_EQ(log(), "home tabbar 3");
    EXPECT_EQ(effectsPlayed().size(), 1U);
    // Cancelling unlocks the bar and moves the selection from the alarm row back to home; it does
    // not stop the scene change.
    EXPECT_TRUE(home->bar()->cancelTapped());
    EXPECT_FALSE(home->bar()->isLocked());
    EXPECT_TRUE(home->bar()->getTab()->getSelected(1));
    ASSERT_NE(waitForNextScreen(home), nullptr);
    EXPECT_EQ(log(), "home tabbar 3, build alarm") << "the change already under way goes on";
}

TEST_F(MenuTabbarLayerTest, ATabWhoseScreenIsNotThereYetChangesNothing)
{
    // An empty target leaves tab 3 without a screen to build.
    MenuTabbarSceneManager::getInstance()->setTarget(3, {});
    TabScreen* home = runTabScreen(topSetup(1));
    tapTab(home, 3);
    // The missing target has to be noticed before the listener, the sound and the lock, or one of
    // these would show here.
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_FALSE(home->bar()->isLocked());
    EXPECT_TRUE(home->bar()->getTab()->getSelected(1));
    EXPECT_TRUE(harness().log().contains("no screen for tab 3"));
}

TEST_F(MenuTabbarLayerTest, TheRegistryKeepsOneBarPerScreen)
{
    MenuTabbarManager* bars = MenuTabbarManager::getInstance();
    TabScreen* home = runTabScreen(topSetup(1));
    EXPECT_EQ(bars->getTabbar(home), home->bar());
    EXPECT_EQ(home->bar()->getTag(), 11000);
    EXPECT_EQ(home->bar()->getLocalZOrder(), 10);
    MenuTabbarLayer* second = MenuTabbarLayer::create(MenuTabbarLayer::Menu{2}, home, home, true, true);
    // A screen that already has a bar refuses another, and the first stays registered.
    EXPECT_FALSE(bars->addTabbar(home, second));
    EXPECT_EQ(bars->getTabbar(home), home->bar());
    EXPECT_EQ(bars->getTabbar(nullptr), nullptr);
    EXPECT_EQ(bars->arrangementTabbar(MenuTabbarLayer::Menu{1}, nullptr, nullptr, true, true, 10, 11000), nullptr);
    // The bar's address serves as a key that no screen was registered under.
    EXPECT_FALSE(bars->removeTabbar(reinterpret_cast<BaseScene*>(second)));

    // A value that is not a tab selects nothing.
    MenuTabbarLayer* none = MenuTabbarLayer::create(MenuTabbarLayer::Menu{4}, home, nullptr, true, true);
    // The value 4 is a gap between the alarm tab's 3 and the menu tab's 5, even though a row 4
    // exists.
    EXPECT_FALSE(none->setMenu(MenuTabbarLayer::Menu{4}));
    EXPECT_EQ(none->getTab()->getSelected(), -1);
    // With no tab selected the bar takes up no height, so its top is at 0 from below and at the
    // full height from above.
    EXPECT_FLOAT_EQ(none->getTabPositionTop(), 0.0f);
    EXPECT_FLOAT_EQ(none->getTab2DPositionTop(), harness().visibleSize().height);

    runTabScreen(topSetup(3));
    harness().stepFrames(2);
    // The home screen is gone by now; its old address is used only as a lookup key.
    EXPECT_EQ(bars->getTabbar(home), nullptr) << "the base screen's destructor unregisters it";
}

} // namespace
