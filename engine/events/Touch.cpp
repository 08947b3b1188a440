/*
 * Moves a touch to a new position: the current locations become the previous ones, or, with
 * `first`, start, previous and current are set alike, which gives a zero delta.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView, bool first)
{
    id_ = id;
    if (first) {
        start_ = previous_ = location_ = location;
        startInView_ = previousInView_ = locationInView_ = locationInView;
        return;
    }
    previous_ = location_;
    previousInView_ = locationInView_;
    location_ = location;
    locationInView_ = locationInView;
}

} // namespace engine
