#pragma once

#include "ui/ScrollViewClone.h"

#include <vector>

class MenuClone;

// The scroll view of every list. The button groups in it are registered with it:
// they share its touches instead of swallowing them, so a finger that starts on a
// button still scrolls the list, and once the finger has travelled more than 10
// points from where it went down the list cancels their presses, so no button fires
// at the end of a drag. Lists do not overshoot their ends unless the owner says so.
//
// Owners allocate it and call init(); each rebuild clears the registrations, fills
// the container, registers each row's group and ends with ready().
class ScrollViewEx : public ScrollViewClone {
public:
    ScrollViewEx() = default;
    ~ScrollViewEx() override;
    bool init() override;

    // The group's touch area becomes the view rectangle in the list's parent's
    // coordinates. Not retained; duplicates are kept.
    void setMenuArray(MenuClone* menu);
    // Every registered group swallows its touches again; the list is emptied.
    void clearMenuArray();
    // Cancels the press of every registered group but `except` that is tracking one.
    void cancelMenuTouches(MenuClone* except, engine::Touch* touch, engine::Event* event);

    // Sizes the content along the scroll axis to length, scrolls only when it is
    // longer than the view, starts at the top (start > 0) or at offset y = start, and
    // sizes a vertical list's bar. False, changing nothing, for the directions both
    // and none.
    bool ready(float length, float start);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::vector<MenuClone*>& getMenuArray() const { return menus_; }

private:
    // Where the current finger went down, in view coordinates (top-left origin).
    engine::Vec2 startLocation_;
    // Not owned: the groups are rows in the container, cleared before they go.
    std::vector<MenuClone*> menus_;
    bool dragged_ = false;
};
