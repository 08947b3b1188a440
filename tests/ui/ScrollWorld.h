#pragma once

#include "tests/ui/ButtonWorld.h"
#include "ui/ScrollViewClone.h"

#include <functional>
#include <string>
#include <vector>

class ScrollViewEx;

namespace ui_test {

// Records what a scroll view tells its delegate, with the page and the time of each
// stop notice.
class ScrollRecorder : public ScrollViewCloneDelegate {
public:
    void scrollViewDidScroll(ScrollViewClone* view) override;
    void scrollViewDidZoom(ScrollViewClone* view) override;
    void scrollViewDidScrollStopped(ScrollViewClone* view) override;

    int scrolls = 0;
    int zooms = 0;
    std::vector<int> stopPages;
    std::vector<double> stopTimes;
};

// A world for scroll views: the buttons of ButtonWorld, the touch threshold's dots
// per inch set on the view, and layout_common with the scroll bar element (a 6 × 40
// picture shown 6 wide).
class ScrollWorld : public ButtonWorld {
protected:
    void SetUp() override;

    // A view at `position` (its lower-left corner, in the scene) over content of the
    // given size, added to the scene, reporting to `notices`.
    ScrollViewClone* addView(engine::Size view, engine::Vec2 position, ScrollViewClone::Direction direction,
                             engine::Size content);
    // The list as its owners build it: allocated, init(), the view size, position and
    // direction, added to the scene, an empty layer as container.
    ScrollViewEx* addList(engine::Size view, engine::Vec2 position, ScrollViewClone::Direction direction);
    // A 100 × 50 button centred at `centre` in the list's container, registered with
    // the list; its calls are recorded as ButtonWorld's, and `onClick` runs after its
    // click is recorded.
    MenuEx* addRow(ScrollViewEx* list, const std::string& name, engine::Vec2 centre,
                   const std::function<void()>& onClick = nullptr);
    void setDpi(int dpi);
    // The virtual clock, as the stop notices are stamped.
    static double now();

    ScrollRecorder notices;
};

} // namespace ui_test
