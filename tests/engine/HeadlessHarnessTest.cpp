#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/base/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/Scene.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(HeadlessHarnessTest, FindsNodesByTagNameAndType)
{
    test_support::HeadlessHarness h;
    Scene* scene = h.runNewScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* deep = Node::create();
    deep->setTag(7);
    deep->setName("deep");
    layer->addChild(Layer::create());
    layer->addChild(deep);
    EXPECT_EQ(h.findByTag(7), deep);
    EXPECT_EQ(h.findByName("deep"), deep);
    EXPECT_EQ(h.findByTag(8), nullptr);
    EXPECT_EQ(h.findFirst<Layer>(), layer);
    EXPECT_EQ(h.findAll<Layer>().size(), 2u);
    EXPECT_EQ(h.findAll<Node>(layer).size(), 3u);
}

TEST(HeadlessHarnessTest, CapturesTheLogAndStepsUntilAConditionHolds)
{
    test_support::HeadlessHarness h({1080, 1920});
    EXPECT_NEAR(h.visibleSize().height, 1137.78f, 0.01f);
    Log::warning("Probe", "value 3");
    EXPECT_TRUE(h.log().contains("Probe: value 3"));
    EXPECT_EQ(h.log().count(LogLevel::Warning), 1u);

    Scene* scene = h.runNewScene();
    bool fired = false;
    scene->scheduleOnce([&](float) { fired = true; }, 0.5f, "later");
    EXPECT_FALSE(h.stepUntil([&] { return fired; }, 0.25));
    EXPECT_TRUE(h.stepUntil([&] { return fired; }, 1.0));
    EXPECT_NEAR(h.elapsedSeconds(), 0.5 + 1.0 / 60.0, 1e-4);
}

TEST(HeadlessHarnessTest, TearDownReleasesSingletonsObjectsAndTheFixedClock)
{
    {
        test_support::HeadlessHarness h;
        Scene* scene = h.runNewScene();
        DeviceClock::setFixedMillis(5000);
        scene->addChild(Node::create());
        h.stepFrames(3);
        EXPECT_EQ(DeviceClock::nowMillis(), 5050);
        EXPECT_GT(h.liveObjectsSinceStart(), 0);
    }
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_FALSE(DeviceClock::isFixed());
    test_support::HeadlessHarness again;
    EXPECT_EQ(again.liveObjectsSinceStart(), 1); // its view
}

} // namespace
