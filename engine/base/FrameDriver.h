#pragma once

#include "engine/base/Singleton.h"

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

    // A singleton service (Singleton<T>) that runs every frame: ensures that its
    // `advance(dt)` is scheduled under `key` on the current director, also after the
    // director was replaced, and returns it.
    template <class T>
    static T* drive(T* service, const std::string& key)
    {
        ensure(service, key, [](float dt) {
            if (T* current = Singleton<T>::peekInstance()) {
                current->advance(dt);
            }
        });
        return service;
    }
};

} // namespace engine
