/*
 * Builds a listener for one custom event name and calls its stored function. init refuses an empty
 * name, and invoke does nothing while the callback is empty. The call runs on a local copy, which
 * keeps the callable alive even if the listener is destroyed meanwhile.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/events/Event.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback)
{
    return createRef<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback)
{
    if (eventName.empty()) {
        return false;
    }
    eventName_ = eventName;
    callback_ = std::move(callback);
    return true;
}

void EventListenerCustom::invoke(EventCustom* event) const
{
    if (callback_) {
        auto callback = callback_; // the callback may remove this listener
        callback(event);
    }
}

} // namespace engine
