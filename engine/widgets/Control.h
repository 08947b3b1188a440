#pragma once

#include "engine/base/Layer.h"
#include "engine/events/EventListenerTouch.h"

#include <functional>
#include <vector>

namespace engine {


// The base of controls (sliders): enabled / selected / highlighted state, targets
// called for control events, and a swallowing one-by-one touch listener, registered
// while the control is on the running scene, that calls the layer's touch hooks.
class Control : public Layer {
public:
    enum class EventType : int {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    ~Control() override;
    bool init() override;

    // Calls the handler for every event in the mask. `target` identifies the entry
    // for removal; it is not retained.
    void addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int events);
    void addTargetWithActionForControlEvents(Ref* target, const Handler& handler, EventType event)
    {
        addTargetWithActionForControlEvents(target, handler, static_cast<int>(event));
    }
    // A null target removes every entry for those events.
    void removeTargetWithActionForControlEvents(Ref* target, int events);
    void sendActionsForControlEvents(int events);
    void sendActionsForControlEvents(EventType event) { sendActionsForControlEvents(static_cast<int>(event)); }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // Whether the touch lies on the control's box (in its parent's space).
    virtual bool isTouchInside(Touch* touch);
    // The touch in the control's own space.
    Vec2 getTouchLocation(Touch* touch) const;
    // Places the parts after a change; nothing by default.
    virtual void needsLayout();
    // False when the control or any ancestor is hidden.
    bool hasVisibleParents() const;

    void onEnter() override;
    void onExit() override;

protected:
    Control() = default;

private:
    struct Entry {
        Ref* target;
        Handler handler;
        int events;
    };
    std::vector<Entry> entries_;
    RefPtr<EventListenerTouchOneByOne> listener_; // while registered
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace engine
