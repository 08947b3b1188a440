/*
 * Plays touches on buttons and checks the order of their selected, click and unselected calls
 * together with MenuClone::_pExclusiveTouchMenu, the one pointer through which all menus agree on
 * who is pressed. A press takes that lock if it is free, and release, cancel, sliding off, removal
 * or a scene change gives it back. Later tests let buttons vanish in the middle of a press, where
 * a lock left behind would block the other buttons. The last two tests leave the lock aside and
 * check how MenuClone arranges its items around the window's centre.
 */
#include "ui/MenuClone.h"

#include "engine/base/Director.h"
#include "engine/widgets/MenuItem.h"
#include "engine/base/Scene.h"
#include "tests/ui/ButtonWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

// Presses, clicks and the app-wide press lock on two buttons side by side.
class MenuPressLockTest : public ui_test::ButtonWorld {
protected:
    void SetUp() override
    {
        ButtonWorld::SetUp();
        a = addButton("A", 100, 100);
        b = addButton("B", 300, 100);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // buttons without checking them again.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    // The offset runs along y because the buttons lie 200 apart along x, where the same step
    // sideways would land on the neighbour.
    static Vec2 outside(const MenuEx* button) { return centre(button) + Vec2(0, 200); }
    // Reads the look and not the callbacks, since a press that is refused shows the pressed image
    // without calling the selected function.
    static bool showsPressed(const MenuEx* button) { return button->getImage(1)->isVisible(); }

    MenuEx* a = nullptr;
    MenuEx* b = nullptr;
};

TEST_F(MenuPressLockTest, ATapSelectsClicksThenUnselects)
{
    harness().touchDown(centre(a));
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, a);
    EXPECT_TRUE(showsPressed(a));
    harness().touchUp(centre(a));
    EXPECT_EQ(log(), "A selected, A click, A unselected") << "the click runs before the unselect";
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    EXPECT_FALSE(showsPressed(a));
}

// B's press is refused while A holds the lock, and the refusal lasts until that finger lifts, even
// though A frees the lock earlier. B then gets an unselected call without a selected one before
// it, so unselected functions must cope with that.
TEST_F(MenuPressLockTest, WithTwoFingersOnlyTheFirstButtonFires)
{
    harness().touchDown(centre(a), 0);
    harness().touchDown(centre(b), 1);
    EXPECT_TRUE(showsPressed(b)) << "a refused press still shows its pressed image";
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, a);
    harness().touchUp(centre(a), 0);
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    harness().touchUp(centre(b), 1);
    EXPECT_EQ(log(), "A selected, A click, A unselected, B unselected");

    calls().clear();
    harness().tap(centre(b));
    EXPECT_EQ(log(), "B selected, B click, B unselected") << "the refusal ended with its press";
}

// A freed lock is not handed to a finger that is already resting on B. Sliding off ends the
// refused press with "B unselected", and sliding back counts as a new one that can take the lock
// and click.
TEST_F(MenuPressLockTest, ARefusedPressTakesTheFreedLockOnlyAfterLeavingAndComingBack)
{
    harness().touchDown(centre(a), 0);
    harness().touchDown(centre(b), 1);
    harness().touchUp(centre(a), 0);
    calls().clear();
    harness().touchMove(outside(b), 1);
    harness().touchMove(centre(b), 1);
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, b);
    harness().touchUp(centre(b), 1);
    EXPECT_EQ(log(), "B unselected, B selected, B click, B unselected");
}

TEST_F(MenuPressLockTest, SlidingOffFreesTheLockAndSlidingBackTakesIt)
{
    harness().touchDown(centre(a));
    harness().touchMove(outside(a));
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    // Finger 0 is still down but rests on no button, so the lock is free and finger 1 can complete
    // a whole tap on B in between.
    harness().tap(centre(b), 1);
    harness().touchMove(centre(a));
    harness().touchUp(centre(a));
    EXPECT_EQ(log(), "A selected, A unselected, B selected, B click, B unselected, A selected, A click, A unselected");

    calls().clear();
    harness().touchDown(centre(a));
    harness().touchMove(outside(a));
    harness().touchUp(outside(a));
    EXPECT_EQ(log(), "A selected, A unselected") << "released outside: no click";
}

// A menu follows one finger at a time. Finger 1 neither selects again nor clicks when it lifts,
// and A stays pressed until finger 0 lifts.
TEST_F(MenuPressLockTest, ASecondFingerOnTheSameMenuIsRefused)
{
    harness().touchDown(centre(a), 0);
    harness().touchDown(centre(a) + Vec2(10, 0), 1);
    harness().touchUp(centre(a), 1);
    EXPECT_EQ(log(), "A selected");
    harness().touchUp(centre(a), 0);
    EXPECT_EQ(log(), "A selected, A click, A unselected");
}

// A cancel cleans up like a release, with the unselected call and the lock given back, but leaves
// out the click.
TEST_F(MenuPressLockTest, ACancelledPressGivesNoClick)
{
    harness().touchDown(centre(a));
    harness().touchCancel();
    EXPECT_EQ(log(), "A selected, A unselected");
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
}

TEST_F(MenuPressLockTest, DisabledHiddenAndOutOfAreaMenusRefusePresses)
{
    a->setEnabled(false);
    harness().tap(centre(a));
    a->setEnabled(true);

    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    MenuEx* inner = addButton("C", 100, 300, holder);
    // C itself stays visible and enabled; hiding only its parent has to be enough to refuse the
    // tap.
    holder->setVisible(false);
    harness().tap(centre(inner));
    EXPECT_EQ(log(), "") << "disabled, and below an invisible ancestor";

    holder->setVisible(true);
    inner->touchArea = engine::Rect(0, 0, 0, 500); // width 0: no limit
    harness().tap(centre(inner));
    EXPECT_EQ(log(), "C selected, C click, C unselected");

    calls().clear();
    // The area is compared with the touch point and not with the button's own rect: 10 by 10 at
    // the window's corner misses the centre of C, while 2 by 2 around that centre is enough.
    inner->touchArea = engine::Rect(0, 0, 10, 10);
    harness().tap(centre(inner));
    EXPECT_EQ(log(), "");
    inner->touchArea = engine::Rect(centre(inner) - Vec2(1, 1), engine::Size(2, 2));
    harness().tap(centre(inner));
    EXPECT_EQ(log(), "C selected, C click, C unselected");
}

TEST_F(MenuPressLockTest, AButtonHeldWhileItsScreenIsReplacedDoesNotBlockTheNewScreen)
{
    // The point is read before the scene changes, because the button may no longer exist when
    // finger 0 is lifted at the end.
    const Vec2 held = centre(a);
    harness().touchDown(held, 0);
    engine::Scene* next = engine::Scene::create();
    harness().runScene(next);
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    EXPECT_EQ(log(), "A selected, A unselected") << "leaving the scene unselects";

    MenuEx* c = addButton("C", 100, 400, next);
    harness().tap(centre(c), 1);
    // This release belongs to a press that already ended with the old scene, so it must add
    // nothing to the log.
    harness().touchUp(held, 0);
    EXPECT_EQ(log(), "A selected, A unselected, C selected, C click, C unselected");
}

TEST_F(MenuPressLockTest, AClickThatRemovesItsOwnButtonLeavesTheLockFree)
{
    MenuEx* self = nullptr;
    picojson::object e = ui_test::element(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50,"disp_x":100,"disp_y":400})");
    // The selected function is null here, so the log starts with the click. The sender of a sprite
    // button's click is the button itself, which is what the cast below relies on.
    self = MenuEx::createFromSettingJsonKey(
        e, false, engine::Color3B::GRAY, 48,
        [&](engine::Ref* sender) {
            calls().record("self click");
            static_cast<MenuEx*>(sender)->removeFromParent();
        },
        nullptr, recorder("self", "unselected"), engine::Size::ZERO);
    ASSERT_NE(self, nullptr);
    scene()->addChild(self);
    // Taken before the tap, since the button may be gone once its click has run.
    const Vec2 at = centre(self);
    harness().tap(at);
    harness().stepFrame(); // the removed button goes
    EXPECT_EQ(log(), "self click, self unselected") << "unselected once";
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    // A real tap on another button proves that the lock is usable again, beyond the pointer being
    // null.
    harness().tap(centre(a));
    EXPECT_EQ(calls().count("A click"), 1u);
}

TEST_F(MenuPressLockTest, AClickThatRebuildsItsListLeavesTheLockFree)
{
    engine::Node* list = engine::Node::create();
    scene()->addChild(list);
    MenuEx* row = addButton("row", 100, 400, list);
    const Vec2 rowAt = centre(row);
    MenuEx* rebuilt = nullptr;
    // The new button appears at the spot of the old one while the touch is still being handled.
    // That touch must not press it, and the removed row must still get its single unselected call.
    auto rebuild = [&](engine::Ref*) {
        calls().record("rebuild");
        list->removeAllChildren();
        rebuilt = addButton("new", 100, 400, list);
    };
    // Replacing the item's callback takes the place of the logged click function, which is why
    // "row click" does not show up in the log.
    static_cast<engine::MenuItem*>(row->getChildren().at(0))->setCallback(rebuild);
    harness().tap(rowAt);
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    ASSERT_NE(rebuilt, nullptr);
    harness().stepFrame();
    harness().tap(centre(rebuilt));
    EXPECT_EQ(log(), "row selected, rebuild, row unselected, new selected, new click, new unselected");
}

TEST_F(MenuPressLockTest, RemovingTheTrackedItemUnselectsIt)
{
    harness().touchDown(centre(a));
    auto* item = static_cast<engine::MenuItem*>(a->getChildByTag(a->getTag()));
    ASSERT_NE(item, nullptr);
    // The extra reference keeps the item alive after removeChild, so its selected state can still
    // be read; the release at the end balances it.
    item->retain();
    a->removeChild(item);
    EXPECT_EQ(log(), "A selected, A unselected");
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    harness().touchUp(centre(a));
    EXPECT_EQ(log(), "A selected, A unselected") << "no click and no second unselect";
    item->release();
}

TEST_F(MenuPressLockTest, AButtonThatGoesAwayHoldingTheLockFreesIt)
{
    picojson::object e = ui_test::element(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50})");
    MenuEx* loose = MenuEx::createFromSettingJsonKeyScale(e, engine::Color3B::GRAY, nullptr);
    ASSERT_NE(loose, nullptr);
    // With the extra reference taken, and the pool's reference gone after one frame, the release
    // below is the last one and destroys the button.
    loose->retain();
    harness().stepFrame(); // the autorelease pool lets go
    // The button is in no scene and cannot be touched, so the lock is set by hand. If the button
    // did not clear it on destruction, the pointer would refer to freed memory.
    MenuClone::_pExclusiveTouchMenu = loose;
    loose->release();
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
}

TEST_F(MenuPressLockTest, ButtonsWithoutFunctionsStillPressAndHoldTheLock)
{
    picojson::object e = ui_test::element(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50,"disp_x":100,"disp_y":400})");
    MenuEx* silent = MenuEx::createFromSettingJsonKey(e, engine::Color3B::GRAY, nullptr);
    ASSERT_NE(silent, nullptr);
    scene()->addChild(silent);
    harness().touchDown(centre(silent), 0);
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, silent);
    // A's tap is refused, so of its three calls only the unselected one is logged.
    harness().tap(centre(a), 1);
    harness().touchUp(centre(silent), 0);
    EXPECT_EQ(log(), "A unselected") << "the silent button held the lock";
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
}

TEST_F(MenuPressLockTest, TheMenuLayerCoversTheWindowAndNamesItself)
{
    MenuClone* menu = MenuClone::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getContentSize(), harness().director()->getWinSize());
    menu->setTag(12);
    EXPECT_EQ(menu->getDescription(), "<Menu | Tag = 12>");

    // Items at the menu's origin show at the window's centre.
    engine::MenuItem* first = engine::MenuItem::create([this](engine::Ref*) { calls().record("first"); });
    first->setContentSize(engine::Size(40, 20));
    engine::MenuItem* second = engine::MenuItem::create([this](engine::Ref*) { calls().record("second"); });
    second->setContentSize(engine::Size(40, 30));
    MenuClone* pair = MenuClone::createWithArray({first, second});
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    // The heights 20 and 30 with a gap of 5 make 55, centred on the origin: the first item's
    // centre is 27.5 - 10 = 17.5 and the second's is 27.5 - 20 - 5 - 15 = -12.5.
    pair->alignItemsVertically();
    EXPECT_EQ(first->getPosition(), Vec2(0, 17.5f));
    EXPECT_EQ(second->getPosition(), Vec2(0, -12.5f));
    scene()->addChild(pair);
    const engine::Size win = harness().director()->getWinSize();
    // 20 above the centre lies within the first item, which spans 7.5 to 27.5; 20 below lies
    // within the second, which spans -27.5 to 2.5.
    harness().tap(Vec2(win.width / 2, win.height / 2 + 20));
    harness().tap(Vec2(win.width / 2, win.height / 2 - 20));
    EXPECT_EQ(log(), "first, second");

    // Two widths of 40 and a padding of 10 make 90, so the centres are at -45 + 20 = -25 and 45 -
    // 20 = 25.
    pair->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(first->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(second->getPosition(), Vec2(25, 0));
}

TEST_F(MenuPressLockTest, RowAndColumnFormsSpreadItemsOverTheWindow)
{
    std::vector<engine::MenuItem*> items;
    for (float height : {20.0f, 30.0f, 10.0f, 50.0f}) {
        items.push_back(engine::MenuItem::create([](engine::Ref*) {}));
        items.back()->setContentSize(engine::Size(40, height));
    }
    MenuClone* menu = MenuClone::createWithArray({items[0], items[1], items[2], items[3]});
    ASSERT_NE(menu, nullptr);
    const engine::Size win = harness().director()->getWinSize();
    // A small tolerance is needed because thirds and fifths of the window width are not exact in
    // floating point.
    auto near = [](Vec2 actual, Vec2 expected) {
        return std::abs(actual.x - expected.x) < 0.01f && std::abs(actual.y - expected.y) < 0.01f;
    };

    // Rows of 2 and 1 items: row heights 30 and 10, 5 between, centred on the origin;
    // the fourth item is beyond the counts and stays where it was.
    items[3]->setPosition(7, 7);
    // The block is 30 + 5 + 10 = 45 high. Its rows are centred at 22.5 - 15 = 7.5 and 22.5 - 30 -
    // 5 - 5 = -17.5. Across, a row of n items divides the window into n + 1 equal parts, so two
    // items stand at one and two thirds.
    menu->alignItemsInColumns({2, 1});
    EXPECT_TRUE(near(items[0]->getPosition(), Vec2(win.width / 3 - win.width / 2, 7.5f)));
    EXPECT_TRUE(near(items[1]->getPosition(), Vec2(2 * win.width / 3 - win.width / 2, 7.5f)));
    EXPECT_TRUE(near(items[2]->getPosition(), Vec2(0, -17.5f)));
    EXPECT_EQ(items[3]->getPosition(), Vec2(7, 7));

    // Columns of 1 and 3 items, each 40 wide, the first item of a column on top.
    menu->alignItemsInRowsWithArray({1, 3});
    EXPECT_TRUE(near(items[0]->getPosition(), Vec2(-22.5f, 0)));
    EXPECT_TRUE(near(items[1]->getPosition(), Vec2(22.5f, win.height / 4)));
    EXPECT_TRUE(near(items[2]->getPosition(), Vec2(22.5f, 0)));
    EXPECT_TRUE(near(items[3]->getPosition(), Vec2(22.5f, -win.height / 4)));

    // Counts below 1 are passed over; no counts change nothing.
    menu->alignItemsInColumns({0, 4});
    EXPECT_TRUE(near(items[3]->getPosition(), Vec2(4 * win.width / 5 - win.width / 2, 0)));
    menu->alignItemsInColumnsWithArray({});
    EXPECT_TRUE(near(items[3]->getPosition(), Vec2(4 * win.width / 5 - win.width / 2, 0)));
}

} // namespace
