#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

// Touches one at a time. `onTouchBegan` says whether the listener claims the touch;
// only a claimer receives that touch's moved, ended and cancelled. A claiming
// listener that swallows keeps the touch from the listeners after it; the flag may be
// switched at any time. Several fingers give independent sequences (by touch id).
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    ~EventListenerTouchOneByOne() override;

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    // The touches this listener claimed and still tracks.
    const std::vector<Touch*>& getClaimedTouches() const { return claimed_; }

private:
    friend class EventDispatcher;

    bool claims(const Touch* touch) const;
    void claim(Touch* touch);
    void unclaim(Touch* touch);
    void unclaimAll();

    bool swallow_ = false;
    std::vector<Touch*> claimed_; // retained
};

} // namespace engine
