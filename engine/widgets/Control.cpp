/*
 * Turns touches and state changes into calls on registered handlers. Entering the scene registers
 * a touch listener whose callbacks run this object's virtual touch hooks, and leaving unregisters
 * it. Subclasses call sendActionsForControlEvents, which walks the entry list that the add and
 * remove methods edit. The state setters store their flag and then call needsLayout, so a subclass
 * can redraw.
 */
#include "engine/widgets/Control.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"

namespace engine {

Control::~Control() = default;

bool Control::init()
{
    if (!Layer::init()) {
        return false;
    }
    enabled_ = true;
    selected_ = false;
    highlighted_ = false;
    return true;
}

void Control::onEnter()
{
    Layer::onEnter();
    // A listener kept from an earlier onEnter is not registered twice. Its lambdas capture a bare
    // this, so onExit has to unregister it before the control goes away.
    if (listener_ == nullptr) {
        listener_.reset(EventListenerTouchOneByOne::create());
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void Control::onExit()
{
    if (listener_ != nullptr) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
    Layer::onExit();
}

void Control::addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int events)
{
    if (handler && events != 0) {
        entries_.push_back({target, handler, events});
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, int events)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (target == nullptr || it->target == target) {
            it->events &= ~events;
        }
        // An entry goes only when its last event bit is cleared: mask 0x101 less VALUE_CHANGED
        // (0x100) leaves 0x001, and the entry stays for TOUCH_DOWN.
        it = it->events == 0 ? entries_.erase(it) : it + 1;
    }
}

void Control::sendActionsForControlEvents(int events)
{
    // A handler may change the targets or release the control.
    retain();
    // Looping over a copy keeps the iteration valid; entries added or removed by a handler count
    // from the next send.
    const std::vector<Entry> entries = entries_;
    for (int bit = 0; bit < 9; ++bit) {
        const int event = 1 << bit;
        if ((events & event) == 0) {
            continue;
        }
        for (const Entry& entry : entries) {
            if (entry.events & event) {
                entry.handler(this, static_cast<EventType>(event));
            }
        }
    }
    release();
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected)
{
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    needsLayout();
}

bool Control::isTouchInside(Touch* touch)
{
    if (touch == nullptr) {
        return false;
    }
    Vec2 location = touch->getLocation();
    if (getParent() != nullptr) {
        location = getParent()->convertToNodeSpace(location);
    }
    return getBoundingBox().containsPoint(location);
}

Vec2 Control::getTouchLocation(Touch* touch) const
{
    return touch == nullptr ? Vec2::ZERO : convertToNodeSpace(touch->getLocation());
}

void Control::needsLayout()
{
}

bool Control::hasVisibleParents() const
{
    // The walk starts at the parent, so the control's own flag is not read; callers test
    // isVisible() themselves.
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace engine
