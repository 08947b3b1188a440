#pragma once

#include "engine/widgets/MenuItemSprite.h"

// The item of a push button: the engine's sprite item (normal, pressed and disabled
// image) that also reports its selected and unselected operations, with itself as
// the sender, after switching the image.
class MenuItemSpriteEx : public engine::MenuItemSprite {
public:
    // Null only when memory runs out.
    static MenuItemSpriteEx* create(engine::Node* normalImage, engine::Node* pressedImage, engine::Node* disabledImage,
                                    const Callback& click, const Callback& onSelected, const Callback& onUnselected);

    // The item of a button: a click, a press and a press end go to the button's
    // clickCallback, clickSelectedCallback and clickUnSelectedCallback; sized, tag 0.
    // It becomes the button's child, so it never outlives the button it calls.
    template <class Button>
    static MenuItemSpriteEx* createForButton(Button* button, engine::Node* normalImage, engine::Node* pressedImage,
                                             engine::Node* disabledImage, const engine::Size& size)
    {
        MenuItemSpriteEx* item = create(
            normalImage, pressedImage, disabledImage, [button](engine::Ref* sender) { button->clickCallback(sender); },
            [button](engine::Ref* sender) { button->clickSelectedCallback(sender); },
            [button](engine::Ref* sender) { button->clickUnSelectedCallback(sender); });
        if (item != nullptr) {
            item->setContentSize(size);
            item->setTag(0);
        }
        return item;
    }

    void selected() override;
    void unselected() override;

protected:
    friend struct engine::RefAccess;
    MenuItemSpriteEx() = default;

private:
    Callback selectedCallback_;
    Callback unselectedCallback_;
};
