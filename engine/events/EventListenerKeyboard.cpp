/*
 * Creates a keyboard listener with both callbacks empty, for the caller to set.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return createRef<EventListenerKeyboard>();
}

} // namespace engine
