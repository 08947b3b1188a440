/*
 * Actions that do their whole work in one update and ignore the progress value: calling a
 * function, removing the target, or switching its visibility. Without a target an update does
 * nothing. The two function actions go through callGuarded(), which holds references to action and
 * node during the call; the others act on the node directly.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Node.h"

namespace engine {
namespace {

// The function may stop the action (releasing it) or remove the node; both stay
// alive until it returns.
void callGuarded(Action* action, Node* target, std::function<void(Node*)> function)
{
    if (target == nullptr || !function) {
        return;
    }
    action->retain();
    target->retain();
    function(target);
    // Either release may be the last one and destroy its object, so neither is touched after its
    // own release.
    target->release();
    action->release();
}

} // namespace

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createRef<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const
{
    return CallFunc::create(function_);
}

CallFunc* CallFunc::reverse() const
{
    // A call has no opposite, so the reverse makes the same call again.
    return clone();
}

void CallFunc::update(float /*t*/)
{
    // Has to be tested before wrapping: the lambda itself is never empty, so callGuarded() would
    // let an empty function through and calling it would throw.
    if (function_) {
        callGuarded(this, target_, [function = function_](Node*) { function(); });
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createRef<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    function_ = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const
{
    return CallFuncN::create(function_);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::update(float /*t*/)
{
    // The function is passed unwrapped, so the emptiness test in callGuarded() covers it.
    callGuarded(this, target_, function_);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createRef<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const
{
    return RemoveSelf::create(cleanup_);
}

RemoveSelf* RemoveSelf::reverse() const
{
    // Removal is not undone: the reverse removes the target as well.
    return clone();
}

void RemoveSelf::update(float /*t*/)
{
    if (target_ != nullptr) {
        target_->removeFromParent(cleanup_);
    }
}

Show* Show::create()
{
    return createRef<Show>();
}

Show* Show::clone() const
{
    return Show::create();
}

// Returns the common base type because the opposite of a Show is a Hide, which is a different
// class.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float /*t*/)
{
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

Hide* Hide::create()
{
    return createRef<Hide>();
}

Hide* Hide::clone() const
{
    return Hide::create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float /*t*/)
{
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

} // namespace engine
