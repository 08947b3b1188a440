/*
 * Keeps a pressable node's enabled and selected flags and its callback; `activate` reads the
 * enabled flag, while the selected flag is only recorded here for subclasses to draw from.
 */
#include "engine/widgets/MenuItem.h"

#include <new>

namespace engine {

MenuItem* MenuItem::create(const Callback& callback)
{
    return createRefWith<MenuItem>([&](MenuItem& item) { return item.initWithCallback(callback); });
}

bool MenuItem::init()
{
    return MenuItem::initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate()
{
    if (enabled_ && callback_) {
        // The callback may remove this item.
        retain();
        // Runs a copy, since the callback may call `setCallback` and so destroy the function
        // stored in the member while it is executing.
        Callback callback = callback_;
        callback(this);
        release();
    }
}

void MenuItem::selected()
{
    selected_ = true;
}

void MenuItem::unselected()
{
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

Rect MenuItem::rect() const
{
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    const Vec2& p = getPosition();
    // The position marks the anchor point, so a 40x20 item at (100, 50) with anchor (0.5, 0.5)
    // gives a box starting at (80, 40).
    return Rect(p.x - size.width * anchor.x, p.y - size.height * anchor.y, size.width, size.height);
}

} // namespace engine
