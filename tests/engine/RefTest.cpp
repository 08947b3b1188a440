/*
 * Checks who keeps a reference-counted object alive: the autorelease pool until the end of a
 * frame, a parent node for its children, and the containers for their entries. Probes add to a
 * counter owned by the test when they are destroyed, and stepping the harness by a frame drains
 * the pool, so each test can compare counts before and after.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/Node.h"
#include "engine/base/Vector.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;

// Counts its own destruction.
class Probe : public Node {
public:
    static Probe* create(int* destroyed, bool ok = true)
    {
        auto* p = new Probe(destroyed);
        if (!ok) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        return p;
    }
    ~Probe() override { ++*destroyed_; }

private:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    // Points at the test's own counter, which must outlive the probe because the destructor writes
    // to it.
    int* destroyed_;
};

class FailingNode : public Node {
public:
    ENGINE_CREATE_FUNC(FailingNode)
    bool init() override { return false; }
};

using RefTest = test_support::HeadlessFixture;

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheEndOfTheFrame)
{
    int destroyed = 0;
    Probe* kept = Probe::create(&destroyed);
    Probe::create(&destroyed);
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    // Draining the pool drops one reference from each probe: the unretained one dies, the kept one
    // goes from 2 to 1.
    harness().stepFrame();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefTest, CreateReturnsNullWhenInitFails)
{
    // The global count of live objects shows that the failed node was deleted as well as not
    // returned.
    const int64_t before = engine::Ref::liveCount();
    EXPECT_EQ(FailingNode::create(), nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(RefTest, ParentOwnsItsChildren)
{
    int destroyed = 0;
    Node* parent = Node::create();
    parent->retain();
    parent->addChild(Probe::create(&destroyed));
    // The child starts with two references, the pool's and the parent's. After this frame only the
    // parent's is left, so releasing the parent destroys both.
    harness().stepFrame();
    EXPECT_EQ(destroyed, 0);
    parent->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefTest, VectorAndMapHoldOneReferencePerEntry)
{
    int destroyed = 0;
    Probe* a = Probe::create(&destroyed);
    Probe* b = Probe::create(&destroyed);
    {
        engine::Vector<Node*> list{a, b};
        engine::Vector<Node*> copy(list);
        // One reference each for the pool, the list and its copy: copying a vector retains its
        // entries again.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        copy.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(copy.getIndex(b), 0);
        EXPECT_EQ(copy.getIndex(a), -1);
        list.pushBack(nullptr); // refused
        EXPECT_EQ(list.size(), 2u);

        engine::Map<std::string, Node*> map;
        map.insert("x", a);
        map.insert("x", b); // replaces and releases a
        EXPECT_EQ(map.at("x"), b);
        EXPECT_EQ(map.at("y"), nullptr);
        // a is held by the pool and the list, having left the copy and the map; b is held by the
        // pool, the list, the copy and the map.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 4u);
    }
    // Leaving the block destroys the containers, which give back their references and leave the
    // pool's.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    harness().stepFrame();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefTest, PoolClearedDuringClearKeepsLateObjectsForNextClear)
{
    // An object autoreleased while the pool drains (a destructor making a node)
    // survives until the next drain instead of being lost or freed twice.
    struct Maker : public Node {
        ~Maker() override { Node::create(); }
    };
    auto* maker = new Maker();
    // Created with plain new, so it must be handed to the pool by hand.
    maker->autorelease();
    auto* pool = engine::AutoreleasePool::getInstance();
    pool->clear();
    // What remains is the node made by the destructor. It is a plain node and makes no further
    // one, so the second drain empties the pool.
    EXPECT_EQ(pool->size(), 1u);
    pool->clear();
    EXPECT_EQ(pool->size(), 0u);
}

} // namespace
