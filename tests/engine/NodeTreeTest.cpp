/*
 * Exercises the node tree from attachment to drawing: life-cycle callbacks, child order, removal,
 * cascading colour, coordinate conversion, pausing and visiting. Recording nodes write each
 * callback to a shared recorder, so the tests compare whole call sequences as text. Nodes hung
 * under root_ belong to the running scene and receive enter and exit calls, while timers and
 * actions advance only when the harness steps frames. Tests that need no life cycle build detached
 * trees instead.
 */
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/RecordingNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;
using test_support::CallRecorder;

using LifeNode = test_support::RecordingNode<Node>;

class NodeTreeTest : public test_support::SceneFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because scene() is read straight after it.
        SceneFixture::SetUp();
        root_ = scene();
    }
    engine::Scene* root_ = nullptr;
};

TEST_F(NodeTreeTest, EnterRunsParentsFirstAndExitRunsChildrenFirst)
{
    auto* a = LifeNode::create(&calls(), "a");
    auto* b = LifeNode::create(&calls(), "b");
    auto* c = LifeNode::create(&calls(), "c");
    auto* b2 = LifeNode::create(&calls(), "b2");
    a->addChild(b);
    a->addChild(b2);
    b->addChild(c);
    // The subtree is built detached, so nothing is recorded until this call. Attaching then makes
    // two full passes, parents before children: every enter comes before the first finish.
    root_->addChild(a);
    EXPECT_EQ(calls().joined(),
        "enter:a enter:b enter:c enter:b2 finish:a finish:b finish:c finish:b2");
    EXPECT_TRUE(c->isRunning());

    calls().clear();
    // Leaving makes three passes. The two exit passes go children first, so a node still has its
    // parent's running context when it stops; cleanup goes parents first.
    a->removeFromParent(true);
    EXPECT_EQ(calls().joined(), "start-exit:c start-exit:b start-exit:b2 start-exit:a "
                                "exit:c exit:b exit:b2 exit:a "
                                "cleanup:a cleanup:b cleanup:c cleanup:b2");
    EXPECT_FALSE(c->isRunning());
}

TEST_F(NodeTreeTest, CallbacksMayChangeTheTreeWhileItIsWalked)
{
    auto* a = LifeNode::create(&calls(), "a");
    auto* first = LifeNode::create(&calls(), "first");
    auto* second = LifeNode::create(&calls(), "second");
    a->addChild(first);
    a->addChild(second);
    // Entering `first` removes its sibling and adds a newcomer.
    first->onEnterHook = [&](LifeNode*) {
        // `second` is removed before the walk reaches it and so must not enter at all. `late`
        // joins during the walk and must enter exactly once, neither missed nor entered twice.
        second->removeFromParent();
        a->addChild(LifeNode::create(&calls(), "late"));
    };
    root_->addChild(a);
    EXPECT_EQ(calls().withPrefix("enter:"), (std::vector<std::string>{"enter:a", "enter:first", "enter:late"}));
    EXPECT_EQ(a->getChildrenCount(), 2u);

    // Exiting a child removes the whole subtree's parent from the scene.
    calls().clear();
    first->onEnterHook = nullptr;
    // The hook empties `a` while the exit walk is still going through its children.
    first->onExitHook = [&](LifeNode*) { a->removeAllChildren(); };
    a->removeFromParent();
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(calls().count("exit:a"), 1u);
    // `late` could be exited both by the hook and by the outer walk; a count of one shows that it
    // is not done twice.
    EXPECT_EQ(calls().count("exit:late"), 1u);
}

TEST_F(NodeTreeTest, ChildrenAreOrderedByZThenInsertion)
{
    Node* parent = Node::create();
    // The calls below pass z first and then a tag that records insertion order, so the expected
    // list can be read as tags.
    auto add = [&](int z, int tag) {
        Node* n = Node::create();
        parent->addChild(n, z, tag);
        return n;
    };
    add(0, 1);
    Node* two = add(-1, 2);
    add(0, 3);
    add(5, 4);
    add(-1, 5);
    std::vector<int> tags;
    for (Node* n : parent->getChildren()) {
        tags.push_back(n->getTag());
    }
    // Tags 2 and 5 share z -1, tags 1 and 3 share z 0, and tag 4 has z 5; within each group the
    // earlier insertion comes first.
    EXPECT_EQ(tags, (std::vector<int>{2, 5, 1, 3, 4}));
    // Reordering to the same z puts the node on top of its equals.
    two->setLocalZOrder(-1);
    // Tag 2 has moved behind tag 5 in the z -1 group, from index 0 to index 1.
    EXPECT_EQ(parent->getChildren().at(1), two);
    EXPECT_EQ(parent->getChildByTag(3)->getLocalZOrder(), 0);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    Node* named = Node::create();
    parent->addChild(named, 0, std::string("named"));
    EXPECT_EQ(parent->getChildByName("named"), named);
    parent->removeChildByName("named");
    parent->removeChildByTag(4);
    // Five children plus the named one, less the named one and tag 4, leaves four.
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTreeTest, AddChildRefusesASecondParentAndCycles)
{
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // A refused add leaves both nodes as they were and writes a log message; the node is not moved
    // to the new parent.
    root_->addChild(b); // already has a parent
    EXPECT_EQ(b->getParent(), a);
    b->addChild(a); // would be a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(harness().log().contains("already has a parent"));
}

TEST_F(NodeTreeTest, EveryAddChildFormCanBeOverriddenWithoutRecursion)
{
    // A screen overrides the one-argument form and forwards to another form.
    struct Screen : public Node {
        using Node::addChild;
        void addChild(Node* child) override
        {
            ++oneArgumentCalls;
            // The three-argument base form must not route back to the one-argument form, or this
            // call would recurse without end.
            Node::addChild(child, 7, 42);
        }
        int oneArgumentCalls = 0;
    };
    auto* screen = new Screen();
    screen->autorelease();
    Node* child = Node::create();
    screen->addChild(child);
    Node* base = screen;
    // The call with z alone goes past the one-argument override, so its counter stays at 1
    // although two children were added.
    base->addChild(Node::create(), 1);
    EXPECT_EQ(screen->oneArgumentCalls, 1);
    EXPECT_EQ(child->getLocalZOrder(), 7);
    EXPECT_EQ(child->getTag(), 42);
    EXPECT_EQ(screen->getChildrenCount(), 2u);

    // A node that forwards its children overrides the long forms and catches all.
    struct Forwarder : public Node {
        using Node::addChild;
        // The shorter forms end up in one of these two overrides, so overriding both is enough to
        // catch a child added with any form used below.
        void addChild(Node* child, int z, int tag) override { inner->addChild(child, z, tag); }
        void addChild(Node* child, int z, const std::string& name) override { inner->addChild(child, z, name); }
        // Held beside the tree, not as a child, which is why the forwarder's own child count stays
        // at 0.
        Node* inner = Node::create();
    };
    auto* forwarder = new Forwarder();
    forwarder->autorelease();
    forwarder->addChild(Node::create());
    forwarder->addChild(Node::create(), 3);
    forwarder->addChild(Node::create(), 0, std::string("n"));
    EXPECT_EQ(forwarder->getChildrenCount(), 0u);
    EXPECT_EQ(forwarder->inner->getChildrenCount(), 3u);
}

TEST_F(NodeTreeTest, RemovalWithCleanupStopsActionsTimersAndListenersForGood)
{
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    root_->addChild(node);
    int calls = 0;
    child->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++calls; })}));
    child->scheduleOnce([&](float) { ++calls; }, 0.1f, "once");
    test_support::CallRecorder recorder;
    recorder.addTouchListener(child, "child", true, true);

    // Removal drops the parent's reference, so the test holds its own until the node has been
    // added back.
    node->retain();
    // Cleanup has to reach descendants as well: the action, the timer and the touch listener all
    // sit on the child, not on the removed node.
    node->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("once"));
    // Added back, nothing pending comes back to life.
    root_->addChild(node);
    node->release();
    // Half a second is well past both 0.1 second delays, so anything that had survived would have
    // fired.
    harness().stepSeconds(0.5);
    harness().tap({10, 10});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(recorder.calls().empty());
}

// Removing all children lets each go as soon as it is off; one dropped by an
// earlier sibling's exit is skipped, and nothing is left behind.
TEST_F(NodeTreeTest, RemovingAllChildrenSurvivesSiblingsDroppedOnTheWay)
{
    // The baseline is taken before the first node is created, so the final comparison covers the
    // parent, the kids and their actions.
    const int64_t liveBefore = engine::Ref::liveCount();
    auto* parent = LifeNode::create(&calls(), "parent");
    root_->addChild(parent);
    LifeNode* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = LifeNode::create(&calls(), "kid" + std::to_string(i));
        // An action that never finishes by itself would keep its target alive if removal failed to
        // stop it.
        kids[i]->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.0f, {10, 0})));
        parent->addChild(kids[i]);
    }
    kids[0]->onExitHook = [&](LifeNode*) { kids[2]->removeFromParent(true); };
    harness().stepFrames(1);
    calls().clear();

    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // kid0 goes first and its hook takes kid2 out, so kid2 exits before kid1. The prefix does not
    // match the separate start-exit entries.
    EXPECT_EQ(calls().withPrefix("exit:"), (std::vector<std::string>{"exit:kid0", "exit:kid2", "exit:kid1"}));
    EXPECT_EQ(calls().count("cleanup:kid2"), 1u);
    parent->removeFromParent();
    // The live count is compared only after another frame has run, which gives autoreleased
    // objects a chance to be freed.
    harness().stepFrames(1);
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore);
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupKeepsActionsForLater)
{
    Node* node = Node::create();
    root_->addChild(node);
    int calls = 0;
    node->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++calls; })}));
    // Without this reference the node could be destroyed on removal, and its action with it.
    node->retain();
    node->removeFromParent(false);
    harness().stepSeconds(0.5);
    EXPECT_EQ(calls, 0); // frozen while out of the tree
    root_->addChild(node);
    node->release();
    // Time spent outside the tree does not count towards the 0.1 second delay, so the action needs
    // this running time to finish.
    harness().stepSeconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    // Turning the cascade on updates existing children at once; setOpacity alone left the child at
    // 255.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed values multiply down the tree: 128 * 128 / 255 is 64.25, shown as 64. The child's
    // own opacity is still the 128 that was set.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // A child added later takes the cascade.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getColor(), (engine::Color3B{128, 255, 255}));
    // Each channel is multiplied separately: 128 * 255 / 255 = 128, 255 * 128 / 255 = 128 and 255
    // * 0 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{128, 128, 0}));
    parent->setCascadeColorEnabled(false);
    // Switching the cascade off restores the child's own colour, which the parent's tint had not
    // overwritten.
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{128, 255, 255}));
}

// Rotation goes through floating-point trigonometry, so exact equality would fail on harmless
// rounding.
bool near(const Vec2& a, const Vec2& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

bool near(const Rect& a, const Rect& b)
{
    return near(a.origin, b.origin) && std::fabs(a.size.width - b.size.width) < 1e-3f
        && std::fabs(a.size.height - b.size.height) < 1e-3f;
}

TEST_F(NodeTreeTest, BoundingBoxFollowsAnchorScaleAndRotation)
{
    struct Case {
        Vec2 anchor;
        bool ignoreAnchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // All cases use a 40 x 20 node at (100, 200). Centred and scaled by 2 and 0.5 it is 80 x 10,
    // so its origin is (100 - 40, 200 - 5) = (60, 195). Turned 90 degrees about its corner, the
    // 40-long side points down, giving y from 160 to 200 and x from 100 to 120.
    const Case cases[] = {
        {{0.0f, 0.0f}, false, 1.0f, 1.0f, 0.0f, {100, 200, 40, 20}},
        {{0.5f, 0.5f}, false, 1.0f, 1.0f, 0.0f, {80, 190, 40, 20}},
        {{0.5f, 0.5f}, true, 1.0f, 1.0f, 0.0f, {100, 200, 40, 20}},
        {{0.5f, 0.5f}, false, 2.0f, 0.5f, 0.0f, {60, 195, 80, 10}},
        {{0.5f, 0.5f}, false, 1.0f, 1.0f, 90.0f, {90, 180, 20, 40}},
        {{0.0f, 0.0f}, false, 1.0f, 1.0f, 90.0f, {100, 160, 20, 40}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        // When set, the position places the lower-left corner whatever the anchor is, so the third
        // case matches the first.
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        const Rect box = n->getBoundingBox();
        EXPECT_TRUE(near(box, c.expected)) << "anchor " << c.anchor.x << " rotation " << c.rotation << " got "
                                           << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
                                           << box.size.height;
    }
}

TEST_F(NodeTreeTest, RotationIsClockwiseAndConversionsRoundTrip)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90); // clockwise: local +x points down in the world
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);
    root_->addChild(parent);

    // Local (10, 0) is scaled to (20, 0), turned clockwise to (0, -20) and moved by (100, 100),
    // which gives (100, 80).
    EXPECT_TRUE(near(parent->convertToWorldSpace({10, 0}), {100, 80}));
    // The AR forms measure from the anchor point, which sits at the child's position; the plain
    // forms measure from its lower-left corner.
    EXPECT_TRUE(near(child->convertToWorldSpaceAR({0, 0}), {100, 80}));
    EXPECT_TRUE(near(child->convertToNodeSpaceAR({100, 80}), {0, 0}));
    // The point lies outside the child's box on purpose: conversion is not limited to the content
    // area.
    const Vec2 p{37, -12};
    EXPECT_TRUE(near(child->convertToNodeSpace(child->convertToWorldSpace(p)), p));
    const auto world = child->getNodeToWorldTransform();
    EXPECT_TRUE(near(world.apply(Vec2{5, 5}), child->convertToWorldSpace({5, 5})));
}

TEST_F(NodeTreeTest, PauseFreezesOnlyTheNodeItselfUntilResumed)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    root_->addChild(parent);
    int parentTicks = 0;
    int childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    // Pausing stops both the timer and the action of the parent, while the child's timer keeps
    // ticking.
    parent->pause();
    harness().stepFrames(6);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(childTicks, 6);
    EXPECT_EQ(parent->getPositionX(), 0.0f);
    parent->resume();
    harness().stepFrames(6);
    EXPECT_EQ(parentTicks, 6);
    // Only the frames after resume count: six steps are a tenth of the one-second move, so 6 of
    // the 60 units.
    EXPECT_NEAR(parent->getPositionX(), 6.0f, 1e-3f);
}

TEST_F(NodeTreeTest, VisitDrawsInOrderAndSkipsInvisibleSubtrees)
{
    // Draw notes its tag and world transform. The order pointer must be set before the first
    // frame, because draw uses it without a check.
    struct Drawn : public Node {
        void draw(engine::Renderer*, const engine::AffineTransform& t) override
        {
            order->push_back(getTag());
            lastWorld = t;
        }
        std::vector<int>* order = nullptr;
        engine::AffineTransform lastWorld;
    };
    std::vector<int> order;
    auto make = [&](int tag) {
        auto* d = new Drawn();
        d->autorelease();
        d->order = &order;
        d->setTag(tag);
        return d;
    };
    Drawn* parent = make(1);
    parent->setPosition(10, 20);
    parent->addChild(make(2), -1);
    Drawn* top = make(3);
    top->setPosition(5, 5);
    parent->addChild(top, 1);
    Drawn* hidden = make(4);
    hidden->addChild(make(5));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    root_->addChild(parent);
    harness().stepFrame();
    // Children with negative z are drawn before their parent and the rest after it. Node 4 is
    // invisible, so its visible child 5 is skipped too.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    // Draw receives the accumulated transform, not the local one: 10 + 5 = 15 across and 20 + 5 =
    // 25 up.
    EXPECT_EQ(top->lastWorld.tx, 15.0f);
    EXPECT_EQ(top->lastWorld.ty, 25.0f);
}

} // namespace
