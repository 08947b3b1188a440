#pragma once

namespace engine {
class Scene;
} // namespace engine

// The scene the launch runs first, autoreleased, or null when it cannot be built:
// the splash screen, without doors.
engine::Scene* createFirstScene();
