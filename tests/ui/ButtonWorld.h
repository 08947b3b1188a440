#pragma once

#include "tests/ui/UiTestWorld.h"
#include "ui/MenuEx.h"

#include <string>

namespace ui_test {

// A world with the 100 × 50 picture "btn.png" (red) and "btn_on.png" (blue), and
// buttons whose calls are recorded as "<name> selected", "<name> click" and
// "<name> unselected".
class ButtonWorld : public UiWorld {
protected:
    void SetUp() override;

    // A placed 100 × 50 button with its top-left corner at (x, y), added to `parent`
    // (the running scene when null).
    MenuEx* addButton(const std::string& name, float x, float y, engine::Node* parent = nullptr);
    // The callbacks that record for `name`; `onClick` runs after the click is recorded.
    MenuEx::Callback recorder(const std::string& name, const std::string& what);
    // The button's centre in world coordinates.
    static engine::Vec2 centre(const MenuEx* button);
    std::string log() { return calls().joined(", "); }
};

} // namespace ui_test
