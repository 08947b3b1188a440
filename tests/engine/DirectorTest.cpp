/*
 * Covers the Director's scene stack, transitions, frame timing and statistics labels, followed by
 * the view's size calculations. Scene changes are requests that take effect on the next stepped
 * frame, so the tests look at the state both before and after a step. LoggedScene writes its
 * lifecycle calls to the fixture's shared recorder, and the joined text shows their exact order
 * across several scenes. Time is virtual: each frame moves timers, actions and a fixed device
 * clock by the animation interval.
 */
#include "engine/actions/Actions.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/base/GLView.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Scene.h"
#include "engine/base/TransitionScene.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/RecordingNode.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using test_support::CallRecorder;

using LoggedScene = test_support::RecordingNode<Scene>;

using DirectorTest = test_support::HeadlessFixture;

TEST_F(DirectorTest, SceneStackFollowsRunPushReplaceAndPop)
{
    Director* d = Director::getInstance();
    auto* a = LoggedScene::create(&calls(), "a");
    d->runWithScene(a);
    // The scene is only waiting at this point; the swap happens inside the next frame.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getNextScene(), a);
    harness().stepFrame();
    EXPECT_EQ(d->getRunningScene(), a);
    EXPECT_EQ(d->getNextScene(), nullptr);

    auto* b = LoggedScene::create(&calls(), "b");
    d->pushScene(b);
    EXPECT_EQ(d->getSceneStack().back(), b); // readable before the swap
    harness().stepFrame();
    auto* c = LoggedScene::create(&calls(), "c");
    d->replaceScene(c);
    harness().stepFrame();
    // Replacing exchanges the top entry, so the depth stays at two and the first scene remains
    // below.
    ASSERT_EQ(d->getSceneStack().size(), 2u);
    EXPECT_EQ(d->getSceneStack().at(0), a);
    EXPECT_EQ(d->getSceneStack().at(1), c);
    d->popScene();
    harness().stepFrame();
    EXPECT_EQ(d->getRunningScene(), a);
    // a is not cleaned up when b covers it; b is when c replaces it.
    EXPECT_EQ(calls().joined(), "enter:a finish:a start-exit:a exit:a enter:b finish:b start-exit:b exit:b cleanup:b "
                                "enter:c finish:c start-exit:c exit:c cleanup:c enter:a finish:a");
    // Popping the last scene leaves nothing to run, which ends the Director.
    d->popScene();
    harness().stepFrame();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ZeroSecondTransitionSwapsDirectly)
{
    Director* d = Director::getInstance();
    harness().runScene(LoggedScene::create(&calls(), "a"));
    auto* b = LoggedScene::create(&calls(), "b");
    d->replaceScene(TransitionFade::create(0.0f, b));
    // With no time to fill, no transition scene gets in between: the target itself is already the
    // next scene.
    EXPECT_EQ(d->getNextScene(), b);
    harness().stepFrame();
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(d->getSceneStack().back(), b);
}

TEST_F(DirectorTest, FadeTransitionPlaysThenHandsOverWithoutTouches)
{
    Director* d = Director::getInstance();
    harness().runScene(LoggedScene::create(&calls(), "a"));
    // Drops the first scene's own enter calls, so the comparisons below see only those of the
    // transition.
    calls().clear();
    auto* b = LoggedScene::create(&calls(), "b");
    CallRecorder touches;
    touches.addTouchListener(b, "b", true, true);
    d->replaceScene(TransitionFade::create(0.5f, b));
    harness().stepFrame();
    EXPECT_NE(dynamic_cast<TransitionScene*>(d->getRunningScene()), nullptr);
    // The old scene's exit transition starts with the fade; it leaves at the end.
    EXPECT_EQ(calls().joined(), "start-exit:a enter:b");
    // During the fade the transition is the running scene, and a tap does not reach the incoming
    // scene's listener. The same tap gets through once the fade is over.
    harness().tap({10, 10});
    EXPECT_TRUE(touches.calls().empty());
    // 0.6 s is a little more than the 0.5 s fade, so the handover is complete. The old scene exits
    // and is cleaned up before the new one gets its finish call.
    harness().stepSeconds(0.6);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(calls().joined(), "start-exit:a enter:b exit:a cleanup:a finish:b");
    harness().tap({10, 10});
    EXPECT_EQ(touches.count("began:b#0"), 1u);
    // The fade must not leave the new scene hidden.
    EXPECT_TRUE(b->isVisible());
}

TEST_F(DirectorTest, StoppedAnimationFreezesTimersAndActions)
{
    Director* d = Director::getInstance();
    Scene* scene = harness().runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    int queued = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    d->stopAnimation();
    // Queued while the loop is stopped, so it has to wait for the first frame after the restart.
    d->getScheduler()->runOnMainThread([&] { ++queued; });
    const uint64_t frames = d->getTotalFrames();
    harness().stepSeconds(1.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(d->getTotalFrames(), frames);
    d->startAnimation();
    harness().stepFrames(6);
    // Six frames give six ticks: the stopped second is not caught up. The move has likewise
    // covered 0.1 s of its 60 units per second, which is 6.
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(queued, 1);
    EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-3f);
}

TEST_F(DirectorTest, FixedDeviceClockMovesWithTheFrames)
{
    DeviceClock::setFixedMillis(1'700'000'000'000);
    harness().runNewScene();
    harness().stepSeconds(2.0);
    // One frame went into running the scene.
    EXPECT_EQ(DeviceClock::nowMillis(), 1'700'000'000'000 + 2016);
    Director::getInstance()->setAnimationInterval(0.5f);
    harness().stepFrames(2);
    EXPECT_EQ(DeviceClock::nowMillis(), 1'700'000'000'000 + 3016);
}

TEST_F(DirectorTest, FrameIntervalSetsTheVirtualFrameTime)
{
    Director* d = Director::getInstance();
    d->setAnimationInterval(0.016666668f);
    EXPECT_FLOAT_EQ(d->getAnimationInterval(), 0.016666668f);
    // An interval of zero would stop time from moving, so the earlier value stays in force.
    d->setAnimationInterval(0.0f); // refused
    EXPECT_FLOAT_EQ(d->getAnimationInterval(), 0.016666668f);
    harness().stepFrames(60);
    EXPECT_NEAR(harness().elapsedSeconds(), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(d->getDeltaTime(), 0.016666668f);
}

TEST_F(DirectorTest, StatisticsLabelsAreStackedAndMovable)
{
    Director* d = Director::getInstance();
    d->setDisplayStats(true);
    EXPECT_TRUE(d->isDisplayStats());
    Node* fps = d->getStatsLabel(Director::STATS_FPS);
    Node* calls = d->getStatsLabel(Director::STATS_DRAW_CALLS);
    Node* verts = d->getStatsLabel(Director::STATS_VERTICES);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(verts->getPositionY(), 0.0f);
    EXPECT_GT(calls->getPositionY(), verts->getPositionY());
    EXPECT_GT(fps->getPositionY(), calls->getPositionY());
    fps->setPositionY(fps->getPositionY() + 34.0f);
    // The step shows that drawing a frame does not put the moved label back in its place at 40.
    harness().stepFrame();
    EXPECT_EQ(d->getStatsLabel(Director::STATS_FPS)->getPositionY(), 40.0f + 34.0f);

    // A label back end takes over making the nodes and setting their text.
    std::vector<std::string> texts;
    d->setStatsLabelFactory([] { return Node::create(); },
        [&](Node*, const std::string& text) { texts.push_back(text); });
    harness().stepFrame();
    // One frame sets the text of each of the three labels once, the frame rate first.
    ASSERT_EQ(texts.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(texts[0].rfind("60.0", 0), 0u);
    // The text callback refers to the local vector, so the statistics are turned off before the
    // test returns.
    d->setDisplayStats(false);
}

TEST_F(DirectorTest, WindowSizeComesFromTheView)
{
    Director* d = Director::getInstance();
    // The frame is as large as the design here, so points and pixels agree.
    EXPECT_EQ(d->getWinSize(), (Size{640, 960}));
    EXPECT_EQ(d->getWinSizeInPixels(), (Size{640, 960}));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2::ZERO);
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), (Size{640, 960}));
}

TEST(GLViewTest, FixedWidthPolicyKeepsTheWidthAndFollowsTheAspect)
{
    struct Case {
        float w, h, visibleHeight;
    };
    // The expected height is 640 * h / w, for example 640 * 2340 / 1080 = 1386.67. A frame with a
    // wider aspect than the design gets less than 960, as 768 by 1024 does with 853.33.
    const Case cases[] = {
        {1080, 1920, 1137.78f},
        {640, 960, 960.0f},
        {640, 1136, 1136.0f},
        {1080, 2340, 1386.67f},
        {768, 1024, 853.33f},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::createWithFrameSize("main_view", {c.w, c.h});
        // No Director holds this view, so the loop keeps its own reference and gives it back at
        // the end of each round.
        view->retain();
        view->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
        EXPECT_EQ(view->getVisibleSize().width, 640.0f);
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleHeight, 0.01f) << c.w << "x" << c.h;
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_EQ(view->getFrameSize(), (Size{c.w, c.h}));
        // Pixel <-> design round trip.
        const Vec2 p = view->framePixelsToDesign(view->designToFramePixels({123, 456}));
        EXPECT_NEAR(p.x, 123.0f, 1e-3f);
        EXPECT_NEAR(p.y, 456.0f, 1e-3f);
        view->release();
    }
    // A frame without width has no aspect to follow, so no view is created.
    EXPECT_EQ(GLView::createWithFrameSize("bad", {0, 100}), nullptr);
}

TEST(GLViewTest, SurfaceAttributesAreSetStaticallyBeforeCreation)
{
    GLContextAttrs attrs{8, 8, 8, 8, 24, 8};
    attrs.stencilBits = 0;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 0);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
    // The attributes are static, so the defaults are put back for later tests; the check below
    // shows that 8 stencil bits belong to them.
    GLView::setGLContextAttrs(GLContextAttrs{});
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
}

} // namespace
