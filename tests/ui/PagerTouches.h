#pragma once

#include "engine/base/Types.h"
#include "tests/support/HeadlessHarness.h"

namespace ui_test {

// A strong horizontal flick at height y: down at x, past the drag threshold, two
// long steps 200 points in all (way −1: to the left, towards later pages), up; then
// half a second for the view to settle.
inline void flickPages(test_support::HeadlessHarness& harness, float x, float way, float y)
{
    harness.touchDown(engine::Vec2(x, y));
    for (float step : {12.0f, 100.0f, 200.0f}) {
        harness.touchMove(engine::Vec2(x + way * step, y));
    }
    harness.touchUp(engine::Vec2(x + way * 200.0f, y));
    harness.stepSeconds(0.5);
}

} // namespace ui_test
