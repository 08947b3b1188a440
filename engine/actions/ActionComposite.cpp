#include "engine/actions/ActionComposite.h"

#include <algorithm>

namespace engine {
namespace {

constexpr double kEpsilon = 1e-6;

std::vector<FiniteTimeAction*> withoutNulls(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* a : actions) {
        if (a != nullptr) {
            result.push_back(a);
        }
    }
    return result;
}

std::vector<FiniteTimeAction*> clones(const Vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* a : actions) {
        result.push_back(a->clone());
    }
    return result;
}

} // namespace

// --- DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    return createRef<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return DelayTime::create(duration_);
}

DelayTime* DelayTime::reverse() const
{
    return DelayTime::create(duration_);
}

void DelayTime::update(float /*t*/)
{
}

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createRef<Sequence>(withoutNulls(actions));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return createRef<Sequence>(actions.data());
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        actions_.pushBack(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    started_.assign(actions_.size(), 0);
    finished_.assign(actions_.size(), 0);
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const
{
    return createRef<Sequence>(clones(actions_));
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createRef<Sequence>(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(started_.begin(), started_.end(), 0);
    std::fill(finished_.begin(), finished_.end(), 0);
}

void Sequence::stop()
{
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (started_[i] && !finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    const bool end = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (target_ == nullptr) {
            return; // stopped from inside a child
        }
        if (finished_[i]) {
            continue;
        }
        const double start = starts_[i];
        if (!end && time + kEpsilon < start) {
            return;
        }
        FiniteTimeAction* action = actions_[i];
        if (!started_[i]) {
            started_[i] = 1;
            action->startWithTarget(target_);
        }
        const double length = action->getDuration();
        const bool childEnd = end || time + kEpsilon >= start + length;
        const float local = childEnd ? 1.0f : static_cast<float>((time - start) / length);
        action->update(local);
        if (target_ == nullptr) {
            return;
        }
        if (!childEnd) {
            return;
        }
        finished_[i] = 1;
        action->stop();
    }
}

// --- Spawn ----------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createRef<Spawn>(withoutNulls(actions));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    return createRef<Spawn>(actions.data());
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        actions_.pushBack(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), 0);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    return createRef<Spawn>(clones(actions_));
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createRef<Spawn>(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const double time = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (target_ == nullptr) {
            return;
        }
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i];
        const double length = action->getDuration();
        const bool childEnd = t >= 1.0f || time + kEpsilon >= length;
        action->update(childEnd ? 1.0f : static_cast<float>(time / length));
        if (target_ != nullptr && childEnd) {
            finished_[i] = 1;
            action->stop();
        }
    }
}

// --- Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    return createRef<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times)
{
    if (action == nullptr) {
        return false;
    }
    action->retain();
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat()
{
    if (inner_ != nullptr) {
        inner_->release();
    }
}

Repeat* Repeat::clone() const
{
    return Repeat::create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = inner_->reverse();
    return r == nullptr ? nullptr : Repeat::create(r, times_);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop()
{
    if (count_ < times_) {
        count_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (times_ == 0) {
        return;
    }
    const double total = t >= 1.0f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    while (count_ < times_ && total + kEpsilon >= static_cast<double>(count_) + 1.0) {
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        inner_->stop();
        ++count_;
        if (count_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (count_ < times_ && target_ != nullptr) {
        inner_->update(static_cast<float>(total - count_));
    }
}

// --- RepeatForever --------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createRef<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    if (action == nullptr) {
        return false;
    }
    action->retain();
    inner_ = action;
    return initWithDuration(0.0f);
}

RepeatForever::~RepeatForever()
{
    if (inner_ != nullptr) {
        inner_->release();
    }
}

RepeatForever* RepeatForever::clone() const
{
    return RepeatForever::create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = inner_->reverse();
    return r == nullptr ? nullptr : RepeatForever::create(r);
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (target_ != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    if (target_ == nullptr) {
        return;
    }
    inner_->step(dt);
    // A long frame may finish several rounds; an empty inner action runs once per frame.
    for (int rounds = 0; target_ != nullptr && inner_->isDone() && rounds < 1000; ++rounds) {
        const double over = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0.0f || over <= 0.0) {
            break;
        }
        inner_->step(static_cast<float>(over));
    }
}

} // namespace engine
