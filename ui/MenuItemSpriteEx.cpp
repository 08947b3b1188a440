/*
 * Adds two optional reports to the engine's sprite item. create stores the callbacks once the base
 * init has succeeded, and each override lets the base class act first and then passes the item
 * itself on.
 */
#include "ui/MenuItemSpriteEx.h"

#include <new>

MenuItemSpriteEx* MenuItemSpriteEx::create(engine::Node* normalImage, engine::Node* pressedImage,
                                           engine::Node* disabledImage, const Callback& click,
                                           const Callback& onSelected, const Callback& onUnselected)
{
    return engine::createRefWith<MenuItemSpriteEx>([&](MenuItemSpriteEx& item) {
        if (!item.initWithNormalSprite(normalImage, pressedImage, disabledImage, click)) {
            return false;
        }
        item.selectedCallback_ = onSelected;
        item.unselectedCallback_ = onUnselected;
        return true;
    });
}

void MenuItemSpriteEx::selected()
{
    MenuItemSprite::selected();
    if (selectedCallback_) {
        // Calling a local copy keeps the function object alive even if the callback replaces the
        // member or destroys this item.
        Callback callback = selectedCallback_;
        callback(this);
    }
}

void MenuItemSpriteEx::unselected()
{
    MenuItemSprite::unselected();
    if (unselectedCallback_) {
        Callback callback = unselectedCallback_;
        callback(this);
    }
}
