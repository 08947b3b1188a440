// The scroll bar: its length from the visible share of the content, its place from
// the offset, hidden while the content fits, and its resting opacity.
#include "engine/base/Scene.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewClone.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Size;
using engine::Vec2;

// A vertical view 600 wide and 600 high at (20, 180), its bar beside it; the view's
// top edge is at y 780.
class ScrollBarTest : public ui_test::ScrollWorld {
protected:
    void SetUp() override
    {
        ScrollWorld::SetUp();
        view = addView(Size(600, 600), Vec2(20, 180), ScrollViewClone::VERTICAL, Size(600, 600));
        bar = ScrollBar::create(view, ScrollBar::BAR_DEFAULT);
        ASSERT_NE(bar, nullptr);
        scene()->addChild(bar);
        view->setScrollBar(bar);
    }
    // Top and bottom edges of the bar image on screen.
    float top() const { return bar->getBar()->getPositionY() + bar->getBarLength() / 2.0f; }
    float bottom() const { return bar->getBar()->getPositionY() - bar->getBarLength() / 2.0f; }
    void lay(float content)
    {
        view->setContentSize(Size(600, content));
        bar->setBar(600.0f - content);
    }

    ScrollViewClone* view = nullptr;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, TheBarIsAsLongAsTheVisibleShareAndTravelsTheRest)
{
    EXPECT_FALSE(bar->getBar()->isVisible()) << "hidden until laid out";
    EXPECT_EQ(bar->getBar()->getPositionX(), 617.0f) << "flush with the view's right edge";

    lay(2400);
    ASSERT_TRUE(bar->getBar()->isVisible());
    EXPECT_EQ(bar->getBarLength(), 150.0f);
    EXPECT_EQ(bar->getTravel(), 450.0f);
    EXPECT_FLOAT_EQ(bar->getBar()->getScaleY() * bar->getBar()->getContentSize().height, 150.0f);

    struct Stop {
        float offset;
        float top;
    };
    // Top shown; halfway (−900 of −1800); the end; dragged past either end.
    for (const Stop& stop : {Stop{-1800, 780}, Stop{-900, 555}, Stop{0, 330}, Stop{-2000, 780}, Stop{200, 330}}) {
        SCOPED_TRACE(stop.offset);
        view->setContentOffset(Vec2(0, stop.offset));
        EXPECT_FLOAT_EQ(top(), stop.top);
    }
    EXPECT_FLOAT_EQ(bottom(), 180.0f);
}

TEST_F(ScrollBarTest, LongContentKeepsTwentyPointsAndContentThatFitsHidesTheBar)
{
    lay(60000);
    EXPECT_EQ(bar->getBarLength(), 20.0f);
    EXPECT_EQ(bar->getTravel(), 580.0f);
    EXPECT_TRUE(bar->getBar()->isVisible());
    lay(600);
    EXPECT_FALSE(bar->getBar()->isVisible());
    lay(2400);
    view->setVisible(false);
    EXPECT_FALSE(bar->isVisible()) << "the view takes its bar along";
}

// A range of 0 has no progress to show: the bar stays where it was, not at NaN.
TEST_F(ScrollBarTest, AZeroRangeLeavesTheBarWhereItWas)
{
    lay(2400);
    view->setContentOffset(Vec2(0, -900));
    const float before = bar->getBar()->getPositionY();
    bar->setBar(0.0f);
    view->setContentOffset(Vec2(0, -300));
    EXPECT_EQ(bar->getBar()->getPositionY(), before);
    EXPECT_FALSE(std::isnan(bar->getBar()->getPositionY()));
}

TEST_F(ScrollBarTest, OpacityIsAWholePercentOfFull)
{
    EXPECT_EQ(bar->getBar()->getOpacity(), 114) << "45 % at rest";
    bar->setBarOpacity(100);
    EXPECT_EQ(bar->getBar()->getOpacity(), 255);
    bar->setBarOpacity(0);
    EXPECT_EQ(bar->getBar()->getOpacity(), 0);
}

} // namespace
