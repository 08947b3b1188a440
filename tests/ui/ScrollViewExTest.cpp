// The list container: buttons that share the list's touches, the 10-point line
// between a tap and a drag, the press that begins only on the list's content, and
// ready() sizing the content, the touch and the bar.
#include "engine/base/Scene.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/MenuEx.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// A vertical list 640 × 600 at (0, 180) over twenty 60-point rows, its top shown:
// row i is centred at container y 1170 − 60 i, on screen at 750 − 60 i.
class ScrollListTest : public ui_test::ScrollWorld {
protected:
    ScrollViewEx* addRows(int count = 20)
    {
        ScrollViewEx* list = addList(Size(640, 600), Vec2(0, 180), ScrollViewClone::VERTICAL);
        for (int i = 0; i < count; ++i) {
            addRow(list, "row" + std::to_string(i), Vec2(320, 1170.0f - 60.0f * static_cast<float>(i)));
        }
        EXPECT_TRUE(list->ready(60.0f * static_cast<float>(count), 1));
        return list;
    }
};

TEST_F(ScrollListTest, APressSurvivesTenPointsFromItsStartAndIsCancelledPastThem)
{
    struct Case {
        const char* what;
        std::vector<Vec2> path; // from the touch-down point
        bool clicks;
    };
    const Case cases[] = {
        {"exactly 10", {Vec2(0, -10)}, true},
        {"10.01", {Vec2(0, -10.01f)}, false},
        {"sideways 10.01", {Vec2(6, -8.01f)}, false},
        {"8 away and back", {Vec2(0, -8), Vec2(0, -4), Vec2(0, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls().clear();
        ScrollViewEx* list = addRows();
        const Vec2 start(320, 750);
        harness().touchDown(start);
        for (const Vec2& step : c.path) {
            harness().touchMove(start + step);
        }
        harness().touchUp(start + c.path.back());
        EXPECT_EQ(calls().count("row0 click"), c.clicks ? 1u : 0u) << log();
        EXPECT_EQ(calls().count("row0 selected"), 1u);
        EXPECT_EQ(calls().count("row0 unselected"), 1u) << "the press ends either way";
        harness().stepSeconds(0.5);
        list->removeFromParent();
    }
}

// A registered button shares its touch with the list, so a drag that starts on it
// scrolls the list; a cleared one swallows it again.
TEST_F(ScrollListTest, ADragStartingOnARegisteredButtonScrollsTheList)
{
    ScrollViewEx* list = addRows();
    ASSERT_EQ(list->getContentOffset().y, -600.0f);
    harness().drag(Vec2(320, 690), Vec2(320, 490), 5, 0);
    EXPECT_EQ(calls().count("row1 click"), 0u);
    EXPECT_LT(list->getContentOffset().y, -600.0f + 1.0f) << "dragging down at the top moves nothing";
    harness().drag(Vec2(320, 490), Vec2(320, 690), 5, 0);
    EXPECT_EQ(calls().count("row4 click"), 0u);
    EXPECT_GT(list->getContentOffset().y, -600.0f + 100.0f);
    harness().stepSeconds(2.0);

    list->clearMenuArray();
    const float offset = list->getContentOffset().y;
    const float row = 1170.0f - 60.0f * 10.0f + offset + 180.0f;
    harness().drag(Vec2(320, row), Vec2(320, row + 200), 5, 0);
    EXPECT_EQ(list->getContentOffset().y, offset) << "the button swallowed the drag";
}

TEST_F(ScrollListTest, APressBeginsOnlyOnTheListsVisibleContent)
{
    // Content 400 high in the 600 view sits at its top: screen y 380-780.
    ScrollViewEx* shortList = addList(Size(640, 600), Vec2(0, 180), ScrollViewClone::VERTICAL);
    addRow(shortList, "inside", Vec2(200, 200));  // screen y 580
    addRow(shortList, "below", Vec2(450, -100));  // screen y 280: in the view, off the content
    ASSERT_TRUE(shortList->ready(400, 1));
    harness().tap(Vec2(200, 580));
    harness().tap(Vec2(450, 280));
    EXPECT_EQ(log(), "inside selected, inside click, inside unselected");
    shortList->removeFromParent();
    calls().clear();

    // A long list scrolled down: a row above the view is on the content but outside it.
    ScrollViewEx* list = addRows();
    list->setContentOffset(Vec2(0, -400));
    harness().tap(Vec2(320, 950)); // row 0
    harness().tap(Vec2(320, 770)); // row 3
    EXPECT_EQ(log(), "row3 selected, row3 click, row3 unselected");
}

// A tap ends the list's touch before the click; the list's own end that follows
// changes nothing.
TEST_F(ScrollListTest, ATapEndsTheListsTouchBeforeTheClick)
{
    ScrollViewEx* list = addList(Size(640, 600), Vec2(0, 180), ScrollViewClone::VERTICAL);
    bool draggingAtClick = true;
    addRow(list, "row", Vec2(320, 1170), [&] { draggingAtClick = list->isDragging(); });
    ASSERT_TRUE(list->ready(1200, 1));
    harness().tap(Vec2(320, 750));
    EXPECT_EQ(calls().count("row click"), 1u);
    EXPECT_FALSE(draggingAtClick);
    harness().stepSeconds(0.5);
    EXPECT_EQ(list->getContentOffset().y, -600.0f);
    EXPECT_TRUE(notices.stopPages.empty()) << "a tap without movement is no scroll";
}

TEST_F(ScrollListTest, ReadySizesTheContentTheTouchAndTheBar)
{
    struct Case {
        ScrollViewClone::Direction direction;
        float length;
        float start;
        Size content;
        bool touch;
        Vec2 offset;
        bool barShown;
    };
    const Case cases[] = {
        {ScrollViewClone::VERTICAL, 1000, 1, Size(640, 1000), true, Vec2(0, -400), true},
        {ScrollViewClone::VERTICAL, 1000, 0, Size(640, 1000), true, Vec2(0, 0), true},
        {ScrollViewClone::VERTICAL, 1000, -150, Size(640, 1000), true, Vec2(0, -150), true},
        {ScrollViewClone::VERTICAL, 400, 1, Size(640, 400), false, Vec2(0, 200), false},
        {ScrollViewClone::HORIZONTAL, 1500, 1, Size(1500, 600), true, Vec2(0, 0), false},
        // Narrower content: the clamp without overshoot aligns the right edges.
        {ScrollViewClone::HORIZONTAL, 500, 1, Size(500, 600), false, Vec2(140, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.length << " " << c.start);
        ScrollViewEx* list = addList(Size(640, 600), Vec2(0, 180), c.direction);
        EXPECT_FALSE(list->isBounceable());
        ScrollBar* bar = ScrollBar::create(list, 0);
        ASSERT_NE(bar, nullptr);
        scene()->addChild(bar);
        list->setScrollBar(bar);
        ASSERT_TRUE(list->ready(c.length, c.start));
        EXPECT_EQ(list->getContentSize(), c.content);
        EXPECT_EQ(list->isTouchEnabled(), c.touch);
        EXPECT_EQ(list->getContentOffset(), c.offset);
        EXPECT_EQ(bar->getBar()->isVisible(), c.barShown);
        if (c.direction == ScrollViewClone::VERTICAL) {
            EXPECT_EQ(bar->getRange(), 600.0f - c.length);
        }
        list->removeFromParent();
        bar->removeFromParent();
    }
}

TEST_F(ScrollListTest, ReadyRefusesBothDirectionsAndNoneChangingNothing)
{
    for (auto direction : {ScrollViewClone::BOTH, ScrollViewClone::NONE}) {
        SCOPED_TRACE(direction);
        ScrollViewEx* list = addList(Size(640, 600), Vec2(0, 180), ScrollViewClone::VERTICAL);
        ASSERT_TRUE(list->ready(1000, 1));
        list->setDirection(direction);
        EXPECT_FALSE(list->ready(3000, 0));
        EXPECT_EQ(list->getContentSize(), Size(640, 1000));
        EXPECT_EQ(list->getContentOffset(), Vec2(0, -400));
        EXPECT_TRUE(list->isTouchEnabled());
        list->removeFromParent();
    }
}

} // namespace
