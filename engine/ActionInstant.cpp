/*
 * Supplies actions that take effect in a single update: calling a function, removing the node from
 * its parent, and showing or hiding it. Each acts on the current target and does nothing without
 * one. clone calls create again with the stored settings, and reverse does the same, except that
 * Show and Hide give each other.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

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
    return clone();
}

void CallFunc::update(float /*t*/)
{
    if (target_ == nullptr || !function_) {
        return;
    }
    // The function may stop this action (and release it); keep it and the node alive.
    retain();
    // The node is kept in a local because stop clears target_, and the release after the call
    // still needs it.
    Node* node = target_;
    node->retain();
    // Running a copy means that a change to function_ during the call cannot destroy the callable
    // being executed.
    auto function = function_;
    function();
    node->release();
    release();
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
    if (target_ == nullptr || !function_) {
        return;
    }
    // As in CallFunc::update, both references are taken before the call and dropped after it, the
    // action's last.
    retain();
    Node* node = target_;
    node->retain();
    auto function = function_;
    function(node);
    node->release();
    release();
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

ActionInstant* Show::reverse() const
{
    // The node's visibility before the start is not recorded, so the reverse hides it even if it
    // was visible already.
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
