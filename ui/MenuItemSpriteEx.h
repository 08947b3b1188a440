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

    void selected() override;
    void unselected() override;

protected:
    MenuItemSpriteEx() = default;

private:
    Callback selectedCallback_;
    Callback unselectedCallback_;
};
