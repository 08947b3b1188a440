/*
 * Cycles through a retained list of items, with only the current one attached as a child.
 * `setSelectedIndex` is where the shown child changes, and initialisation, adding the first item
 * and activation go through it. Press state is passed to the current sub-item, enabled state to
 * the whole list.
 */
#include "engine/widgets/MenuItemToggle.h"

#include <new>

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items)
{
    return createRefWith<MenuItemToggle>([&](MenuItemToggle& toggle) { return toggle.initWithCallback(callback, items); });
}

MenuItemToggle::~MenuItemToggle() = default;

bool MenuItemToggle::initWithCallback(const Callback& callback, const Vector<MenuItem*>& items)
{
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    subItems_ = items;
    selectedIndex_ = 0;
    shown_ = nullptr;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    subItems_.pushBack(item);
    // Initialising with an empty list shows nothing, because index 0 is then out of range; the
    // first item added is shown here instead.
    if (subItems_.size() == 1) {
        setSelectedIndex(0);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return selectedIndex_ < subItems_.size() ? subItems_.at(selectedIndex_) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index)
{
    if (index >= subItems_.size()) {
        return;
    }
    MenuItem* item = subItems_.at(index);
    selectedIndex_ = index;
    if (item != shown_) {
        if (shown_ != nullptr) {
            // Removed without cleanup, since the item may be shown again; the reference held by
            // `subItems_` keeps it alive meanwhile.
            removeChild(shown_, false);
        }
        addChild(item);
        shown_ = item;
        const Size size = item->getContentSize();
        setContentSize(size);
    }
    // Done even when the item is unchanged, which recentres it: an 80x30 item goes to (40, 15).
    item->setPosition(Vec2(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
}

void MenuItemToggle::activate()
{
    if (isEnabled() && !subItems_.empty()) {
        // With three items, index 2 becomes (2 + 1) % 3 = 0. The empty check above prevents a
        // modulo by zero, and stepping first lets the callback read the new index.
        setSelectedIndex(static_cast<unsigned int>((selectedIndex_ + 1) % subItems_.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : subItems_) {
        item->setEnabled(enabled);
    }
}

} // namespace engine
