// Where a scroll view comes to rest: relocation onto whole pages and into the limits,
// the one-page limit of a fling, the stop notice and when it does not come, setPage,
// tap centring and the base positions of picker rows.
#include "engine/base/Scene.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/ScrollViewClone.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

class ScrollPagingTest : public ui_test::ScrollWorld {
protected:
    // A horizontal pager of five 640-wide pages in a 640 × 400 view at (0, 200).
    ScrollViewClone* addPager()
    {
        ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::HORIZONTAL, Size(3200, 400));
        view->setPaging(true);
        return view;
    }
    // Down, one step past the threshold, two long steps, up: a strong fling.
    void fling(float from, float way)
    {
        harness().touchDown(Vec2(from, 400));
        harness().touchMove(Vec2(from + way * 10.0f, 400));
        harness().touchMove(Vec2(from + way * 100.0f, 400));
        harness().touchMove(Vec2(from + way * 200.0f, 400));
        harness().touchUp(Vec2(from + way * 200.0f, 400));
    }
};

TEST_F(ScrollPagingTest, RelocationRoundsToTheNearestPageHalfAwayFromZeroWithinTheLimits)
{
    struct Case {
        bool paging;
        ScrollViewClone::Direction direction;
        Size content;
        Vec2 seen;
        Vec2 settles;
        int page; // after the snap's stop notice
    };
    const Case cases[] = {
        {true, ScrollViewClone::HORIZONTAL, Size(3200, 400), Vec2(-959, 0), Vec2(-640, 0), 1},
        {true, ScrollViewClone::HORIZONTAL, Size(3200, 400), Vec2(-960, 0), Vec2(-1280, 0), 2},
        {true, ScrollViewClone::HORIZONTAL, Size(3200, 400), Vec2(-3000, 0), Vec2(-2560, 0), 4},
        {true, ScrollViewClone::HORIZONTAL, Size(3200, 400), Vec2(150, 30), Vec2(0, 30), 0},
        // Without paging only the limits count; narrower content sits at the left.
        {false, ScrollViewClone::HORIZONTAL, Size(3200, 400), Vec2(-959, 0), Vec2(-959, 0), 0},
        {false, ScrollViewClone::HORIZONTAL, Size(300, 400), Vec2(-100, 0), Vec2(0, 0), 0},
        // Shorter content sits at the top of a vertical view.
        {false, ScrollViewClone::VERTICAL, Size(640, 100), Vec2(0, -50), Vec2(0, 300), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seen.x << ", " << c.seen.y << " paging " << c.paging);
        notices = {};
        ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), c.direction, c.content);
        view->setPaging(c.paging);
        view->setContentOffset(c.seen);
        view->relocateContainer(true);
        harness().stepSeconds(0.2);
        EXPECT_EQ(view->getContentOffset(), c.settles);
        ASSERT_EQ(notices.stopPages.size(), 1u);
        EXPECT_EQ(notices.stopPages[0], c.page);
        view->removeFromParent();
    }
}

// Page 2 of 5 with the page limit on: a strong fling either way is held at the next
// page, where inertia stops with nothing left to snap, so the stop notice comes in
// that frame with the new page. With the limit off the same fling runs on and snaps.
TEST_F(ScrollPagingTest, ThePageLimitHoldsAFlingAtTheNextPageAndReportsAtOnce)
{
    struct Case {
        bool limit;
        float from;
        float way;
        float held;
        int page;
    };
    const Case cases[] = {
        {true, 600, -1, -1920, 3},
        {true, 40, 1, -640, 1},
        {false, 600, -1, -2560, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " way " << c.way);
        notices = {};
        ScrollViewClone* view = addPager();
        view->setPageLimit(c.limit);
        ASSERT_TRUE(view->setPage(5, 2));
        fling(c.from, c.way);
        ASSERT_EQ(view->getContentOffset().x, -1280.0f + c.way * 190.0f);

        double heldAt = -1.0;
        for (int frame = 0; frame < 240 && notices.stopPages.empty(); ++frame) {
            harness().stepFrame();
            if (heldAt < 0.0 && view->getContentOffset().x == c.held) {
                heldAt = now();
            }
        }
        ASSERT_EQ(notices.stopPages.size(), 1u);
        EXPECT_EQ(notices.stopPages[0], c.page);
        EXPECT_EQ(view->getCurrentPage(), c.page);
        EXPECT_EQ(view->getContentOffset().x, c.held);
        // Held: reported in that frame. Without the limit: when the snap arrives there.
        EXPECT_EQ(notices.stopTimes[0], heldAt);
        harness().stepSeconds(0.5);
        EXPECT_EQ(notices.stopPages.size(), 1u);
        view->removeFromParent();
    }
}

TEST_F(ScrollPagingTest, AnAnimatedSnapReportsWhenItsMoveEnds)
{
    ScrollViewClone* view = addPager();
    view->setContentOffset(Vec2(-700, 0));
    const double start = now();
    view->relocateContainer(true);
    harness().stepFrames(8);
    EXPECT_TRUE(notices.stopPages.empty());
    EXPECT_GT(view->getContentOffset().x, -700.0f);
    EXPECT_LT(view->getContentOffset().x, -640.0f);
    harness().stepFrame();
    ASSERT_EQ(notices.stopPages.size(), 1u);
    EXPECT_NEAR(notices.stopTimes[0] - start, 0.15, 1e-4);
    EXPECT_EQ(view->getContentOffset(), Vec2(-640, 0));
    EXPECT_EQ(notices.stopPages[0], 1);
}

TEST_F(ScrollPagingTest, TapsCancelsSetPageAndPlainOffsetsSendNoStopNotice)
{
    test_support::HeadlessHarness& h = harness();
    struct Case {
        const char* what;
        std::function<void(ScrollViewClone*)> act;
        int scrolls;
    };
    const Case cases[] = {
        {"tap", [&](ScrollViewClone*) { h.tap(Vec2(300, 400)); }, 0},
        {"cancelled drag",
         [&](ScrollViewClone*) {
             h.touchDown(Vec2(300, 400));
             h.touchMove(Vec2(290, 400));
             h.touchMove(Vec2(250, 400));
             h.touchCancel();
         },
         2},
        {"setPage", [](ScrollViewClone* v) { EXPECT_TRUE(v->setPage(3, 1)); }, 1},
        {"plain offset", [](ScrollViewClone* v) { v->setContentOffset(Vec2(-300, 0)); }, 1},
        // An animation replaced by a newer one reports only for the newer one.
        {"replaced animation",
         [&](ScrollViewClone* v) {
             v->setContentOffset(Vec2(-640, 0), true);
             h.stepFrames(3);
             v->setContentOffset(Vec2(-1280, 0), true);
             h.stepSeconds(0.5);
             EXPECT_EQ(notices.stopPages, std::vector<int>{2});
             notices.stopPages.clear();
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices = {};
        ScrollViewClone* view = addPager();
        c.act(view);
        harness().stepSeconds(1.0);
        EXPECT_TRUE(notices.stopPages.empty());
        if (c.scrolls >= 0) {
            EXPECT_EQ(notices.scrolls, c.scrolls);
        }
        view->removeFromParent();
    }
}

TEST_F(ScrollPagingTest, SetPageMovesToThePageOrRefusesBadArgumentsChangingNothing)
{
    ScrollViewClone* view = addPager();
    EXPECT_TRUE(view->setPage(3, 1));
    EXPECT_EQ(view->getContentOffset(), Vec2(-640, 0));
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getCurrentPage(), 1);

    const int bad[][2] = {{3, 3}, {0, 0}, {3, -1}, {-1, 0}};
    for (const auto& args : bad) {
        SCOPED_TRACE(testing::Message() << args[0] << ", " << args[1]);
        EXPECT_FALSE(view->setPage(args[0], args[1]));
    }
    for (Size page : {Size(0, 400), Size(640, 0)}) {
        view->setPageSize(page);
        EXPECT_FALSE(view->setPage(5, 2));
    }
    EXPECT_EQ(view->getContentOffset(), Vec2(-640, 0));
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getCurrentPage(), 1);

    // The view size and a new container bring the page size back to the view size.
    view->setViewSize(Size(320, 400));
    EXPECT_EQ(view->getPageSize(), Size(320, 400));
    view->setPageSize(Size(10, 10));
    view->setContainer(engine::Layer::create());
    EXPECT_EQ(view->getPageSize(), Size(320, 400));
}

// A page side of 0 has no whole pages: relocation and tap centring keep that axis
// where it is and the current page stays, instead of dividing by zero.
TEST_F(ScrollPagingTest, AZeroPageSideLeavesThatAxisAndThePageAsTheyAre)
{
    ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::BOTH, Size(3200, 1200));
    view->setPaging(true);
    view->setTapCentering(true);
    ASSERT_TRUE(view->setPage(5, 2));
    view->setPageSize(Size(0, 0));
    view->setContentOffset(Vec2(-1000, -300));
    view->relocateContainer(true);
    harness().stepSeconds(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1000, -300));
    EXPECT_EQ(view->getCurrentPage(), 2);
    ASSERT_EQ(notices.stopPages.size(), 1u);

    // A tap 100 points below the middle brings that point up by 100.
    harness().tap(Vec2(320, 300));
    harness().stepSeconds(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1000, -200));
    EXPECT_EQ(view->getCurrentPage(), 2);
}

// A drum picker column: rows of 80 paged one by one, the tapped row comes to the
// middle, and the base positions let the first and last rows rest there too.
TEST_F(ScrollPagingTest, TapCentringBringsTheTappedRowToTheMiddleOnAWholeRow)
{
    ScrollViewClone* view = addView(Size(200, 400), Vec2(100, 200), ScrollViewClone::VERTICAL, Size(200, 800));
    view->setPaging(true);
    view->setTapCentering(true);
    view->setPageSize(Size(200, 80));
    for (int i = 0; i < 10; ++i) {
        engine::Node* row = engine::Node::create();
        row->setPosition(0, 720.0f - 80.0f * static_cast<float>(i));
        view->addChild(row, 0, 100 + i);
    }
    view->setPageBasePosition(Vec2(0, 200), Size(200, 800), 100, 10);
    EXPECT_EQ(view->getContentSize(), Size(200, 1120));
    EXPECT_EQ(view->getContainer()->getChildByTag(100)->getPosition(), Vec2(0, 880));
    EXPECT_EQ(view->getContainer()->getChildByTag(109)->getPosition(), Vec2(0, 160));

    view->setContentOffset(Vec2(0, -720)); // the top of the content shown
    // 70 points below the middle: −720 + 70 = −650 rounds to −640, one row on.
    harness().tap(Vec2(200, 330));
    harness().stepSeconds(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -640));
    ASSERT_EQ(notices.stopPages.size(), 1u);
    // A tap on the middle row itself moves nothing and reports nothing.
    harness().tap(Vec2(200, 400));
    harness().stepSeconds(0.2);
    EXPECT_EQ(notices.stopPages.size(), 1u);
}

} // namespace
