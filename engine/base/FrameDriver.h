#pragma once

#include <functional>
#include <string>

namespace engine {

// Lets an engine service that is not a node (the audio players) run every frame
// on the current director's scheduler, so it follows the virtual clock and rests
// while the frame loop is stopped.
class FrameDriver {
public:
    // Schedules `tick` for `target` unless it already runs on the current
    // director (made when there is none). Main thread only.
    static void ensure(void* target, const std::string& key, std::function<void(float)> tick);
    // Removes it, when a director exists.
    static void remove(void* target, const std::string& key);
};

} // namespace engine
