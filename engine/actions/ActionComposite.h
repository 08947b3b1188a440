#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

// One action inside a sequence or spawn with its progress.
struct CompositePart {
    RefPtr<FiniteTimeAction> action;
    double start = 0.0; // in a sequence, when the action starts
    bool started = false;
    bool finished = false;
};

// The parts of a sequence or spawn, sized once. Two of them, by far the most common
// count, sit inside the action itself: a step then follows no further pointer.
class CompositeParts {
public:
    explicit CompositeParts(std::size_t count)
        : heap_(count > INLINE ? std::make_unique<CompositePart[]>(count) : nullptr), size_(count)
    {
    }
    CompositePart* begin() { return heap_ ? heap_.get() : inline_; }
    CompositePart* end() { return begin() + size_; }
    const CompositePart* begin() const { return heap_ ? heap_.get() : inline_; }
    const CompositePart* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t INLINE = 2;
    // Where the parts are comes first, beside the action's own state.
    std::unique_ptr<CompositePart[]> heap_;
    std::size_t size_ = 0;
    CompositePart inline_[INLINE];
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;
};

// Runs its actions one after the other. Null entries are skipped, so a list may end
// in nullptr. Each action starts when the one before it ends, with the leftover time.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    void prefetchParts(unsigned depth) const override;
    // The reversed actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return parts_.size(); }

private:
    CompositeParts parts_{0};
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    void prefetchParts(unsigned depth) const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    CompositeParts parts_{0};
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_; }
    void prefetchParts(unsigned depth) const override { prefetchAction(inner_, depth); }

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 0;
    unsigned int count_ = 0;
};

// Runs an action again and again until stopped. An inner action of no length runs
// once per frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_; }
    void prefetchParts(unsigned depth) const override { prefetchAction(inner_, depth); }

private:
    ActionInterval* inner_ = nullptr;
};

} // namespace engine
