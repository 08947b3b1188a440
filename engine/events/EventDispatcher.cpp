/*
 * Registers event listeners and calls them in priority order when an event is dispatched. One flat
 * list holds the owning references, and a per-node index serves removal and pausing by node. A
 * dispatch first refreshes the drawing order of the scene graph if the tree changed, then takes a
 * sorted, retained snapshot of the matching listeners and checks just before a call whether the
 * listener may still hear it. Touches take a path of their own, in which a listener must claim a
 * touch at its start to receive the rest of it.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/base/Log.h"
#include "engine/base/Node.h"
#include "engine/base/Scene.h"
#include "engine/events/Touch.h"
#include "engine/base/TransitionScene.h"

#include <algorithm>

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

void EventDispatcher::registerListener(EventListener* listener)
{
    // This reference belongs to listeners_ and is given back in unregister. The node, priority and
    // pause state must be set before this call, since node_ decides whether the listener is
    // indexed by node.
    listener->retain();
    listener->registered_ = true;
    // Numbers only grow, so they record registration order and settle ties in snapshot. The first
    // listener gets 1.
    listener->registration_ = ++registrations_;
    listeners_.push_back(listener);
    if (listener->node_ != nullptr) {
        nodeListeners_[listener->node_].push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (listener == nullptr || node == nullptr) {
        Log::error("EventDispatcher", "scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        Log::error("EventDispatcher", "the listener is registered already");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a node that is already paused starts paused, as if it had been there
    // when the pause came.
    listener->paused_ = node->isPaused();
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (listener == nullptr) {
        return;
    }
    if (fixedPriority == 0) {
        Log::error("EventDispatcher", "fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->registered_) {
        Log::error("EventDispatcher", "the listener is registered already");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    // Resuming works through the node index, which has no entry for this listener. A pause flag
    // left from an earlier registration on a node would otherwise stay set.
    listener->paused_ = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener != nullptr) {
        // Priority 1 puts the callback after all scene-graph listeners. When creation gives null,
        // nothing is registered and the caller gets the null.
        addEventListenerWithFixedPriority(listener, 1);
    }
    return listener;
}

void EventDispatcher::unregister(EventListener* listener)
{
    // A second call does nothing, so the single retain from registerListener is released only
    // once.
    if (!listener->registered_) {
        return;
    }
    // Snapshots of running dispatches may still hold the listener. Clearing the flag is what makes
    // them skip it.
    listener->registered_ = false;
    if (listener->node_ != nullptr) {
        auto it = nodeListeners_.find(listener->node_);
        if (it != nodeListeners_.end()) {
            std::erase(it->second, listener);
            // Empty entries are dropped, so a node is in the index only while it has listeners.
            // The early returns of the per-target methods rely on this.
            if (it->second.empty()) {
                nodeListeners_.erase(it);
            }
        }
    }
    std::erase(listeners_, listener);
    // Touch claims end with the registration, so a listener that is registered again later does
    // not go on with an old touch.
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
    }
    // This comes last because it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    // The search compares addresses only, so the listener is not read unless it is in the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
        unregister(listener);
    }
}

void EventDispatcher::forEachNode(
    const Node* node, bool recursive, const std::function<void(EventListener*)>& action)
{
    auto it = nodeListeners_.find(node);
    if (it != nodeListeners_.end()) {
        // The action may be unregister, which shrinks this vector or erases its whole map entry,
        // so the loop runs over a copy.
        std::vector<EventListener*> copy(it->second);
        for (EventListener* listener : copy) {
            action(listener);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            forEachNode(child, true, action);
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive)
{
    // The shortcut holds only without recursion, because a node without listeners can still have
    // descendants with some.
    if (node == nullptr || (!recursive && nodeListeners_.find(node) == nodeListeners_.end())) {
        return;
    }
    forEachNode(node, recursive, [this](EventListener* listener) { unregister(listener); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    // unregister erases from listeners_, which would invalidate the iteration, so a copy is
    // walked.
    std::vector<EventListener*> copy(listeners_);
    for (EventListener* listener : copy) {
        if (listener->type_ == EventListener::Type::CUSTOM
            && static_cast<EventListenerCustom*>(listener)->getEventName() == eventName) {
            unregister(listener);
        }
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    std::vector<EventListener*> copy(listeners_);
    for (EventListener* listener : copy) {
        if (listener->type_ == type) {
            unregister(listener);
        }
    }
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> copy(listeners_);
    for (EventListener* listener : copy) {
        unregister(listener);
    }
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive)
{
    if (node == nullptr || (!recursive && nodeListeners_.find(node) == nodeListeners_.end())) {
        return;
    }
    // Only the flag changes, and the listener keeps its registration and its place in the order.
    // The flag is read before each call, so a pause made inside a callback already holds for the
    // listeners still to come.
    forEachNode(node, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive)
{
    if (node == nullptr || (!recursive && nodeListeners_.find(node) == nodeListeners_.end())) {
        return;
    }
    forEachNode(node, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

std::size_t EventDispatcher::getListenerCount(EventListener::Type type) const
{
    // Counts paused and disabled listeners too, since they remain registered.
    return static_cast<std::size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [type](const EventListener* l) { return l->type_ == type; }));
}

// Tested right before a call and not while the snapshot is built, because an earlier callback may
// have removed, disabled or paused the listener or stopped its node. Fixed-priority listeners have
// no node and skip the last test.
bool EventDispatcher::available(const EventListener* listener)
{
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) {
        return false;
    }
    return listener->node_ == nullptr || listener->node_->isRunning();
}

void EventDispatcher::refreshSceneGraphOrder()
{
    Director* director = Director::peekInstance();
    const Node* root = director != nullptr ? director->getRunningScene() : nullptr;
    // The numbering is reused while both the root and the tree generation are unchanged, so
    // repeated dispatches do not walk the whole tree.
    if (root == orderRoot_ && Node::treeGeneration() == orderGeneration_) {
        return;
    }
    orderRoot_ = root;
    orderGeneration_ = Node::treeGeneration();
    // A new stamp outdates the numbers of all earlier walks at once. Nodes this walk does not
    // reach keep an old stamp, which snapshot recognises, so nothing has to be reset.
    ++orderStamp_;
    int next = 0;
    const uint64_t stamp = orderStamp_;
    // Drawing order: children below z 0, the node, the other children.
    auto walk = [&next, stamp](auto&& self, Node* node) -> void {
        const auto& children = node->getChildren().data();
        std::size_t i = 0;
        // The loop stops at the first child with z-order 0 or more, so it depends on the children
        // being sorted by z-order. For children at -1, 0 and 2 the numbers are 0 for the first
        // child, 1 for the node, then 2 and 3.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            self(self, children[i]);
        }
        node->eventOrder_ = next++;
        node->eventOrderStamp_ = stamp;
        for (; i < children.size(); ++i) {
            self(self, children[i]);
        }
    };
    // During a transition both scenes are numbered through its getters. The outgoing one goes
    // first, so the incoming one gets the higher numbers.
    if (auto* transition = dynamic_cast<const TransitionScene*>(root)) {
        if (transition->getOutScene() != nullptr) {
            walk(walk, transition->getOutScene());
        }
        if (transition->getInScene() != nullptr) {
            walk(walk, transition->getInScene());
        }
    }
    if (root != nullptr) {
        walk(walk, const_cast<Node*>(root));
    }
}

std::vector<EventListener*> EventDispatcher::snapshot(EventListener::Type type, const std::string* customName)
{
    refreshSceneGraphOrder();
    struct Entry {
        EventListener* listener;
        int group;
        long long rank;
    };
    std::vector<Entry> entries;
    for (EventListener* listener : listeners_) {
        if (listener->type_ != type) {
            continue;
        }
        // A name is passed only together with the CUSTOM type, and the type test above has run by
        // now, so the cast is valid.
        if (customName != nullptr && static_cast<EventListenerCustom*>(listener)->getEventName() != *customName) {
            continue;
        }
        if (listener->node_ != nullptr) {
            const Node* node = listener->node_;
            const int order = node->eventOrderStamp_ == orderStamp_ ? node->eventOrder_ : -1;
            // The order is negated so that an ascending sort puts the node drawn last in front:
            // orders 5 and 2 become ranks -5 and -2. A node outside the current walk has order -1
            // and thus rank 1, behind every numbered node.
            entries.push_back({listener, 1, -static_cast<long long>(order)});
        } else {
            // Groups 0 and 2 lie on either side of the scene graph's group 1. Priorities -10, -3
            // and 4 give group 0 with ranks -10 and -3, then group 2 with rank 4.
            entries.push_back({listener, listener->fixedPriority_ < 0 ? 0 : 2, listener->fixedPriority_});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        return a.listener->registration_ < b.listener->registration_;
    });
    std::vector<EventListener*> result;
    result.reserve(entries.size());
    for (const Entry& e : entries) {
        // Keeps the listener alive even if a callback unregisters it during the dispatch. The
        // caller must release every entry of the result.
        e.listener->retain();
        result.push_back(e.listener);
    }
    return result;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!enabled_ || event == nullptr) {
        return;
    }
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouch(static_cast<EventTouch*>(event));
        return;
    case Event::Type::KEYBOARD: {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        auto list = snapshot(EventListener::Type::KEYBOARD, nullptr);
        for (EventListener* listener : list) {
            // Skipping instead of returning lets control reach the release loop below, which must
            // run over the whole list.
            if (event->isStopped() || !available(listener)) {
                continue;
            }
            auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
            event->setCurrentTarget(listener->node_);
            // auto takes a copy, so a callback that replaces the listener's handler does not
            // destroy the function being run.
            auto callback = keyEvent->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
            if (callback) {
                callback(keyEvent->getKeyCode(), event);
            }
        }
        for (EventListener* listener : list) {
            listener->release();
        }
        return;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        auto list = snapshot(EventListener::Type::CUSTOM, &custom->getEventName());
        for (EventListener* listener : list) {
            if (event->isStopped() || !available(listener)) {
                continue;
            }
            event->setCurrentTarget(listener->node_);
            static_cast<EventListenerCustom*>(listener)->invoke(custom);
        }
        for (EventListener* listener : list) {
            listener->release();
        }
        return;
    }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on this stack frame. Delivery finishes before the return, so userData only
    // has to stay valid for this call, and listeners must not keep the event pointer.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch* event)
{
    Director* director = Director::peekInstance();
    if (director != nullptr && dynamic_cast<TransitionScene*>(director->getRunningScene()) != nullptr) {
        return;
    }
    // One snapshot serves all touches of the event, so a listener added while the first touch is
    // handled does not see the second one either.
    auto list = snapshot(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr);
    const auto code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : list) {
            if (event->isStopped()) {
                break;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (code == EventTouch::EventCode::BEGAN) {
                if (!available(listener) || !listener->onTouchBegan) {
                    continue;
                }
                event->setCurrentTarget(listener->node_);
                auto began = listener->onTouchBegan;
                const bool claimed = began(touch, event);
                // The callback may have removed its own listener. Claiming then would leave a
                // claim behind after unregister has already cleared them.
                if (claimed && listener->registered_) {
                    listener->claim(touch);
                    // Swallowing takes effect only with a claim. If the first listener declines,
                    // the next one is asked; if it claims and swallows, the later ones never see
                    // the start and so hold no claim for the moves and the end.
                    if (listener->swallow_) {
                        break;
                    }
                }
                continue;
            }
            // Moves, ends and cancels go only to listeners that claimed this touch when it began.
            if (!listener->claims(touch)) {
                continue;
            }
            // Read before the claim is dropped and used afterwards, so a paused or disabled
            // listener loses its claim without being called.
            const bool live = available(listener);
            event->setCurrentTarget(listener->node_);
            EventListenerTouchOneByOne::TouchCallback callback;
            if (code == EventTouch::EventCode::MOVED) {
                callback = listener->onTouchMoved;
            } else if (code == EventTouch::EventCode::ENDED) {
                callback = listener->onTouchEnded;
            } else {
                callback = listener->onTouchCancelled;
            }
            if (code != EventTouch::EventCode::MOVED) {
                // The sequence ends for this listener whether or not it can hear it.
                touch->retain();
                // The claim is gone before the callback runs. The retain above keeps the touch
                // valid until the callback is done, and the release below matches it.
                listener->unclaim(touch);
            }
            if (live && callback) {
                callback(touch, event);
            }
            if (code != EventTouch::EventCode::MOVED) {
                touch->release();
            }
            // Applies even when the listener was not called: a paused listener that swallows still
            // keeps its claimed touch from those behind it.
            if (listener->swallow_) {
                break;
            }
        }
    }
    // Gives back the references taken by snapshot, including those of listeners that were skipped
    // or removed on the way.
    for (EventListener* listener : list) {
        listener->release();
    }
}

} // namespace engine
