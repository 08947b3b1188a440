#pragma once

#include "engine/events/EventListener.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Delivers touches, keys and custom events to listeners, synchronously.
//
// Order: fixed-priority listeners below 0 (lowest first), then scene-graph listeners
// (the node drawn later first: higher z-order, or later among equals, or a child
// above its parent), then fixed-priority listeners above 0; ties in registration
// order. Scene-graph listeners of nodes that are not running or are paused receive
// nothing; visibility is for the listeners themselves to check.
//
// Every dispatch works on a snapshot: listeners added during it wait for the next
// event, listeners removed during it are not called any more. Touches are ignored
// while a scene transition plays.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed. A listener can be
    // registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom-event listener with fixed priority 1; returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    std::size_t getListenerCount() const { return listeners_.size(); }
    std::size_t getListenerCount(EventListener::Type type) const;

private:
    void registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    void refreshSceneGraphOrder();
    // Retained copies, sorted into dispatch order.
    std::vector<EventListener*> snapshot(EventListener::Type type, const std::string* customName);
    static bool available(const EventListener* listener);
    void dispatchTouch(EventTouch* event);
    void forEachNode(const Node* node, bool recursive, const std::function<void(EventListener*)>& action);

    std::vector<EventListener*> listeners_; // retained, in registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
    unsigned long long registrations_ = 0;
    bool enabled_ = true;

    uint64_t orderGeneration_ = 0;
    const Node* orderRoot_ = nullptr;
    uint64_t orderStamp_ = 0;
};

} // namespace engine
