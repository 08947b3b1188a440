#pragma once

#include "engine/base/Types.h"

namespace engine {

// The eye the scene is drawn through. The engine draws every scene with one fixed
// camera that shows the design space as it is, so a screen point is the world point
// at the same place; hit tests still go through it so that they read as they would
// with a moving camera.
class Camera {
public:
    // The camera of the scene being drawn or touched: the one fixed camera.
    static const Camera* getVisitingCamera();
    static const Camera* getDefaultCamera();

    // The world point seen at a screen location (design points, y up).
    Vec2 screenToWorld(const Vec2& location) const { return location; }

private:
    Camera() = default;
};

} // namespace engine
