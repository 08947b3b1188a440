#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <string>
#include <utility>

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

    // The virtual clock's time now (the current director's, made when there is
    // none): where a service that runs every frame starts its own clock.
    static double now();

    // A member of a service that runs every frame: takes the service off the frame
    // loop when the service goes.
    class Registration {
    public:
        Registration(void* target, std::string key) : target_(target), key_(std::move(key)) {}
        ~Registration() { FrameDriver::remove(target_, key_); }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        void* target_;
        std::string key_;
    };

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
