#pragma once

#include "engine/widgets/MenuItem.h"
#include "engine/base/Vector.h"

namespace engine {

// A menu item that cycles through sub-items: it shows the current one (as its child,
// centred), `activate` moves to the next index (wrapping) and then calls back, and
// `selected` / `unselected` / `setEnabled` go to the sub-items.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
    ~MenuItemToggle() override;
    // The item's one-argument form stays visible beside the toggle's.
    using MenuItem::initWithCallback;
    virtual bool initWithCallback(const Callback& callback, const Vector<MenuItem*>& items);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return subItems_; }
    // An index outside the sub-items is ignored.
    virtual void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

protected:
    friend struct RefAccess;
    MenuItemToggle() = default;

private:
    Vector<MenuItem*> subItems_; // retained
    unsigned int selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // the sub-item that is currently a child
};

} // namespace engine
