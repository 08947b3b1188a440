#pragma once

namespace engine {
class Scene;
} // namespace engine

// The scene the launch runs first, autoreleased, or null when it cannot be built.
// The splash screen belongs here; until it is built the widget kit's sample screen
// stands in, in a scene named kFirstSceneName.
engine::Scene* createFirstScene();

inline constexpr const char* kFirstSceneName = "WidgetSample";
