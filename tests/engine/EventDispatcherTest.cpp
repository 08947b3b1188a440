/*
 * Sends touches, keys and custom events through the engine's dispatcher and checks which listeners
 * are called and in what order. The fixture takes its scene from the base fixture and fills it
 * with boxes; listeners are tied either to a node or to a fixed priority. Input enters through the
 * harness, and a recorder turns touch calls into strings such as "began:left#0" (phase, listener,
 * touch id) that are compared as a sequence. The recorder notes that a listener was asked even if
 * it then declines the touch, so the order of asking shows as well as the outcome.
 */
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/base/Scene.h"
#include "engine/events/Touch.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using test_support::CallRecorder;

class EventDispatcherTest : public test_support::SceneFixture {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the scene is fetched from it on the next line.
        SceneFixture::SetUp();
        scene_ = scene();
    }
    // A 100 x 100 box at (x, y), added to `parent` at z.
    Node* box(float x, float y, int z = 0, Node* parent = nullptr)
    {
        // The position is the lower-left corner: box(0, 0) has to contain (75, 75) and box(200, 0)
        // has to contain (250, 50) for the tests below to hold.
        Node* n = Node::create();
        n->setContentSize({100, 100});
        n->setPosition(x, y);
        (parent != nullptr ? parent : scene_)->addChild(n, z);
        return n;
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    Scene* scene_ = nullptr;
};

TEST_F(EventDispatcherTest, NodeDrawnLaterIsAskedFirstAndSwallows)
{
    struct Case {
        const char* what;
        int zBelow, zAbove;
        bool swallow;
        std::string began;
    };
    // "above" is added second; with equal z the later node is on top.
    const Case cases[] = {
        {"later node on top", 0, 0, true, "began:above#0"},
        {"higher z wins over order", 1, 0, true, "began:below#0"},
        {"no swallow: both, top first", 0, 0, false, "began:above#0 began:below#0"},
    };
    // Boxes and recorder are made anew in each round, so an expected string holds the calls of its
    // own case alone.
    for (const Case& c : cases) {
        CallRecorder rec;
        Node* below = box(0, 0, c.zBelow);
        Node* above = box(50, 50, c.zAbove);
        rec.addTouchListener(below, "below", c.swallow);
        rec.addTouchListener(above, "above", c.swallow);
        // (75, 75) lies in both boxes, 0..100 and 50..150, so z, order and the swallow flag
        // decide. In the second case "below" has z 1 against 0: it is asked first, claims the
        // touch and keeps it from "above".
        harness().touchDown({75, 75});
        EXPECT_EQ(rec.joined(), c.began) << c.what;
        // Cancelled only after the comparison, as the cancel would add records of its own. It also
        // leaves no finger down for the next round.
        harness().touchCancel();
        below->removeFromParent();
        above->removeFromParent();
    }
}

// Touch order is the reverse of drawing order: a child with z 0 is drawn over its parent and one
// with z -1 behind it. The three boxes cover the same area and none swallows, so the tap passes
// through them all and shows the full order.
TEST_F(EventDispatcherTest, ChildIsAskedBeforeItsParentUnlessBelowZeroZ)
{
    CallRecorder rec;
    Node* parent = box(0, 0);
    Node* front = box(0, 0, 0, parent);
    Node* back = box(0, 0, -1, parent);
    rec.addTouchListener(parent, "parent", false);
    rec.addTouchListener(front, "front", false);
    rec.addTouchListener(back, "back", false);
    harness().tap({10, 10});
    // The tap also ends the touch for those who claimed it; the prefix filter leaves just the
    // order of asking.
    EXPECT_EQ(rec.withPrefix("began:"),
        (std::vector<std::string>{"began:front#0", "began:parent#0", "began:back#0"}));
}

// "right" was added later and is asked first, but (50, 50) is outside its box at 200..300 and it
// declines. "left" claims the touch and from then on gets both moves and the end, although the
// finger is lifted at (250, 50), inside "right".
TEST_F(EventDispatcherTest, ClaimedTouchGoesOnlyToItsClaimer)
{
    CallRecorder rec;
    Node* left = box(0, 0);
    Node* right = box(200, 0);
    rec.addTouchListener(left, "left", false);
    rec.addTouchListener(right, "right", false);
    harness().drag({50, 50}, {250, 50}, 2, 1);
    EXPECT_EQ(rec.joined(), "began:right#0 began:left#0 moved:left#0 moved:left#0 ended:left#0");
}

TEST_F(EventDispatcherTest, SwallowFlagCanBeSwitchedAfterRegistration)
{
    CallRecorder rec;
    Node* below = box(0, 0);
    Node* above = box(0, 0);
    rec.addTouchListener(below, "below", false);
    auto* top = rec.addTouchListener(above, "above", false);
    harness().tap({10, 10});
    EXPECT_EQ(rec.count("began:below#0"), 1u);
    // The listener is already registered, so the dispatcher has to go by the flag's present value
    // and not by a copy from registration.
    top->setSwallowTouches(true);
    rec.clear();
    harness().tap({10, 10});
    EXPECT_EQ(rec.joined(), "began:above#0 ended:above#0");
}

TEST_F(EventDispatcherTest, TwoFingersGiveIndependentSequences)
{
    CallRecorder rec;
    Node* left = box(0, 0);
    Node* right = box(200, 0);
    rec.addTouchListener(left, "left", true);
    rec.addTouchListener(right, "right", true);
    // Touch 1 is offered to "right" first, which declines, then to "left". Touch 2 is claimed and
    // swallowed by "right", so there is no "began:left#2".
    harness().touchesDown({{1, {50, 50}}, {2, {250, 50}}});
    // From here the id alone picks the receiver: finger 2 goes up between the move and the release
    // of finger 1 without disturbing it.
    harness().touchMove({60, 60}, 1);
    harness().touchUp({260, 60}, 2);
    harness().touchUp({60, 60}, 1);
    EXPECT_EQ(rec.joined(), "began:right#1 began:left#1 began:right#2 moved:left#1 ended:right#2 ended:left#1");
    EXPECT_EQ(harness().view()->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, CancelEndsATrackedTouchAndLaterMovesAreIgnored)
{
    CallRecorder rec;
    rec.addTouchListener(box(0, 0), "box", true);
    harness().touchDown({10, 10});
    // The cancel closes the touch, so the move and the release after it belong to no tracked touch
    // and must leave no record.
    harness().touchCancel();
    harness().touchMove({20, 20});
    harness().touchUp({20, 20});
    EXPECT_EQ(rec.joined(), "began:box#0 cancelled:box#0");
}

TEST_F(EventDispatcherTest, TouchLocationsInDesignPointsAndViewCoordinates)
{
    Vec2 location;
    Vec2 inView;
    Vec2 start;
    auto* listener = EventListenerTouchOneByOne::create();
    // Without a claim here the moves would not be delivered and the three variables would stay
    // unset.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        location = t->getLocation();
        inView = t->getLocationInView();
        start = t->getStartLocation();
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    harness().touchDown({100, 900});
    harness().touchMove({120, 850});
    EXPECT_NEAR(location.x, 120.0f, 1e-3f);
    EXPECT_NEAR(location.y, 850.0f, 1e-3f);
    // Design points count y upwards from the bottom, view coordinates downwards from the top; x is
    // the same in both.
    EXPECT_NEAR(inView.x, 120.0f, 1e-3f);
    EXPECT_NEAR(inView.y, 110.0f, 1e-3f); // 960 - 850, from the top
    // The start location stays that of the touch down, 900, and does not follow the move to 850.
    EXPECT_NEAR(start.y, 900.0f, 1e-3f);
}

TEST_F(EventDispatcherTest, ListenersOfPausedOrDetachedNodesGetNothing)
{
    CallRecorder rec;
    Node* paused = box(0, 0);
    Node* detached = Node::create();
    detached->setContentSize({100, 100});
    // This node never gets a parent, so the test holds its own reference to keep it alive through
    // both taps; the release at the end balances it.
    detached->retain();
    rec.addTouchListener(paused, "paused", false, true);
    rec.addTouchListener(detached, "detached", false, true);
    Node* hidden = box(0, 0);
    hidden->setVisible(false); // visibility is the listener's own business
    rec.addTouchListener(hidden, "hidden", false, true);
    paused->pause();
    harness().tap({10, 10});
    EXPECT_EQ(rec.joined(), "began:hidden#0 ended:hidden#0");
    paused->resume();
    rec.clear();
    harness().tap({10, 10});
    // Resuming the node is enough to make its listener hear touches again, without registering it
    // anew.
    EXPECT_EQ(rec.count("began:paused#0"), 1u);
    detached->release();
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAgain)
{
    CallRecorder rec;
    Node* below = box(0, 0);
    Node* above = box(0, 0);
    auto* low = rec.addTouchListener(below, "below", false, true);
    auto* high = EventListenerTouchOneByOne::create();
    // Asked before "below", as its node was added later. It removes the other listener and then
    // its own node while the dispatch is still running, so the dispatcher must cope with its list
    // changing under it.
    high->onTouchBegan = [&](Touch*, Event*) {
        rec.record("began:remover");
        dispatcher()->removeEventListener(low);
        above->removeFromParent(); // its own listener goes with the cleanup
        return true;
    };
    high->onTouchEnded = [&](Touch*, Event*) { rec.record("ended:remover"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(high, above);
    harness().tap({10, 10});
    // "below" is not asked any more, and "ended:remover" is absent although the touch was claimed,
    // because the claimer's listener left with its node.
    EXPECT_EQ(rec.joined(), "began:remover");
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph)
{
    CallRecorder rec;
    // Adds a listener that records its bare name and declines, so the touch travels on to the next
    // one. The name is captured by value because the parameter refers to a temporary string that
    // is gone when the callback runs.
    auto fixed = [&](int priority, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&rec, name](Touch*, Event*) {
            rec.record(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    // Registered out of order on purpose, so the result can only come from sorting: negative
    // priorities ascending, then the scene graph, then positive ones ascending.
    fixed(5, "plus5");
    fixed(-1, "minus1");
    fixed(1, "plus1");
    fixed(-7, "minus7");
    rec.addTouchListener(box(0, 0), "graph", false);
    // Priority 0 stands for the scene graph itself; the listener is turned down with a log message
    // and never called.
    fixed(0, "refused");
    harness().touchDown({500, 500});
    EXPECT_EQ(rec.joined(), "minus7 minus1 began:graph#0 plus1 plus5");
    EXPECT_TRUE(harness().log().contains("reserved"));
}

TEST_F(EventDispatcherTest, CustomEventReachesEveryListenerSynchronouslyInOrder)
{
    std::vector<std::string> order;
    int payload = 42;
    dispatcher()->addCustomEventListener("CALL_EVENT_BACKGROUND", [&](EventCustom* e) {
        order.push_back("first:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    Node* node = box(0, 0);
    auto* onNode = EventListenerCustom::create("CALL_EVENT_BACKGROUND", [&](EventCustom*) { order.push_back("node"); });
    dispatcher()->addEventListenerWithSceneGraphPriority(onNode, node);
    dispatcher()->addCustomEventListener("CALL_EVENT_BACKGROUND", [&](EventCustom*) {
        order.push_back("second");
        // Added during the dispatch: waits for the next one.
        dispatcher()->addCustomEventListener("CALL_EVENT_BACKGROUND", [&](EventCustom*) { order.push_back("late"); });
    });
    dispatcher()->addCustomEventListener("CALL_EVENT_FOREGROUND", [&](EventCustom*) { order.push_back("other"); });
    // The payload is passed as a bare address of a local, which works because the listeners have
    // run by the time the call returns.
    dispatcher()->dispatchCustomEvent("CALL_EVENT_BACKGROUND", &payload);
    // "node" comes first although it was registered second, as its listener belongs to the scene
    // graph; the other two keep their order of registration.
    EXPECT_EQ(order, (std::vector<std::string>{"node", "first:42", "second"}));

    order.clear();
    // Removal goes by event name and takes the node's listener and the "late" one too, so the
    // second dispatch reaches nobody.
    dispatcher()->removeCustomEventListeners("CALL_EVENT_BACKGROUND");
    dispatcher()->dispatchCustomEvent("CALL_EVENT_BACKGROUND", &payload);
    EXPECT_TRUE(order.empty());
}

TEST_F(EventDispatcherTest, BackKeyReachesKeyboardListeners)
{
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) {
        keys.push_back(k == EventKeyboard::KeyCode::KEY_BACK ? "down:back" : "down:other");
    };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        keys.push_back(k == EventKeyboard::KeyCode::KEY_BACK ? "up:back" : "up:other");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene_);
    // One call produces both the press and the release.
    harness().backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"down:back", "up:back"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch)
{
    std::vector<int> seen;
    dispatcher()->addCustomEventListener("e", [&](EventCustom* e) {
        seen.push_back(1);
        e->stopPropagation();
    });
    dispatcher()->addCustomEventListener("e", [&](EventCustom*) { seen.push_back(2); });
    // Both listeners use the same name; the first stops the event, so the second must not add its
    // 2.
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

} // namespace
