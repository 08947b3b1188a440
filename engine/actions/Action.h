#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <new>

namespace engine {

class Node;

// Something a node does over time. Actions are run by the action manager through
// Node::runAction; one action object runs on one node at a time (use clone for more).
// A stopped action never runs anything further, callbacks included.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, autoreleased copy that has not run.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null where that has no meaning.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; clears the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t (0..1 for timed actions).
    virtual void update(float t);
    // Asks the cache for the actions `depth` levels inside this one (0: its own
    // parts), so that a walk over many nodes can fetch them a few nodes ahead; the
    // levels above must be in the cache already. Nothing for an action without parts.
    virtual void prefetchParts(unsigned depth) const;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Actions live in ActionPool.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, std::size_t size) noexcept;

protected:
    Action() = default;

    Node* target_ = nullptr;         // the node the action runs on; it outlives the run
    Node* originalTarget_ = nullptr; // the node given at start (kept after stop)
    int tag_ = INVALID_TAG;
};

// One level of Action::prefetchParts for a part: depth 0 fetches the part itself,
// the lines of its first 128 bytes (nearly every action fits, and pooled ones are not
// aligned to lines).
inline void prefetchAction(const Action* part, unsigned depth)
{
    if (part == nullptr) {
        return;
    }
    if (depth == 0) {
        const char* at = reinterpret_cast<const char*>(part);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
        __builtin_prefetch(at + 127);
    } else {
        part->prefetchParts(depth - 1);
    }
}

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;
    float duration_ = 0.0f;
};

// An action spread over its duration. The first step after the start counts its
// whole frame time, so an action of d seconds is done after d seconds of frames.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double elapsed_ = 0.0;
};

// An action that happens at once, in the first step after its start.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
    bool done_ = false;
};

} // namespace engine
