/*
 * Steps a headless director frame by frame and checks when, in what order and with what elapsed
 * time node timers, per-frame updates and queued main-thread functions run. The fixture adds a
 * fresh node to the scene before each test, and the tests hang callbacks on it that write to local
 * variables. Nothing fires while a callback is being scheduled; results appear only once the
 * harness or the director's main loop is stepped. Because callbacks capture locals by reference,
 * they must be unscheduled or finished before those locals go away if more frames are to follow.
 */
#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::Node;

class SchedulerTest : public test_support::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        node_ = addNode();
    }
    // Frame numbers (1-based, counted from now) on which the callback fired.
    std::vector<int> firedFrames(int frames, const std::function<void(std::vector<int>&, int&)>& setUp)
    {
        std::vector<int> fired;
        // The callbacks hold a reference to this counter, and the loop below advances the same
        // variable, so each firing records the frame being stepped. It starts at 0 so that a call
        // made during setup would show up as frame 0.
        int frame = 0;
        setUp(fired, frame);
        for (frame = 1; frame <= frames; ++frame) {
            harness().stepFrame();
        }
        return fired;
    }
    Node* node_ = nullptr;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayGiveTheExpectedFirings)
{
    struct Case {
        const char* what;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<int> frames; // within 20 frames of 1/60 s
    };
    // At 60 frames per second 0.1 s is 6 frames and 0.05 s is 3. The repeat count is the number of
    // extra firings, so 1 gives two and 3 gives four. A delay replaces the first interval instead
    // of adding to it: 0.05 s then 0.1 s gives frames 3, 9 and 15.
    const Case cases[] = {
        {"every 0.1 s", 0.1f, engine::Scheduler::REPEAT_FOREVER, 0.0f, {6, 12, 18}},
        {"twice", 0.05f, 1, 0.0f, {3, 6}},
        {"delayed", 0.1f, 2, 0.05f, {3, 9, 15}},
        {"one-shot", 0.0f, 0, 0.2f, {12}},
        {"every frame", 0.0f, 3, 0.0f, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const auto fired = firedFrames(20, [&](std::vector<int>& out, int& frame) {
            node_->schedule([&out, &frame](float) { out.push_back(frame); }, c.interval, c.repeat, c.delay, c.what);
        });
        EXPECT_EQ(fired, c.frames) << c.what;
        // The callback still refers to the locals of firedFrames(), which has returned, so it must
        // go before the next case steps a frame.
        node_->unscheduleAllCallbacks();
    }
}

TEST_F(SchedulerTest, IntervalShorterThanAFrameFiresOncePerFrameWithTheFrameTime)
{
    std::vector<float> dts;
    // About 16 such intervals fit in one frame, yet three frames give three calls, each with the
    // frame's own 1/60 s.
    node_->schedule([&](float dt) { dts.push_back(dt); }, 0.001f, "fast");
    harness().stepFrames(3);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) {
        EXPECT_NEAR(dt, 1.0f / 60.0f, 1e-6f);
    }
    // A long frame is not caught up: one call with the whole elapsed time.
    dts.clear();
    // Calls the main loop directly to choose the frame length: 0.5 s covers 500 intervals.
    engine::Director::getInstance()->mainLoop(0.5f);
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 0.5f, 1e-6f);
}

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItsPreviousFiring)
{
    std::vector<float> dts;
    // Fires at 0.5 s and 0.75 s. The first value is the delay, the second the interval, and the
    // full second stepped below leaves room for a wrong third call.
    node_->schedule([&](float dt) { dts.push_back(dt); }, 0.25f, 1, 0.5f, "t");
    harness().stepSeconds(1.0);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.5f, 1e-4f);
    EXPECT_NEAR(dts[1], 0.25f, 1e-4f);
}

TEST_F(SchedulerTest, OneShotReArmedFromItsOwnCallbackFiresAgain)
{
    int fired = 0;
    // A named std::function lets the lambda pass itself on when it re-arms. It is captured by
    // reference, so it has to outlive the last firing.
    std::function<void(float)> once = [&](float) {
        ++fired;
        if (fired < 3) {
            node_->scheduleOnce(once, 0.1f, "again");
        }
    };
    node_->scheduleOnce(once, 0.1f, "again");
    // Just past the first due time, so one call has been made and the key is already taken again
    // by the re-armed timer.
    harness().stepSeconds(0.11);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(node_->isScheduled("again"));
    harness().stepSeconds(1.0);
    // The second and third firings fall due near 0.2 s and 0.3 s. The third does not re-arm, which
    // frees the key.
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(node_->isScheduled("again"));
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallbackIsSafeAndFinal)
{
    int self = 0;
    int other = 0;
    // This timer is added first and runs first, so it removes the other one while the scheduler is
    // still going through the same frame's timers.
    node_->schedule([&](float) {
        ++self;
        node_->unschedule("self");
        node_->unschedule("other"); // not yet fired this frame
    }, "self");
    node_->schedule([&](float) { ++other; }, "other");
    harness().stepFrames(5);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnTimerStaysValidDuringTheCallback)
{
    bool afterRemoval = false;
    node_->schedule([&](float) {
        // This drops the parent's hold on the node while the node's own timer is running, and the
        // next line still reads the node.
        node_->removeFromParent();
        afterRemoval = node_->getParent() == nullptr; // still a live object here
    }, "remove");
    harness().stepFrames(3);
    EXPECT_TRUE(afterRemoval);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesIt)
{
    std::vector<std::string> fired;
    node_->schedule([&](float) { fired.push_back("first"); }, 0.1f, "k");
    node_->schedule([&](float) { fired.push_back("second"); }, 0.1f, "k");
    harness().stepSeconds(0.1);
    // One entry shows both that the older callback is gone and that the newer one did not fire
    // twice.
    EXPECT_EQ(fired, (std::vector<std::string>{"second"}));
}

TEST_F(SchedulerTest, TimersOfANodeThatIsNotRunningWaitForItToEnter)
{
    Node* loose = Node::create();
    // Keeps the parentless node alive across the stepped frames. The reference is given back once
    // the scene holds the node as its child.
    loose->retain();
    int fired = 0;
    loose->scheduleOnce([&](float) { ++fired; }, 0.1f, "wait");
    harness().stepSeconds(0.5);
    // Five times the delay has passed, so a timer that ran outside the scene would have fired by
    // now.
    EXPECT_EQ(fired, 0);
    harness().scene()->addChild(loose);
    loose->release();
    harness().stepSeconds(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers)
{
    struct Updater : public Node {
        void update(float) override { order->push_back(name); }
        std::vector<std::string>* order = nullptr;
        std::string name;
    };
    std::vector<std::string> order;
    auto make = [&](const std::string& name, int priority) {
        auto* u = new Updater();
        u->autorelease();
        u->order = &order;
        u->name = name;
        harness().scene()->addChild(u);
        u->scheduleUpdateWithPriority(priority);
        return u;
    };
    // The timer is scheduled first and the updates are added in the order 5, -5, 0, so the
    // expected result cannot come from insertion order.
    node_->schedule([&](float) { order.push_back("timer"); }, "t");
    make("late", 5);
    make("early", -5);
    Updater* normal = make("normal", 0);
    harness().stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "normal", "late", "timer"}));
    order.clear();
    normal->unscheduleUpdate();
    harness().stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "timer"}));
}

TEST_F(SchedulerTest, MainThreadQueueRunsWorkerFunctionsAtTheNextFrameInOrder)
{
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            scheduler->runOnMainThread([&ran, i] { ran.push_back(i); });
        }
    });
    // After the join all 100 functions are queued, and none has run because no frame was stepped.
    // The list needs no lock, as the worker only queues the functions that write to it.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(scheduler->pendingMainThreadFunctions(), 100u);
    // A function queued by a queued function waits a frame.
    scheduler->runOnMainThread([&] { scheduler->runOnMainThread([&] { ran.push_back(-1); }); });
    harness().stepFrame();
    // The function that queues another has run in this frame too, but its inner push has not, so
    // the count is still exactly 100.
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran.back(), 99);
    harness().stepFrame();
    EXPECT_EQ(ran.back(), -1);
}

} // namespace
