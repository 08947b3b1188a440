#pragma once

#include "tests/ui/ScreenWorld.h"

namespace ui_test {

// The screen world with the loading indicator's entry in the common layout (a
// frame 300 wide, 16-point petals, corner patterns, and a bar laid out 240 wide on
// a fill picture 120 texels wide) and a running screen "home".
class IndicatorWorld : public ScreenWorld {
protected:
    void SetUp() override;
};

} // namespace ui_test
