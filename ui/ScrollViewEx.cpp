/*
 * Lets one finger serve both the scrolling of a list and the buttons inside it. Registered groups
 * watch the whole view rectangle, while the touch handlers measure how far the finger has gone
 * from its starting point. Past kTapTravel the groups' presses are cancelled once, and the base
 * class carries on with the scroll. ready() then fits content, offset and touch state to the
 * finished rows.
 */
#include "ui/ScrollViewEx.h"

#include "engine/events/Touch.h"
#include "ui/MenuClone.h"
#include "ui/ScrollBar.h"

namespace {

// Design points a finger may travel and still tap.
constexpr float kTapTravel = 10.0f;

} // namespace

ScrollViewEx::~ScrollViewEx() = default;

bool ScrollViewEx::init()
{
    if (!ScrollViewClone::init()) {
        return false;
    }
    menus_.clear();
    dragged_ = false;
    setBounceable(false);
    return true;
}

void ScrollViewEx::setMenuArray(MenuClone* menu)
{
    // Read once, at registration, so the list's position and view size must be final before this
    // call.
    const engine::Size view = getViewSize();
    menu->touchArea = engine::Rect(getPositionX(), getPositionY(), view.width, view.height);
    menu->setScrollView(this);
    menus_.push_back(menu);
}

void ScrollViewEx::clearMenuArray()
{
    for (MenuClone* menu : menus_) {
        menu->resetScrollView();
    }
    menus_.clear();
}

void ScrollViewEx::cancelMenuTouches(MenuClone* except, engine::Touch* touch, engine::Event* event)
{
    // A copy: a cancelled press may change the registrations.
    const std::vector<MenuClone*> menus = menus_;
    for (MenuClone* menu : menus) {
        if (menu != except && menu->isTrackingTouch()) {
            menu->onTouchCancelled(touch, event);
        }
    }
}

bool ScrollViewEx::ready(float length, float start)
{
    const Direction direction = getDirection();
    if (direction == BOTH || direction == NONE) {
        return false;
    }
    const engine::Size view = getViewSize();
    bool enabled = false;
    if (direction == HORIZONTAL) {
        setContentSize(engine::Size(length, view.height));
        enabled = getContentSize().width > view.width;
    } else if (direction == VERTICAL) {
        setContentSize(engine::Size(view.width, length));
        enabled = getContentSize().height > view.height;
    }
    // A view 300 high with content 1000 high gives top = -700, the offset that shows the content's
    // upper end. A start of 0 or below is used as the offset itself.
    const float top = view.height - getContentSize().height;
    setContentOffset(engine::Vec2(0.0f, start > 0.0f ? top : start));
    setTouchEnabled(enabled);
    resetScrolling();
    if (direction == VERTICAL) {
        if (ScrollBar* bar = getScrollBar()) {
            bar->setBar(top);
        }
    }
    return true;
}

bool ScrollViewEx::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    startLocation_ = touch->getLocationInView();
    dragged_ = false;
    return ScrollViewClone::onTouchBegan(touch, event);
}

void ScrollViewEx::onTouchMoved(engine::Touch* touch, engine::Event* event)
{
    // Exactly 10 points still counts as a tap. The flag makes the cancel happen once per touch,
    // and a finger that returns to its start remains a drag.
    if (!dragged_ && touch->getLocationInView().distance(startLocation_) > kTapTravel) {
        dragged_ = true;
        cancelMenuTouches(nullptr, touch, event);
    }
    ScrollViewClone::onTouchMoved(touch, event);
}

void ScrollViewEx::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    dragged_ = false;
    ScrollViewClone::onTouchEnded(touch, event);
}
