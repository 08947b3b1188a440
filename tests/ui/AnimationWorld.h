#pragma once

#include "tests/ui/UiTestWorld.h"

#include <string>

namespace ui_test {

// A world whose resources hold the animation data "btn.ssbp": "button/normal" on a
// 400 × 400 canvas (20 frames at 30 fps), "button/pressed" 200 × 80 (4 frames) and
// "button/off" 100 × 40 (2 frames).
class AnimationWorld : public UiWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes image/<name>.ssbp with one more animation "<file>/<motion>" of 10 × 10.
    void putAnimationData(const std::string& name, const std::string& extraAnimation = "");
    // The player element of one animation of "btn"; `extra` is appended inside the braces.
    static std::string playerJson(const std::string& motion, const std::string& extra = "");
};

} // namespace ui_test
