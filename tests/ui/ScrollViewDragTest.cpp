// Dragging a scroll view: the start threshold in inches, the frame-by-frame inertia,
// the limits without overshoot, and which fingers the view takes.
#include "engine/base/Scene.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/ScrollViewClone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using engine::Size;
using engine::Vec2;

struct Screen {
    const char* name;
    int dpi;
    Size frame;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

// The start threshold is 7/160 inch: 7 points on a 160-dpi screen drawn one pixel a
// point, 12.44 points on a 480-dpi phone that draws 1.6875 pixels a point.
class ScrollThresholdTest : public ui_test::ScrollWorld, public ::testing::WithParamInterface<Screen> {
protected:
    Size frameSize() const override { return GetParam().frame; }
    void SetUp() override
    {
        ScrollWorld::SetUp();
        setDpi(GetParam().dpi);
        const float scale = GetParam().frame.width / 640.0f;
        threshold = 7.0f / 160.0f * static_cast<float>(GetParam().dpi) / scale;
    }
    float threshold = 0.0f;
};

TEST_P(ScrollThresholdTest, AMoveBelowTheThresholdIsNoMoveAndTheStepPastItDoesNotScroll)
{
    struct Case {
        ScrollViewClone::Direction direction;
        Vec2 unit; // the way the finger goes
    };
    const Case cases[] = {{ScrollViewClone::HORIZONTAL, Vec2(-1.0f, 0.0f)}, {ScrollViewClone::VERTICAL, Vec2(0.0f, -1.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        ScrollViewClone* view = addView(Size(400, 400), Vec2(100, 200), c.direction, Size(2000, 2000));
        view->setContentOffset(Vec2(-800, -800));
        const Vec2 start(300, 400);

        // Below the threshold: nothing scrolls, and the lift is a tap (no inertia, no stop).
        notices = {};
        harness().touchDown(start);
        harness().touchMove(start + c.unit * (threshold - 0.05f));
        harness().touchUp(start + c.unit * (threshold - 0.05f));
        harness().stepSeconds(1.0);
        EXPECT_EQ(view->getContentOffset(), Vec2(-800, -800));
        EXPECT_EQ(notices.scrolls, 0);
        EXPECT_TRUE(notices.stopPages.empty());

        // Past it: the passing step holds the content, the next ones move it with the finger.
        harness().touchDown(start);
        harness().touchMove(start + c.unit * (threshold + 0.05f));
        EXPECT_EQ(view->getContentOffset(), Vec2(-800, -800));
        harness().touchMove(start + c.unit * (threshold + 20.05f));
        const Vec2 moved = view->getContentOffset() - Vec2(-800, -800);
        EXPECT_NEAR(moved.x, c.unit.x * 20.0f, 1e-3);
        EXPECT_NEAR(moved.y, c.unit.y * 20.0f, 1e-3);
        harness().touchCancel();
        view->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrollThresholdTest,
                         ::testing::Values(Screen{"Dpi160", 160, Size(640, 960)},
                                           Screen{"Phone480", 480, Size(1080, 1920)}),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return screen.param.name; });

using ScrollDragTest = ui_test::ScrollWorld;

// After the lift the content keeps the last step, losing 5 % of it each frame; once the
// step is 1 point or less it stops, and being inside its limits it reports at once.
TEST_F(ScrollDragTest, InertiaMovesByTheLastStepAndKeeps95PercentOfItEachFrame)
{
    ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::HORIZONTAL, Size(6400, 400));
    harness().touchDown(Vec2(600, 400));
    harness().touchMove(Vec2(590, 400)); // past the 7 points: no scroll
    harness().touchMove(Vec2(560, 400)); // -30
    harness().touchUp(Vec2(560, 400));
    ASSERT_EQ(view->getContentOffset().x, -30.0f);

    float x = -30.0f;
    float step = -30.0f;
    int frames = 0;
    while (std::fabs(step) > 1.0f) {
        x += step;
        step *= 0.95f;
        harness().stepFrame();
        ++frames;
        ASSERT_EQ(view->getContentOffset().x, x) << "frame " << frames;
        ASSERT_EQ(notices.stopPages.size(), std::fabs(step) > 1.0f ? 0u : 1u) << "frame " << frames;
    }
    EXPECT_EQ(frames, 67);
    harness().stepSeconds(1.0);
    EXPECT_EQ(view->getContentOffset().x, x);
    EXPECT_EQ(notices.stopPages.size(), 1u);
}

// Without overshoot the container stays inside its limits on every frame of a drag
// beyond either end and of the fling that follows.
TEST_F(ScrollDragTest, WithoutBounceTheContainerNeverLeavesItsLimits)
{
    ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::VERTICAL, Size(640, 1000));
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -300));
    const float low = view->minContainerOffset().y;
    const float high = view->maxContainerOffset().y;
    ASSERT_EQ(low, -600.0f);
    ASSERT_EQ(high, 0.0f);
    for (float way : {1.0f, -1.0f}) {
        SCOPED_TRACE(way);
        view->setContentOffset(Vec2(0, -300));
        // 348 points after the threshold step: past either end from the middle.
        float y = way > 0.0f ? 210.0f : 590.0f;
        harness().touchDown(Vec2(320, y));
        for (int i = 0; i < 30; ++i) {
            y += way * 12.0f;
            harness().touchMove(Vec2(320, y));
            const float offset = view->getContentOffset().y;
            ASSERT_TRUE(offset >= low && offset <= high) << offset;
        }
        harness().touchUp(Vec2(320, y));
        for (int frame = 0; frame < 120; ++frame) {
            harness().stepFrame();
            const float offset = view->getContentOffset().y;
            ASSERT_TRUE(offset >= low && offset <= high) << offset;
        }
        EXPECT_EQ(view->getContentOffset().y, way > 0.0f ? high : low);
    }
}

TEST_F(ScrollDragTest, NoFingerJoinsAMovedDragAndAFourthTouchIsRefused)
{
    ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::VERTICAL, Size(640, 2000));
    test_support::CallRecorder& below = calls();
    below.addTouchListener(scene(), "scene", false, true);

    harness().touchDown(Vec2(100, 300), 1);
    harness().touchMove(Vec2(100, 320), 1); // past the threshold
    harness().touchDown(Vec2(200, 300), 2);
    EXPECT_EQ(below.count("began:scene#2"), 1u) << "the view refuses the second finger";
    EXPECT_EQ(below.count("began:scene#1"), 0u) << "the view swallows the first";
    harness().touchUp(Vec2(100, 320), 1);
    harness().touchUp(Vec2(200, 300), 2);
    view->resetScrolling();

    // Fingers that have not moved: three are tracked, the fourth goes below.
    harness().touchesDown({{3, Vec2(100, 300)}, {4, Vec2(200, 300)}, {5, Vec2(300, 300)}, {6, Vec2(400, 300)}});
    EXPECT_EQ(below.count("began:scene#3") + below.count("began:scene#4") + below.count("began:scene#5"), 0u);
    EXPECT_EQ(below.count("began:scene#6"), 1u);
    EXPECT_FALSE(view->isDragging()) << "two fingers or more do not drag";
    harness().touchesUp({{3, Vec2(100, 300)}, {4, Vec2(200, 300)}, {5, Vec2(300, 300)}, {6, Vec2(400, 300)}});
}

// A pinch zooms by the change of the fingers' distance; one that starts with both
// fingers on one point has no distance to compare with and leaves the zoom as it is.
TEST_F(ScrollDragTest, PinchZoomsByTheFingersDistanceButNotFromASinglePoint)
{
    ScrollViewClone* view = addView(Size(640, 400), Vec2(0, 200), ScrollViewClone::BOTH, Size(640, 400));
    view->setMinScale(0.5f);
    view->setMaxScale(3.0f);

    harness().touchesDown({{1, Vec2(300, 400)}, {2, Vec2(300, 400)}});
    harness().touchMove(Vec2(400, 400), 2);
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_EQ(notices.zooms, 0);
    EXPECT_TRUE(std::isfinite(view->getContentOffset().x) && std::isfinite(view->getContentOffset().y));
    harness().touchesUp({{1, Vec2(300, 400)}, {2, Vec2(400, 400)}});

    harness().touchesDown({{1, Vec2(250, 400)}, {2, Vec2(350, 400)}});
    harness().touchMove(Vec2(450, 400), 2);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    EXPECT_EQ(notices.zooms, 1);
    harness().touchesUp({{1, Vec2(250, 400)}, {2, Vec2(450, 400)}});

    // The default limits keep the zoom at 1.
    view->setMinScale(1.0f);
    view->setMaxScale(1.0f);
    view->setZoomScale(0.25f);
    EXPECT_EQ(view->getZoomScale(), 1.0f);
}

} // namespace
