// The home sub-menu on the sample layout: present 120, touch game 160 and
// conversation 120 wide, all 100 high; clouds of 200 and 160.
#include "home/MainSubMenuLayer.h"

#include "engine/base/Scene.h"
#include "save/SVNewFlag.h"
#include "tests/home/CharacterWorld.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

// Builds a sub-menu inside a scene and checks its button layout, badges, cloud drift and refused
// creation. The fixture is itself the menu's callback, so a tapped button comes back through
// onSelectedSubMenu and lands in the call record as its number. makeMenu must run before buttons
// or clouds are looked up, and it already steps one frame, which the cloud positions count on.
// Badge visibility follows the flags in the shared SVNewFlag instance, set before the menu is made
// or refreshed.
class MainSubMenuLayerTest : public home_test::CharacterWorld, public MainSubMenuLayer::Callback {
protected:
    MainSubMenuLayer* makeMenu()
    {
        MainSubMenuLayer* menu = MainSubMenuLayer::create("main", this);
        if (menu != nullptr) {
            menu->setPosition(0.0f, 200.0f);
            scene()->addChild(menu, 2);
            // This frame already moves the clouds by one step. The positions in the cloud test
            // start from here, so one frame more or less would shift them by 0.1.
            harness().stepFrame();
        }
        return menu;
    }
    std::vector<MenuEx*> buttons(MainSubMenuLayer* menu) { return harness().findAll<MenuEx>(menu); }
    void onSelectedSubMenu(MainSubMenuLayer* /*layer*/, MainCommon::SubMenu menu) override
    {
        calls().record("menu " + std::to_string(static_cast<int>(menu)));
    }
};

TEST_F(MainSubMenuLayerTest, TheButtonsSpreadEvenlyAndATapReportsItsPlace)
{
    MainSubMenuLayer* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getContentSize(), engine::Size(640.0f, 100.0f));
    const std::vector<MenuEx*> row = buttons(menu);
    ASSERT_EQ(row.size(), 3u);
    // The buttons take 120 + 160 + 120 = 400 of the 640 width, and the remaining 240 makes four
    // gaps of 60. The second button thus starts at 60 + 120 + 60 = 240 and the third at 240 + 160
    // + 60 = 460.
    const float lefts[] = {60.0f, 240.0f, 460.0f};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const engine::Rect box = harness().screenBox(row[i]);
        EXPECT_FLOAT_EQ(box.getMinX(), lefts[i]) << "button " << i;
        EXPECT_FLOAT_EQ(box.getMinY(), 200.0f) << "button " << i;
        // The badge: 30 right of the left edge, 20 below the top.
        const engine::Vec2 badge = harness().screenCentre(menu->newIcons.at(static_cast<MainCommon::SubMenu>(i))->getImage());
        EXPECT_EQ(badge, engine::Vec2(lefts[i] + 30.0f, 300.0f - 20.0f)) << "badge " << i;
    }
    harness().tapNode(row[2]);
    harness().tapNode(row[0]);
    EXPECT_EQ(calls().joined(), "menu 2 menu 0");
}

TEST_F(MainSubMenuLayerTest, OnlyThePresentButtonShowsItsBadgeWhileAPresentIsNew)
{
    SVNewFlag* flags = SVNewFlag::getInstance();
    flags->setPresentItem(false);
    MainSubMenuLayer* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->newIcons.size(), 3u);
    for (const auto& [index, icon] : menu->newIcons) {
        EXPECT_FALSE(icon->isVisible()) << index;
    }
    ASSERT_TRUE(flags->setPresentItem(3, true));
    // The menu is told to read the flags again after each change; the test does not expect a badge
    // to follow a flag by itself.
    menu->updateNewIcon();
    EXPECT_TRUE(menu->newIcons.at(static_cast<MainCommon::SubMenu>(0))->isVisible());
    EXPECT_FALSE(menu->newIcons.at(static_cast<MainCommon::SubMenu>(1))->isVisible());
    EXPECT_FALSE(menu->newIcons.at(static_cast<MainCommon::SubMenu>(2))->isVisible());
    ASSERT_TRUE(flags->setPresentItem(3, false));
    menu->updateNewIcon();
    EXPECT_FALSE(menu->newIcons.at(static_cast<MainCommon::SubMenu>(0))->isVisible());
}

TEST_F(MainSubMenuLayerTest, TheCloudsDriftLeftAndComeBackFromTheRight)
{
    MainSubMenuLayer* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->clouds.size(), 2u);
    SpriteEx* left = menu->clouds.front();
    SpriteEx* right = menu->clouds.back();
    EXPECT_EQ(left->layoutRect.size.width, 200.0f);
    // The left cloud starts centred on the left edge and is gone with its first step.
    EXPECT_FLOAT_EQ(left->getPositionX(), 640.0f + 100.0f);
    // Half of its 160 width inside the right edge is 560, less the one step makeMenu has run.
    EXPECT_FLOAT_EQ(right->getPositionX(), 640.0f - 80.0f - 0.1f);
    harness().stepFrame();
    EXPECT_FLOAT_EQ(right->getPositionX(), 640.0f - 80.0f - 0.2f) << "0.1 a step";
    EXPECT_FLOAT_EQ(left->getPositionX(), 740.0f - 0.1f);
    EXPECT_FLOAT_EQ(left->getPositionY(), right->getPositionY() + 30.0f);
}

TEST_F(MainSubMenuLayerTest, AMenuWithoutOwnerOrEntryIsRefused)
{
    EXPECT_EQ(MainSubMenuLayer::create("main", nullptr), nullptr);
    // Only the entry name differs from makeMenu's call, so the null result comes from the missing
    // entry.
    EXPECT_EQ(MainSubMenuLayer::create("no_such_menu", this), nullptr);
}

} // namespace
