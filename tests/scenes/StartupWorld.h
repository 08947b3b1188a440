#pragma once

#include "tests/scenes/PurchaseWorld.h"

#include "engine/render/Image.h"

#include <string>

namespace scenes_test {

// Whether a pixel darker than `darkest` on every channel lies in the box (engine
// coordinates) of the snapshot.
bool inkIn(const engine::Image& shot, const engine::Rect& box, int darkest = 80);

// The start-up screens on the sample set with a fresh user's save data, the device
// clock on a spring morning, and recording screens ("home", "home 5 1", "bonus") in
// place of the home and login-bonus screens.
class StartupWorld : public PurchaseWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The running scene as T, or null.
    template <class T>
    T* running()
    {
        return dynamic_cast<T*>(harness().scene());
    }
    // Frames (with the worker answering) until a T runs; null when none came.
    template <class T>
    T* waitFor(int maxFrames = 600)
    {
        return stepUntil([this] { return running<T>() != nullptr; }, maxFrames) ? running<T>() : nullptr;
    }
    // The setup list's archives are present and the list is not due.
    void haveRequiredData();
    // A trusted server date: the device clock's now.
    static void trustDate();
    // Nothing answers on the content server's address.
    static void unreachable();
};

} // namespace scenes_test
