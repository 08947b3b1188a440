/*
 * Handles touches for a layer of menu items, keeps an app-wide lock so that one button is pressed
 * at a time, and lays items out in lines. A touch moves the menu from waiting to tracking in
 * onTouchBegan, may slide between items in onTouchMoved, and returns to waiting when it ends or is
 * cancelled. Item callbacks can remove the menu or its items, so the touch methods hold a
 * reference to the menu and check the shared selectedItem and state again after calling out.
 * Inside a scroll view, touches are also limited to the list's content and left for the list to
 * see.
 */
#include "ui/MenuClone.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/MenuItemLabel.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/events/Touch.h"
#include "engine/render/Camera.h"
#include "ui/ScrollViewEx.h"

#include <algorithm>
#include <cstdio>
#include <new>

// The menu that holds the press lock, or null. It is not retained, so the holder must clear it
// before it goes.
MenuClone* MenuClone::_pExclusiveTouchMenu = nullptr;

MenuClone* MenuClone::create()
{
    return createWithArray({});
}

MenuClone* MenuClone::createWithArray(const std::vector<engine::MenuItem*>& items)
{
    return engine::createRefWith<MenuClone>([&](MenuClone& menu) { return menu.initWithArray(items); });
}

MenuClone* MenuClone::createWithItem(engine::MenuItem* item)
{
    return createWithArray({item});
}

MenuClone::~MenuClone()
{
    // A lock left behind by a destroyed button would block the presses of every other one.
    if (_pExclusiveTouchMenu == this) {
        _pExclusiveTouchMenu = nullptr;
    }
}

bool MenuClone::init()
{
    return initWithArray({});
}

bool MenuClone::initWithArray(const std::vector<engine::MenuItem*>& items)
{
    if (!Layer::init()) {
        return false;
    }
    enabled = true;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The menu's origin lies at the window's centre, and the align methods place items around that
    // point.
    setPosition(window.width / 2.0f, window.height / 2.0f);
    int z = 0;
    for (engine::MenuItem* item : items) {
        if (item != nullptr) {
            addChild(item, z);
        }
        // A null entry is skipped but still uses up its number: {a, null, b} gives a order 0 and b
        // order 2.
        ++z;
    }
    selectedItem = nullptr;
    state = STATE_WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // init can run more than once; without this the old listener would stay registered and handle
    // each touch as well.
    if (touchListener) {
        dispatcher->removeEventListener(touchListener.get());
    }
    touchListener.reset(engine::EventListenerTouchOneByOne::create());
    // A claimed touch goes no further to other listeners. setScrollView turns this off.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    return true;
}

// Returns the first child, in child order, that is a visible, enabled item under the touch. The
// point is taken into each item's own space, so a scaled or rotated item is hit where it is drawn.
// Without a camera there is no hit.
engine::MenuItem* MenuClone::getItemForTouch(engine::Touch* touch, const engine::Camera* camera)
{
    if (camera == nullptr) {
        return nullptr;
    }
    const engine::Vec2 location = camera->screenToWorld(touch->getLocation());
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // An item without area takes no touch, not even on its one point.
        const engine::Size& size = item->getContentSize();
        const engine::Rect box(0.0f, 0.0f, size.width, size.height);
        if (size.width > 0.0f && size.height > 0.0f && box.containsPoint(item->convertToNodeSpace(location))) {
            return item;
        }
    }
    return nullptr;
}

std::string MenuClone::getDescription() const
{
    char text[64];
    std::snprintf(text, sizeof text, "<Menu | Tag = %d>", getTag());
    return text;
}

void MenuClone::onExit()
{
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    // The item hears of the lost press before the layer leaves the scene. The lock is then
    // released separately, in case the unselected callback did not do so.
    dropPress();
    endExclusivePress();
    Layer::onExit();
}

void MenuClone::removeChild(engine::Node* child, bool cleanup)
{
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    if (child != nullptr && child == selectedItem) {
        // Cleared before the callback, so a nested removal cannot unselect the item twice. The
        // touch itself stays tracked and may still slide onto another item.
        selectedItem = nullptr;
        static_cast<engine::MenuItem*>(child)->unselected();
    }
    Layer::removeChild(child, cleanup);
}

void MenuClone::removeAllChildrenWithCleanup(bool cleanup)
{
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    if (engine::MenuItem* item = selectedItem) {
        selectedItem = nullptr;
        item->unselected();
    }
    Layer::removeAllChildrenWithCleanup(cleanup);
}

// Needs a scroll view to be set. With a view 600 high and content 400 high the content's rectangle
// starts 200 above the list's position; content 900 high starts at the position itself. The
// parent, when there is one, turns that point into world coordinates.
bool MenuClone::isOnListContent(const engine::Touch* touch) const
{
    const engine::Size view = scrollView->getViewSize();
    const engine::Size content = scrollView->getContentSize();
    // Content shorter than the view sits at the view's top.
    const float raise = view.height > content.height ? view.height - content.height : 0.0f;
    engine::Vec2 origin = scrollView->getPosition() + engine::Vec2(0.0f, raise);
    if (const engine::Node* parent = scrollView->getParent()) {
        origin = parent->convertToWorldSpace(origin);
    }
    return engine::Rect(origin, content).containsPoint(touch->getLocation());
}

bool MenuClone::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    // A row scrolled out of reach must not answer a touch that lies outside the list's content.
    if (scrollView != nullptr && !isOnListContent(touch)) {
        return false;
    }
    const engine::Camera* camera = engine::Camera::getVisitingCamera();
    // The tracking test turns a second finger away while the first is down.
    if (state == STATE_TRACKING_TOUCH || !isVisible() || !enabled || camera == nullptr) {
        return false;
    }
    // A hidden parent leaves its children's own visible flag set, so the whole chain has to be
    // walked.
    for (const engine::Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    // A touchArea without width or height means no limit.
    if (touchArea.size.width > 0.0f && touchArea.size.height > 0.0f && !touchArea.containsPoint(touch->getLocation())) {
        return false;
    }
    engine::MenuItem* item = getItemForTouch(touch, camera);
    if (item == nullptr) {
        return false;
    }
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    selectedItem = item;
    // Kept so that later moves are tested with the camera the press began with.
    selectedCamera = camera;
    // Set before selected runs, because that callback may make the menu leave its scene, and
    // dropPress must then find a press to undo.
    state = STATE_TRACKING_TOUCH;
    item->selected();
    return true;
}

void MenuClone::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (state != STATE_TRACKING_TOUCH) {
        return;
    }
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    engine::MenuItem* item = getItemForTouch(touch, selectedCamera);
    // Nothing is called while the finger stays on the same item, or stays off all of them.
    if (item == selectedItem) {
        return;
    }
    if (engine::MenuItem* old = selectedItem) {
        selectedItem = nullptr;
        old->unselected();
    }
    // The unselect may have ended the press (the menu left its scene).
    if (state != STATE_TRACKING_TOUCH) {
        return;
    }
    // This may be null when the finger has left every item. The press goes on and can come back to
    // an item later.
    selectedItem = item;
    if (item != nullptr) {
        item->selected();
    }
}

void MenuClone::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    if (state != STATE_TRACKING_TOUCH) {
        return;
    }
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    if (engine::MenuItem* item = selectedItem) {
        // The click may remove the item from the menu, so it is held until this block ends.
        const engine::RefPtr<engine::MenuItem> keepItem(item);
        // A tap in a list: the list's touch and its other presses end before the click.
        if (ScrollViewEx* list = scrollView) {
            const engine::RefPtr<ScrollViewEx> keepList(list);
            list->cancelMenuTouches(this, touch, event);
            list->onTouchEnded(touch, event);
        }
        // Ending the other presses may have ended this one too (their callbacks rebuilt the rows).
        if (selectedItem != item) {
            state = STATE_WAITING;
            selectedCamera = nullptr;
            return;
        }
        // The click comes before unselected. For a button using the press lock the order matters:
        // endExclusivePress clears pressBlocked, so unselecting first would let a blocked press
        // click.
        item->activate();
        // A click that removed the item or the menu has unselected it already.
        if (selectedItem == item) {
            selectedItem = nullptr;
            item->unselected();
        }
    }
    // Also reached when the finger was lifted off every item; then there is no click.
    selectedItem = nullptr;
    state = STATE_WAITING;
    selectedCamera = nullptr;
}

void MenuClone::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    if (state != STATE_TRACKING_TOUCH) {
        return;
    }
    // Alive across a callback that may remove it from its tree.
    const engine::RefPtr<MenuClone> keep(this);
    dropPress();
}

void MenuClone::dropPress()
{
    // The press is taken out and the state reset before the callback runs, so a callback that
    // leads back here finds nothing to drop.
    engine::MenuItem* item = state == STATE_TRACKING_TOUCH ? selectedItem : nullptr;
    selectedItem = nullptr;
    selectedCamera = nullptr;
    state = STATE_WAITING;
    if (item != nullptr) {
        item->unselected();
    }
}

void MenuClone::setScrollView(ScrollViewEx* list)
{
    if (touchListener != nullptr) {
        // The list needs the same touch to scroll, so the menu must not swallow it.
        touchListener->setSwallowTouches(false);
    }
    scrollView = list;
}

void MenuClone::resetScrollView()
{
    if (touchListener != nullptr) {
        // Outside a list the menu claims its touches for itself again.
        touchListener->setSwallowTouches(true);
    }
    scrollView = nullptr;
}

bool MenuClone::beginExclusivePress()
{
    // The lock refuses everyone while it is held, even its holder. If A is held down and B is
    // pressed, B is marked blocked, B's click is dropped, and B's release clears only B's mark
    // while A keeps the lock.
    if (_pExclusiveTouchMenu != nullptr) {
        pressBlocked = true;
        return false;
    }
    _pExclusiveTouchMenu = this;
    return true;
}

void MenuClone::endExclusivePress()
{
    pressBlocked = false;
    if (_pExclusiveTouchMenu == this) {
        _pExclusiveTouchMenu = nullptr;
    }
}

void MenuClone::pressSelected(const std::function<void(engine::Ref*)>& selected)
{
    // The lock is tried first, so it is taken even when there is no function to call. A blocked
    // press does not call the function.
    if (beginExclusivePress() && selected) {
        // A copy: the function may replace the button's own.
        std::function<void(engine::Ref*)> callback = selected;
        callback(this);
    }
}

void MenuClone::pressClicked(const std::function<void(engine::Ref*)>& click)
{
    if (!isPressBlocked() && click) {
        std::function<void(engine::Ref*)> callback = click;
        callback(this);
    }
}

void MenuClone::pressUnselected(const std::function<void(engine::Ref*)>& unselected)
{
    // The lock is free before the callback runs. The callback is also called for a press that was
    // blocked, unlike the other two.
    endExclusivePress();
    if (unselected) {
        std::function<void(engine::Ref*)> callback = unselected;
        callback(this);
    }
}

engine::MenuItem* MenuClone::findButtonItem() const
{
    // The button's item carries the same tag as the button. A child of another type, or none with
    // that tag, gives null.
    engine::Node* child = getChildByTag(getTag());
    if (auto* sprite = dynamic_cast<engine::MenuItemSprite*>(child)) {
        return sprite;
    }
    return dynamic_cast<engine::MenuItemLabel*>(child);
}

void MenuClone::setButtonTag(int tag)
{
    // The item is looked up by the old tag, so it must be changed before the menu's own.
    if (engine::MenuItem* item = findButtonItem()) {
        item->setTag(tag);
    }
    // The qualified call matters: Menu9SpriteEx overrides setTag to call this method, and a
    // virtual call would recurse without end. setButtonEnabled does the same for setEnabled.
    MenuClone::setTag(tag);
}

void MenuClone::setButtonEnabled(bool on)
{
    if (engine::MenuItem* item = findButtonItem()) {
        item->setEnabled(on);
    }
    MenuClone::setEnabled(on);
}

void MenuClone::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(5.0f);
}

void MenuClone::alignItemsVerticallyWithPadding(float padding)
{
    alignItems(true, padding);
}

void MenuClone::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(5.0f);
}

void MenuClone::alignItemsHorizontallyWithPadding(float padding)
{
    alignItems(false, padding);
}

// Lays all children, not just items, in one line centred on the origin. Vertically, heights 40 and
// 60 with padding 5 give a total of 105: the cursor starts at 52.5, the first child is centred at
// 32.5, the cursor drops to 7.5 and the second child is centred at -22.5.
void MenuClone::alignItems(bool vertical, float padding)
{
    // The scaled length is used, so an enlarged child gets the room it takes up on screen.
    auto extent = [vertical](const engine::Node* child) {
        const engine::Size& size = child->getContentSize();
        return vertical ? size.height * child->getScaleY() : size.width * child->getScaleX();
    };
    const engine::Vector<engine::Node*> children = getChildren();
    float total = 0.0f;
    for (const engine::Node* child : children) {
        total += extent(child);
    }
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (!children.empty()) {
        total += padding * static_cast<float>(children.size() - 1);
    }
    // Vertically the first item is on top; horizontally it is on the left.
    float cursor = vertical ? total / 2.0f : -total / 2.0f;
    for (engine::Node* child : children) {
        const float length = extent(child);
        if (vertical) {
            child->setPosition(0.0f, cursor - length / 2.0f);
            cursor -= length + padding;
        } else {
            child->setPosition(cursor + length / 2.0f, 0.0f);
            cursor += length + padding;
        }
    }
}

void MenuClone::alignItemsInColumns(std::initializer_list<int> columns)
{
    alignItemsInColumnsWithArray(std::vector<int>(columns));
}

void MenuClone::alignItemsInColumnsWithArray(const std::vector<int>& columns)
{
    alignItemsInLines(columns, true);
}

void MenuClone::alignItemsInRows(std::initializer_list<int> rows)
{
    alignItemsInRowsWithArray(std::vector<int>(rows));
}

void MenuClone::alignItemsInRowsWithArray(const std::vector<int>& rows)
{
    alignItemsInLines(rows, false);
}

// One line is a row (rowsOfColumns) or a column; its thickness is its thickest item.
void MenuClone::alignItemsInLines(const std::vector<int>& counts, bool rowsOfColumns)
{
    // The children are cut into lines in child order, one line for each count. Counts {2, 0, 3}
    // with four children give two lines of two; counts {2, 1} with five children leave the last
    // two where they were.
    constexpr float kLinePadding = 5.0f;
    const engine::Vector<engine::Node*> children = getChildren();
    auto thickness = [rowsOfColumns](const engine::Node* child) {
        const engine::Size& size = child->getContentSize();
        return rowsOfColumns ? size.height * child->getScaleY() : size.width * child->getScaleX();
    };

    struct Line {
        size_t first;
        size_t count;
        float thickness;
    };
    std::vector<Line> lines;
    size_t next = 0;
    for (int count : counts) {
        if (count < 1) {
            continue;
        }
        Line line{next, 0, 0.0f};
        // A line may run out of children early. Its count then holds the real number, which is
        // what the spacing uses.
        for (; line.count < static_cast<size_t>(count) && next < children.size(); ++line.count, ++next) {
            line.thickness = std::max(line.thickness, thickness(children.at(next)));
        }
        // There are no children left, so the remaining counts are ignored.
        if (line.count == 0) {
            break;
        }
        lines.push_back(line);
    }
    // Also guards the lines.size() - 1 below against wrapping.
    if (lines.empty()) {
        return;
    }

    float total = kLinePadding * static_cast<float>(lines.size() - 1);
    for (const Line& line : lines) {
        total += line.thickness;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float span = rowsOfColumns ? window.width : window.height;
    // Rows run from the top down, columns from the left.
    float cursor = rowsOfColumns ? total / 2.0f : -total / 2.0f;
    for (const Line& line : lines) {
        const float centre = rowsOfColumns ? cursor - line.thickness / 2.0f : cursor + line.thickness / 2.0f;
        // The line is spread over the whole window with equal steps between items and to the
        // edges. Two items in a row across a window 960 wide have a step of 320 and sit at -160
        // and 160.
        const float step = span / static_cast<float>(line.count + 1);
        for (size_t i = 0; i < line.count; ++i) {
            const float along = step * static_cast<float>(i + 1) - span / 2.0f;
            engine::Node* child = children.at(line.first + i);
            if (rowsOfColumns) {
                child->setPosition(along, centre);
            } else {
                // The first item of a column is on top.
                child->setPosition(centre, -along);
            }
        }
        // Rows of thickness 40 and 60 start from 52.5 and are centred at 32.5 and -22.5; columns
        // of the same thickness start from -52.5 and are centred at -32.5 and 22.5.
        cursor += rowsOfColumns ? -(line.thickness + kLinePadding) : line.thickness + kLinePadding;
    }
}
