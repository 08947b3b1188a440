#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// One finger on the screen, from touch-down to touch-up. Locations are in design
// points: `getLocation` with the origin bottom-left and y up (the scene's space),
// `getLocationInView` with the origin top-left and y down.
class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous location.
    Vec2 getDelta() const { return location_ - previous_; }

    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousInView_; }
    Vec2 getStartLocationInView() const { return startInView_; }

    // Set by the view: the first call (or `first`) also sets the start and previous
    // locations.
    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView, bool first);

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
    Vec2 locationInView_;
    Vec2 previousInView_;
    Vec2 startInView_;
};

} // namespace engine
