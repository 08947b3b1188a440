#pragma once

#include "engine/base/Layer.h"
#include "engine/events/EventListenerTouch.h"
#include "ui/MenuItemSpriteEx.h"
#include "ui/OptionExtend.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;
} // namespace engine

class ScrollViewEx;

// The system's menu: a layer of menu items that turns one touch at a time into a
// press (selected), a click (activate) and its end (unselected). The click runs
// before the unselect, so a button's click still sees its press holding the press
// lock. Every button class derives from it and shares the press lock through it.
class MenuClone : public engine::Layer, public OptionExtend {
public:
    enum State : int { STATE_WAITING = 0, STATE_TRACKING_TOUCH = 1 };

    // The app-wide press lock: the button whose press may deliver a click, or null.
    // While one button holds it, a press on any other button shows its pressed image
    // but delivers neither its selected function nor its click.
    static MenuClone* _pExclusiveTouchMenu;

    static MenuClone* create();
    static MenuClone* createWithArray(const std::vector<engine::MenuItem*>& items);
    static MenuClone* createWithItem(engine::MenuItem* item);

    ~MenuClone() override;
    bool init() override;
    // Full-window layer that ignores its anchor and sits at the window's centre, so
    // items at (0, 0) show there; the items become children with z-orders 0, 1, 2, ...;
    // a one-by-one touch listener that swallows what it takes.
    virtual bool initWithArray(const std::vector<engine::MenuItem*>& items);

    virtual bool isEnabled() const { return enabled; }
    // A press is under way.
    bool isTrackingTouch() const { return state == STATE_TRACKING_TOUCH; }
    virtual void setEnabled(bool on) { enabled = on; }
    // The first child (in child order) that is a visible, enabled item with an area
    // under the touch, as the camera sees it.
    virtual engine::MenuItem* getItemForTouch(engine::Touch* touch, const engine::Camera* camera);

    std::string getDescription() const;

    void onExit() override;
    // Removing the tracked item unselects it first, so its press ends properly.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // An enclosing scrolling list: the menu stops swallowing touches, a press begins
    // only on the list's content, and a tap ends the list's touch and its other
    // presses before the click. Not owned; the list clears it before it goes.
    void setScrollView(ScrollViewEx* list);
    void resetScrollView();

    // Items stacked centred on the menu's origin, each measured as content size × scale.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Rows of items (each count is a row's number of columns, top row first), or
    // columns of items (each count is a column's number of rows, left column first);
    // the items of a row or column are spread evenly over the window, 5 between rows
    // or columns. Items beyond the counts, and counts below 1, are left as they are.
    void alignItemsInColumns(std::initializer_list<int> columns);
    void alignItemsInColumnsWithArray(const std::vector<int>& columns);
    void alignItemsInRows(std::initializer_list<int> rows);
    void alignItemsInRowsWithArray(const std::vector<int>& rows);

    // World coordinates; a press begins only inside it. Width or height 0: no limit.
    engine::Rect touchArea{0.0f, 0.0f, 0.0f, 0.0f};

protected:
    friend struct engine::RefAccess;
    MenuClone() = default;

    // The one way to make a push button of class Button: one sprite item of the size
    // (MenuItemSpriteEx::createForButton), `setUp(button)` for the button's own
    // functions, the menu's init with the item; then sized, at (0, 0), the item
    // carrying the button's tag. Null when any step fails.
    template <class Button, class SetUp>
    static Button* createPushButton(engine::Node* normal, engine::Node* pressed, engine::Node* disabled,
                                    const engine::Size& size, SetUp&& setUp)
    {
        MenuItemSpriteEx* item = nullptr;
        Button* button = engine::createRefWith<Button>([&](Button& made) {
            item = MenuItemSpriteEx::createForButton(&made, normal, pressed, disabled, size);
            if (item == nullptr) {
                return false;
            }
            setUp(made);
            made.setTag(0);
            return made.initWithArray({item});
        });
        if (button != nullptr) {
            button->setContentSize(size);
            button->setPosition(0.0f, 0.0f);
            item->setTag(button->getTag());
        }
        return button;
    }

    // The press-lock rule every button class follows, from its item's callbacks.
    // A press begins (selected): takes the lock when it is free and returns true; when
    // any button (this one included) holds it, marks the press blocked and returns false.
    bool beginExclusivePress();
    // A press ends (unselected), however it ended: clears the block and frees the lock
    // when this button holds it.
    void endExclusivePress();
    // The current press began while the lock was held: it delivers no click.
    bool isPressBlocked() const { return pressBlocked; }
    // The same rule with a button's own functions, each called with the button: the
    // selected function only when the press took the lock, the click only when the
    // press is not blocked, the unselected function after every press.
    void pressSelected(const std::function<void(engine::Ref*)>& selected);
    void pressClicked(const std::function<void(engine::Ref*)>& click);
    void pressUnselected(const std::function<void(engine::Ref*)>& unselected);

    // A button holds one item that carries the button's tag: a sprite or label item,
    // found by that tag; null when there is none.
    engine::MenuItem* findButtonItem() const;
    // A button's setTag and setEnabled: the item first, then the menu.
    void setButtonTag(int tag);
    void setButtonEnabled(bool on);

    bool enabled = false;
    int state = STATE_WAITING;
    // The item the current press is on; a child, not owned.
    engine::MenuItem* selectedItem = nullptr;
    // The camera the current press began with; not owned (the engine's).
    const engine::Camera* selectedCamera = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    ScrollViewEx* scrollView = nullptr;
    bool pressBlocked = false;

private:
    // Ends the press without a click: the tracked item is unselected and forgotten.
    void dropPress();
    // Inside a list: whether the touch lies on the list's content.
    bool isOnListContent(const engine::Touch* touch) const;
    void alignItems(bool vertical, float padding);
    void alignItemsInLines(const std::vector<int>& counts, bool rowsOfColumns);
};
