#pragma once

#include "engine/base/Layer.h"

class ScrollViewClone;
class SpriteEx;

// The position indicator of a vertical list: a thin image at the right edge of the
// list's view, as long as the visible share of the content and placed where the view
// is. It takes no touches. Add it to the list's parent: the bar is placed in that
// parent's coordinates, and this layer stays at the parent's origin.
//
// Layout: layout_common "scroll_bar", first element (the bar image).
class ScrollBar : public engine::Layer {
public:
    // Callers pass the one type there is; it changes nothing.
    enum BarType : int { BAR_DEFAULT = 0 };

    static ScrollBar* create(ScrollViewClone* view, BarType type);
    static ScrollBar* create(ScrollViewClone* view, int type) { return create(view, static_cast<BarType>(type)); }
    // False without the layout element.
    bool init(ScrollViewClone* view, BarType type);
    using engine::Layer::init;

    // Flush with the right edge of the view; nothing to show yet.
    void initBar();
    // range: the offset y at which the list shows its top (view height − content
    // height). Hidden while the content fits the view; otherwise sized and placed.
    void setBar(float range);
    // Follows the view's offset: top edges level at the top, bottom edges at the end.
    void updateBar();
    // Percent of full opacity, in whole numbers.
    void setBarOpacity(int percent);

    SpriteEx* getBar() const { return bar_.get(); }
    float getRange() const { return range_; }
    float getBarLength() const { return barLength_; }
    float getTravel() const { return travel_; }

private:
    // Not retained: the view retains the bar and outlives it.
    ScrollViewClone* scrollView_ = nullptr;
    engine::RefPtr<SpriteEx> bar_; // also this layer's child
    float range_ = 0.0f;
    float trackLength_ = 0.0f;
    float barLength_ = 0.0f;
    float travel_ = 0.0f;
};
