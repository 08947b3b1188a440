/*
 * Keeps the list of touches a listener has claimed, with one reference held for each, so the
 * pointers stay valid until the touch is unclaimed or the listener is destroyed.
 */
#include "engine/events/EventListenerTouch.h"

#include "engine/events/Touch.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createRef<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne()
{
    unclaimAll();
}

bool EventListenerTouchOneByOne::claims(const Touch* touch) const
{
    return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch)
{
    if (!claims(touch)) {
        touch->retain();
        claimed_.push_back(touch);
    }
}

void EventListenerTouchOneByOne::unclaim(Touch* touch)
{
    auto it = std::find(claimed_.begin(), claimed_.end(), touch);
    if (it != claimed_.end()) {
        claimed_.erase(it);
        touch->release();
    }
}

void EventListenerTouchOneByOne::unclaimAll()
{
    // The list is emptied before the first release, so code run by a touch's destruction finds no
    // half-released list.
    std::vector<Touch*> old;
    old.swap(claimed_);
    for (Touch* touch : old) {
        touch->release();
    }
}

} // namespace engine
