/*
 * Feeds an interpolated number to a target node that implements ActionTweenDelegate. The delegate
 * is looked up once at the start, and each update passes it the current value with the key.
 */
#include "engine/actions/ActionTween.h"

#include "engine/base/Log.h"
#include "engine/base/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to)
{
    return createRef<ActionTween>(duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to)
{
    key_ = key;
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

ActionTween* ActionTween::clone() const
{
    return ActionTween::create(duration_, key_, from_, to_);
}

ActionTween* ActionTween::reverse() const
{
    return ActionTween::create(duration_, key_, to_, from_);
}

void ActionTween::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A cross-cast from the node to its delegate side. The result replaces the one from an earlier
    // start, so a target of the wrong kind leaves null here and update skips it.
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
    if (delegate_ == nullptr) {
        Log::error("ActionTween", "the target of tween '" + key_ + "' is not a tween delegate");
    }
}

void ActionTween::update(float t)
{
    if (target_ != nullptr && delegate_ != nullptr) {
        // From 10 to 20, t 0.5 hands over 15.
        delegate_->updateTweenAction(from_ + (to_ - from_) * t, key_);
    }
}

} // namespace engine
