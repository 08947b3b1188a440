#pragma once

#include "engine/base/Node.h"

#include <functional>

namespace engine {

// Something a menu presses: `selected` when a press lands on it, `unselected` when the
// press leaves or ends, `activate` when a press completes; the callback runs only for
// an enabled item. Anchored at its centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override;
    virtual bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's box in its parent's space.
    Rect rect() const;

protected:
    friend struct RefAccess;
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace engine
