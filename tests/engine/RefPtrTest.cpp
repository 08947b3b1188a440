/*
 * Checks that a RefPtr holds exactly one reference to its object through construction, copying,
 * moving, resetting and destruction, and that the factories autorelease what they make or give
 * null. The tests read the reference count and a static counter of destructions, which is zeroed
 * before each test. The autorelease pool is shared too and is cleared after each test, so no
 * object leaks into the next one's count.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using engine::Ref;
using engine::RefPtr;

// Counts its own destruction; init fails for a negative value.
class Counted : public Ref {
public:
    static int destroyed;
    bool init() { return true; }
    bool init(int given)
    {
        value = given;
        return given >= 0;
    }
    ~Counted() override { ++destroyed; }
    int value = 0;

protected:
    // The constructor is protected, so the tests cannot build one directly; this friend lets the
    // engine's factories do it.
    friend struct engine::RefAccess;
    Counted() = default;
};
int Counted::destroyed = 0;

class RefPtrTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::destroyed = 0; }
    void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
    // A fresh object that only the caller owns.
    static Counted* owned()
    {
        // The count goes from 1, held by the pool, to 2 with the retain and back to 1 when the
        // pool is cleared. Retaining after the clear would touch a deleted object.
        Counted* object = engine::createRef<Counted>();
        object->retain();
        engine::AutoreleasePool::getInstance()->clear();
        return object;
    }
};

TEST_F(RefPtrTest, RetainsWhatItIsGivenAndReleasesItWhenItGoes)
{
    Counted* object = owned();
    {
        RefPtr<Counted> member(object);
        // One reference is the caller's and one the member's. Once the caller lets go, the end of
        // the block destroys the object.
        EXPECT_EQ(object->getReferenceCount(), 2u);
        EXPECT_EQ(member.get(), object);
        EXPECT_TRUE(member);
        EXPECT_TRUE(member == object);
        object->release();
        EXPECT_EQ(Counted::destroyed, 0);
    }
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RefPtrTest, ResetToTheSameObjectKeepsItAlive)
{
    RefPtr<Counted> member(owned());
    member->release(); // the member's reference is the only one now
    // With a count of 1, releasing the old pointer before retaining the new one would delete the
    // object being kept.
    member.reset(member.get());
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(member->getReferenceCount(), 1u);
    member.reset();
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_FALSE(member);
    EXPECT_TRUE(member == nullptr);
}

TEST_F(RefPtrTest, ReassignmentReleasesTheOldObjectAndCopiesShareOne)
{
    Counted* first = owned();
    Counted* second = owned();
    RefPtr<Counted> member(first);
    first->release();
    {
        RefPtr<Counted> copy(member);
        EXPECT_EQ(first->getReferenceCount(), 2u);
        RefPtr<Counted> other(second);
        second->release();
        // Assignment drops the member's reference to the first object and adds one to the second.
        // When the block ends, the copy takes the first object with it, and the second is left
        // with the member alone.
        member = other;
        EXPECT_EQ(Counted::destroyed, 0); // the copy still holds the first
    }
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(member.get(), second);
    EXPECT_EQ(second->getReferenceCount(), 1u);

    // Moving hands the reference over: the source becomes empty and the count stays at 1.
    RefPtr<Counted> moved(std::move(member));
    EXPECT_FALSE(member);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    RefPtr<Counted> target;
    target = std::move(moved);
    EXPECT_EQ(target.get(), second);
    target = RefPtr<Counted>();
    EXPECT_EQ(Counted::destroyed, 2);
}

TEST_F(RefPtrTest, FactoriesAutoreleaseOrGiveNullWhenInitFails)
{
    Counted* made = engine::createRef<Counted>(7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(engine::createRef<Counted>(-1), nullptr);
    EXPECT_EQ(Counted::destroyed, 1); // the failed one is deleted at once
    Counted* custom = engine::createRefWith<Counted>([](Counted& object) {
        object.value = 3;
        return true;
    });
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->value, 3);
    EXPECT_EQ(engine::createRefWith<Counted>([](Counted&) { return false; }), nullptr);
    engine::AutoreleasePool::getInstance()->clear();
    // Two objects died when their init failed, and clearing the pool destroys the two that
    // succeeded, which makes four.
    EXPECT_EQ(Counted::destroyed, 4);
}

} // namespace
