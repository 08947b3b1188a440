/*
 * Runs the engine's actions on nodes in a headless scene and checks what they leave behind. A test
 * starts actions on a node, steps the harness clock in frames of 1/60 s, and then reads the node's
 * position, scale or other state and the number of actions still running. The nodes of a test
 * share the Director's action manager, so several tests also check that stopping, pausing or
 * restarting actions on one node leaves the others alone. The later ones cover cloning and
 * reversing, the memory actions are placed in, and actions that change the manager while being
 * stopped.
 */
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using namespace engine;

class ActionTest : public test_support::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // addNode puts the node into the harness's scene, which owns it; node_ is a borrowed
        // pointer and must not be used once the node has left the scene.
        node_ = addNode();
    }
    Node* node_ = nullptr;
};

TEST_F(ActionTest, SequenceOfMoveDelayAndCallKeepsItsTiming)
{
    int calls = 0;
    double calledAt = -1.0;
    // The harness clock may already have run, so the call is timed from here: 0.5 s of moving plus
    // 0.25 s of delay puts it at 0.75 s, give or take one frame of 1/60 s.
    const double start = harness().elapsedSeconds();
    node_->runAction(Sequence::create(MoveTo::create(0.5f, {100, 50}), DelayTime::create(0.25f),
        CallFunc::create([&] {
            ++calls;
            calledAt = harness().elapsedSeconds() - start;
        }),
        nullptr));
    harness().stepSeconds(0.25);
    EXPECT_NEAR(node_->getPositionX(), 50.0f, 0.01f);
    EXPECT_NEAR(node_->getPositionY(), 25.0f, 0.01f);
    harness().stepSeconds(0.25);
    EXPECT_EQ(node_->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(calls, 0);
    harness().stepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 0.75, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// Removing everything must reach every target, and later targets must keep
// running when earlier ones lose their actions.
TEST_F(ActionTest, RemovingActionsReachesEveryTargetInAnyOrder)
{
    ActionManager* manager = Director::getInstance()->getActionManager();
    std::vector<Node*> nodes{node_};
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(addNode());
    }
    auto runAll = [&] {
        for (Node* node : nodes) {
            node->runAction(RepeatForever::create(MoveBy::create(1.0f, {60, 0})));
        }
    };
    runAll();
    // Stops nodes 0, 2, 4 and 6 of the seven, so 1, 3 and 5 run on; half a second at 60 units a
    // second moves each of these by 30.
    for (std::size_t i = 0; i < nodes.size(); i += 2) {
        nodes[i]->stopAllActions();
    }
    const float before = nodes[1]->getPositionX();
    harness().stepSeconds(0.5);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i % 2 == 0 ? 0u : 1u) << i;
    }
    EXPECT_NEAR(nodes[1]->getPositionX() - before, 30.0f, 0.5f);

    runAll();
    manager->removeAllActions();
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
    for (Node* node : nodes) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SpawnRunsAllPartsTogether)
{
    node_->runAction(Spawn::create({MoveBy::create(0.5f, {60, 0}), ScaleTo::create(0.25f, 2.0f, 3.0f),
        FadeOut::create(0.5f), RotateBy::create(0.5f, 90.0f)}));
    harness().stepSeconds(0.25);
    EXPECT_FLOAT_EQ(node_->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node_->getScaleY(), 3.0f);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 0.01f);
    harness().stepSeconds(0.25);
    EXPECT_NEAR(node_->getPositionX(), 60.0f, 0.01f);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node_->getRotation(), 90.0f);
}

TEST_F(ActionTest, RepeatForeverKeepsRunning)
{
    node_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.1f, 2.0f), ScaleTo::create(0.1f, 1.0f), nullptr)));
    harness().stepSeconds(10.0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    float low = 10.0f;
    float high = 0.0f;
    // One cycle is 0.2 s, or 12 frames, so these samples cover a whole one. low and high start
    // outside the 1 to 2 range so that the first sample replaces both.
    for (int i = 0; i < 12; ++i) {
        harness().stepFrame();
        low = std::min(low, node_->getScale());
        high = std::max(high, node_->getScale());
    }
    EXPECT_LT(low, 1.2f);
    EXPECT_GT(high, 1.8f);
}

TEST_F(ActionTest, RepeatRunsTheInnerActionTheGivenTimes)
{
    int calls = 0;
    node_->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; }), nullptr), 3));
    // At 0.15 s the first round is over and the second is half way. The long step after it shows
    // that no fourth round follows, as three moves of 10 end at 30.
    harness().stepSeconds(0.15);
    EXPECT_EQ(calls, 1);
    harness().stepSeconds(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 0.01f);
}

TEST_F(ActionTest, StoppedActionsNeverRunTheirPendingCalls)
{
    int calls = 0;
    // Builds a new sequence on each call, because an action that is already running can't be run
    // again. The three are then stopped by tag, by pointer and with the whole node, the last at
    // 0.1 s, before its call at 0.2 s.
    auto pendingCall = [&] {
        return Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; }), nullptr);
    };
    node_->runAction(pendingCall());
    Action* tagged = node_->runAction(pendingCall());
    tagged->setTag(7);
    Action* single = node_->runAction(pendingCall());
    EXPECT_EQ(node_->getActionByTag(7), tagged);

    node_->stopActionByTag(7);
    node_->stopAction(single);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    harness().stepSeconds(0.1);
    node_->stopAllActions();
    harness().stepSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, CallThatStopsItsOwnSequenceEndsIt)
{
    int after = 0;
    // The first call removes the sequence while the manager is stepping it. Both calls take no
    // time, so the second would follow at once if the sequence went on after being stopped.
    node_->runAction(Sequence::create(CallFunc::create([&] { node_->stopAllActions(); }),
        CallFunc::create([&] { ++after; }), nullptr));
    harness().stepFrames(2);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, RemoveSelfInASequenceRemovesTheNodeAndStopsTheRest)
{
    int after = 0;
    node_->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
        CallFunc::create([&] { ++after; }), nullptr));
    harness().stepSeconds(0.2);
    EXPECT_EQ(harness().scene()->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ActionsOnANodeAddedBeforeItEntersRunOnceItRuns)
{
    Node* later = Node::create();
    // Holds the node while it is outside the scene, since it could otherwise be freed during the
    // steps; the release comes after addChild, when the scene holds it.
    later->retain();
    later->runAction(MoveBy::create(0.5f, {50, 0}));
    harness().stepSeconds(1.0);
    EXPECT_EQ(later->getPositionX(), 0.0f);
    harness().scene()->addChild(later);
    later->release();
    harness().stepSeconds(0.25);
    EXPECT_NEAR(later->getPositionX(), 25.0f, 0.01f);
}

TEST_F(ActionTest, ShowHideTintJumpAndRotateTo)
{
    node_->setRotation(350.0f);
    // Hide and Show take no time, so the chain lasts 0.1 + 0.2 + 0.1 = 0.4 s and is over at the
    // last checks, 0.5 s in.
    node_->runAction(Sequence::create({Hide::create(), TintTo::create(0.1f, 0, 128, 255),
        JumpBy::create(0.2f, {40, 0}, 30.0f, 1), RotateTo::create(0.1f, 10.0f), Show::create()}));
    harness().stepFrame();
    EXPECT_FALSE(node_->isVisible());
    harness().stepFrames(11); // 0.2 s: half way through the jump
    EXPECT_EQ(node_->getColor(), (Color3B{0, 128, 255}));
    EXPECT_NEAR(node_->getPositionY(), 30.0f, 0.01f); // top of the jump
    EXPECT_NEAR(node_->getPositionX(), 20.0f, 0.01f);
    harness().stepSeconds(0.3);
    EXPECT_EQ(node_->getPosition(), (Vec2{40, 0}));
    EXPECT_NEAR(std::fmod(node_->getRotation(), 360.0f), 10.0f, 0.01f); // the short way, over 0
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, EasingReshapesProgressButKeepsTheEnds)
{
    node_->runAction(EaseIn::create(MoveTo::create(1.0f, {100, 0}), 2.0f));
    harness().stepSeconds(0.5);
    EXPECT_NEAR(node_->getPositionX(), 25.0f, 0.5f);
    harness().stepSeconds(0.5);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100.0f);

    const EaseCurve curves[] = {EaseCurve::In, EaseCurve::Out, EaseCurve::InOut, EaseCurve::SineIn, EaseCurve::SineOut,
        EaseCurve::SineInOut, EaseCurve::ExponentialIn, EaseCurve::ExponentialOut, EaseCurve::ExponentialInOut,
        EaseCurve::BackIn, EaseCurve::BackOut};
    for (EaseCurve c : curves) {
        EXPECT_EQ(easeValue(c, 0.0f, 2.0f), 0.0f);
        EXPECT_EQ(easeValue(c, 1.0f, 2.0f), 1.0f);
        EXPECT_EQ(reversedCurve(reversedCurve(c)), c);
        // Apart from the power curves (t^r against t^(1/r)), a curve and its reverse
        // are mirror images.
        if (c != EaseCurve::In && c != EaseCurve::Out) {
            // Progress 0.3 on the reverse must be 1 minus the value at 0.7 on the curve itself.
            EXPECT_NEAR(easeValue(reversedCurve(c), 0.3f, 2.0f), 1.0f - easeValue(c, 0.7f, 2.0f), 1e-4f);
        }
    }
    // With rate 2 the result is the square root of 0.25, which is 0.5. The two Back curves below
    // must leave the 0 to 1 range: one dips under 0 early on, the other passes 1 before it
    // settles.
    EXPECT_NEAR(easeValue(EaseCurve::Out, 0.25f, 2.0f), 0.5f, 1e-6f);
    EXPECT_LT(easeValue(EaseCurve::BackIn, 0.2f, 2.0f), 0.0f);
    EXPECT_GT(easeValue(EaseCurve::BackOut, 0.8f, 2.0f), 1.0f);
}

TEST_F(ActionTest, NumericTweenReportsValuesAndKeyToItsDelegate)
{
    struct Tweened : public Node, public ActionTweenDelegate {
        void updateTweenAction(float value, const std::string& key) override { values.emplace_back(key, value); }
        std::vector<std::pair<std::string, float>> values;
    };
    auto* t = new Tweened();
    t->autorelease();
    harness().scene()->addChild(t);
    t->runAction(ActionTween::create(0.1f, "zoomScale", 1.0f, 2.0f));
    harness().stepSeconds(0.2);
    // 0.1 s is 6 frames with one report each: the first comes after a frame, at 1 + 1/6 and not at
    // the start value, and the last is exactly 2.
    ASSERT_EQ(t->values.size(), 6u);
    EXPECT_EQ(t->values.front().first, "zoomScale");
    EXPECT_NEAR(t->values.front().second, 1.0f + 1.0f / 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t->values.back().second, 2.0f);

    // A target that is no delegate gets nothing and the mistake is logged.
    node_->runAction(ActionTween::create(0.1f, "k", 0.0f, 1.0f));
    harness().stepSeconds(0.2);
    EXPECT_TRUE(harness().log().contains("not a tween delegate"));
}

// Runs `action` on a fresh node at the origin (scale 1, opacity 255) to its end.
Node* runToEnd(test_support::HeadlessHarness& h, Action* action)
{
    Node* n = Node::create();
    // (10, 10) is the position that the reverse checks later ask for. The second of stepping
    // outlasts each action passed in, the longest being the repeat at 0.3 s.
    n->setPosition(10, 10);
    h.scene()->addChild(n);
    n->runAction(action);
    h.stepSeconds(1.0);
    return n;
}

TEST_F(ActionTest, CloneAndReverseWhereMeaningful)
{
    // A clone runs like its original; a reverse undoes it.
    struct Case {
        const char* what;
        FiniteTimeAction* action;
    };
    const Case reversible[] = {
        {"MoveBy", MoveBy::create(0.2f, {30, -20})},
        {"JumpBy", JumpBy::create(0.2f, {30, 0}, 10, 2)},
        {"ScaleBy", ScaleBy::create(0.2f, 2.0f, 4.0f)},
        {"RotateBy", RotateBy::create(0.2f, 45.0f)},
        {"Sequence", Sequence::create(MoveBy::create(0.1f, {5, 0}), ScaleBy::create(0.1f, 2.0f), nullptr)},
        {"Spawn", Spawn::create(MoveBy::create(0.1f, {5, 5}), RotateBy::create(0.2f, 10.0f), nullptr)},
        {"Repeat", Repeat::create(MoveBy::create(0.1f, {5, 0}), 3)},
        {"Ease", EaseOut::create(MoveBy::create(0.2f, {7, 0}), 3.0f)},
    };
    // Holds the actions, since the runs below step many frames and nothing else would keep these
    // templates alive meanwhile.
    engine::Vector<FiniteTimeAction*> keep;
    for (const Case& c : reversible) {
        keep.pushBack(c.action);
    }
    for (const Case& c : reversible) {
        // Runs clones, so the template itself never runs and can be cloned and reversed again.
        // MoveBy, for one, takes the node from (10, 10) to (40, -10), and its reverse must bring
        // it back.
        Node* original = runToEnd(harness(), c.action->clone());
        Node* copy = runToEnd(harness(), c.action->clone());
        EXPECT_EQ(original->getPosition(), copy->getPosition()) << c.what;
        original->runAction(c.action->reverse());
        harness().stepSeconds(1.0);
        EXPECT_NEAR(original->getPositionX(), 10.0f, 1e-3f) << c.what;
        EXPECT_NEAR(original->getPositionY(), 10.0f, 1e-3f) << c.what;
        EXPECT_NEAR(original->getScaleX(), 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(original->getRotation(), 0.0f, 1e-3f) << c.what;
    }
    // A move to a fixed point can't know where it started, so it has no reverse, and one such part
    // leaves the whole sequence without one.
    EXPECT_EQ(MoveTo::create(0.1f, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveTo::create(0.1f, {1, 1}), nullptr)->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(0.1f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    auto* tween = ActionTween::create(0.1f, "k", 1.0f, 3.0f)->reverse();
    EXPECT_EQ(tween->getKey(), "k");
}

// Each node finds its own actions by the index it keeps, also after the manager
// packs its entries (when half of them have lost their actions).
TEST_F(ActionTest, EachTargetKeepsItsActionsWhileOthersComeAndGo)
{
    ActionManager* manager = Director::getInstance()->getActionManager();
    std::vector<Node*> nodes{node_};
    for (int i = 1; i < 10; ++i) {
        nodes.push_back(addNode());
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Action* move = RepeatForever::create(MoveBy::create(1.0f, {60, 0}));
        move->setTag(static_cast<int>(i));
        nodes[i]->runAction(move);
    }
    // Two actions fit inside an entry, more do not: both kinds move when entries are packed.
    nodes[7]->runAction(RotateBy::create(0.5f, 90.0f));
    for (int k = 0; k < 3; ++k) {
        nodes[8]->runAction(MoveBy::create(0.5f, {0, 10}));
    }
    // The pause must stay with node 9 when the entries are packed, and must not pass to whichever
    // node ends up in its old place.
    manager->pauseTarget(nodes[9]);
    // Seven of ten nodes lose their actions, more than the half at which the manager packs. Node 0
    // then starts anew and has to be found again under a new index.
    for (std::size_t i = 0; i < 7; ++i) {
        nodes[i]->stopAllActions();
    }
    nodes[0]->runAction(MoveBy::create(0.5f, {0, 40}));
    harness().stepSeconds(0.5);

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool kept = i >= 7;
        EXPECT_EQ(nodes[i]->getActionByTag(static_cast<int>(i)) != nullptr, kept) << i;
        EXPECT_EQ(manager->isTargetPaused(nodes[i]), i == 9) << i;
    }
    EXPECT_NEAR(nodes[0]->getPositionY(), 40.0f, 0.01f);
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(nodes[1]->getPositionX(), 0.0f, 0.01f);
    EXPECT_NEAR(nodes[8]->getPositionX(), 30.0f, 0.5f);
    EXPECT_NEAR(nodes[9]->getPositionX(), 0.0f, 0.01f);
    EXPECT_NEAR(nodes[7]->getRotation(), 90.0f, 0.01f);
    EXPECT_NEAR(nodes[8]->getPositionY(), 30.0f, 0.01f);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 3u);
}

// Action memory comes in size classes; an object must never share bytes with
// another, whatever its size, as objects come and go.
template <std::size_t N>
class PayloadAction : public ActionInterval {
public:
    static PayloadAction* create(unsigned char mark)
    {
        return createRefWith<PayloadAction>([&](PayloadAction& made) {
            std::memset(made.payload_, mark, N);
            return made.initWithDuration(1.0f);
        });
    }
    PayloadAction* clone() const override { return create(payload_[0]); }
    PayloadAction* reverse() const override { return create(payload_[0]); }
    bool holds(unsigned char mark) const
    {
        return std::all_of(std::begin(payload_), std::end(payload_), [&](unsigned char b) { return b == mark; });
    }

private:
    friend struct engine::RefAccess;
    PayloadAction() = default;
    // N sets the size of the object and so the size class its memory comes from.
    unsigned char payload_[N] = {};
};

// An action with the mark it was filled with, known outside it: two objects given
// the same memory cannot both read back their own.
struct MarkedAction {
    RefPtr<Action> action;
    unsigned char mark = 0;
    // Remembers the payload size after the action is stored as a plain Action, so the cast back
    // uses the type it was made with.
    bool (*holds)(const Action*, unsigned char) = nullptr;

    bool intact() const { return holds(action.get(), mark); }
};

// The lambda captures nothing, which lets it turn into a plain function pointer, and its cast
// matches because it shares N with create.
template <std::size_t N>
MarkedAction makeMarked(unsigned char mark)
{
    return {RefPtr<Action>(PayloadAction<N>::create(mark)), mark,
        [](const Action* a, unsigned char m) { return static_cast<const PayloadAction<N>*>(a)->holds(m); }};
}

TEST_F(ActionTest, ActionsOfEverySizeKeepTheirOwnMemory)
{
    // Small, middle, just below, at and past the largest pooled size, and big.
    MarkedAction (*const sizes[])(unsigned char) = {makeMarked<1>, makeMarked<100>, makeMarked<199>,
        makeMarked<207>, makeMarked<208>, makeMarked<4000>};
    const int64_t liveBefore = Ref::liveCount();
    // Outlive both batches: their size must not be handed out afresh meanwhile.
    std::vector<MarkedAction> survivors;
    auto batch = [&] {
        survivors.push_back(sizes[0](static_cast<unsigned char>(250 + survivors.size())));
        std::vector<MarkedAction> held;
        for (int i = 0; i < 6000; ++i) {
            held.push_back(sizes[i % std::size(sizes)](static_cast<unsigned char>(i % 128)));
        }
        // Every other one goes; new ones take their places.
        for (std::size_t i = 0; i < held.size(); i += 2) {
            held[i].action.reset();
        }
        for (int i = 0; i < 3000; ++i) {
            // The freed objects sat at even indexes, so they had sizes 0, 2 and 4 of the list; i *
            // 2 asks for those same sizes, 3000 for the 3000 freed. Marks from 128 up can't be
            // confused with the 0 to 127 of the first round.
            held.push_back(sizes[(i * 2) % std::size(sizes)](static_cast<unsigned char>(128 + i % 128)));
        }
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_TRUE(!held[i].action || held[i].intact()) << i;
        }
        // The node keeps this action after held is gone. It lasts 1 s, so it ends within the
        // further second stepped after the batch, and then just the survivors are still alive.
        node_->runAction(held.back().action.get());
        harness().stepSeconds(0.5);
    };
    batch();
    harness().stepSeconds(1.0);
    EXPECT_EQ(Ref::liveCount(), liveBefore + 1);
    // Every other size all gone, its memory is handed out from the start again.
    batch();
    harness().stepSeconds(1.0);
    for (const MarkedAction& survivor : survivors) {
        EXPECT_TRUE(survivor.intact()) << static_cast<int>(survivor.mark);
    }
    survivors.clear();
    EXPECT_EQ(Ref::liveCount(), liveBefore);
}

// An action whose stop stops everything on its node and starts something new there.
class RestartOnStop : public ActionInterval {
public:
    static RestartOnStop* create()
    {
        return createRefWith<RestartOnStop>([](RestartOnStop& made) { return made.initWithDuration(10.0f); });
    }
    RestartOnStop* clone() const override { return create(); }
    RestartOnStop* reverse() const override { return create(); }
    // Reads the target before the base stop, as the node is still needed after it. stopAllActions
    // is called here while an outer one may be under way, and the new move must outlive both.
    void stop() override
    {
        Node* node = getTarget();
        ActionInterval::stop();
        if (node != nullptr) {
            node->stopAllActions();
            node->runAction(MoveBy::create(1.0f, {60, 0}));
        }
    }

private:
    friend struct engine::RefAccess;
    RestartOnStop() = default;
};

TEST_F(ActionTest, ActionsStartedWhileANodeIsStoppedStayItsOwn)
{
    // Others keep running, so the manager does not repack its entries meanwhile.
    for (int i = 0; i < 4; ++i) {
        addNode()->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
    }
    node_->runAction(RestartOnStop::create());
    node_->stopAllActions();
    // The one action left is the move started inside stop, which the outer stopAllActions must not
    // take along.
    ASSERT_EQ(node_->getNumberOfRunningActions(), 1u);
    harness().stepSeconds(0.5);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 0.5f);
    // An ordinary move restarts nothing when stopped, so now the node stays at 30 and just the
    // four others run.
    node_->stopAllActions();
    harness().stepSeconds(0.5);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 0.5f);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 4u);
}

TEST_F(ActionTest, RunningTheSameActionTwiceIsRefused)
{
    Action* move = MoveBy::create(0.2f, {10, 0});
    node_->runAction(move);
    Node* other = Node::create();
    harness().scene()->addChild(other);
    // An action has a single target and progress, so a second node is refused: it gets no action,
    // and the refusal is logged.
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(harness().log().contains("already runs"));
}

} // namespace
