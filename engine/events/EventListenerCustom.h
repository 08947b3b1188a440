/*
 * Declares the listener for custom events: a name and a function, both set by init, on top of the
 * registration state kept in EventListener. invoke hands the event to the function without
 * comparing names.
 */
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    bool init(const std::string& eventName, Callback callback);
    EventListenerCustom() : EventListener(Type::CUSTOM) {}

    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const;

private:
    std::string eventName_;
    Callback callback_;
};

} // namespace engine
