/*
 * Gives actions their base behaviour: pooled memory, the target they run on, and the ways time
 * reaches update. An interval action adds up frame times and passes on the fraction of its
 * duration; an instant one passes 1 on its first step and is then done. An override of
 * startWithTarget must call the base one, which sets the target and resets the progress.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionPool.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
}

void* Action::operator new(std::size_t size)
{
    return ActionPool::allocate(size);
}

void* Action::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ActionPool::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Action::operator delete(void* memory, std::size_t size) noexcept
{
    ActionPool::deallocate(memory, size);
}

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop()
{
    target_ = nullptr;
}

void Action::step(float /*dt*/)
{
}

void Action::update(float /*t*/)
{
}

void Action::prefetchParts(unsigned /*depth*/) const
{
}

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const
{
    return elapsed_ + kEpsilon >= duration_;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    float t = 1.0f;
    // The tolerance matches isDone, so the finishing step passes exactly 1. A zero duration also
    // keeps t at 1 and never reaches the division.
    if (duration_ > 0.0f && elapsed_ + kEpsilon < duration_) {
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/)
{
    // Set before update, so a restart from inside update is not overwritten.
    done_ = true;
    update(1.0f);
}

} // namespace engine
