/*
 * Holds up to three image nodes as children and keeps at most one of them visible. Every change of
 * image, press state or enabled state ends in `updateImagesVisibility`, which works out the choice
 * afresh from the base class flags and the three slots. The base flag therefore has to be set
 * before that call.
 */
#include "engine/widgets/MenuItemSprite.h"

#include <new>

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback)
{
    return createRefWith<MenuItemSprite>([&](MenuItemSprite& item) { return item.initWithNormalSprite(normalImage, selectedImage, disabledImage, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback)
{
    if (!initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    if (normal_ != nullptr) {
        setContentSize(normal_->getContentSize());
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// `slot` refers to one of the three image members, so the assignment below updates the item
// itself. It must come before the visibility update, which reads the members.
void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    if (image == slot) {
        return;
    }
    if (image != nullptr) {
        addChild(image);
        image->setAnchorPoint(Vec2::ZERO);
    }
    if (slot != nullptr) {
        removeChild(slot, true);
    }
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(normal_, image);
    // A null image leaves the previous content size in place.
    if (normal_ != nullptr) {
        setContentSize(normal_->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(disabled_, image);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    if (enabled != isEnabled()) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

void MenuItemSprite::updateImagesVisibility()
{
    // Falls back to the normal image: an item that is disabled while pressed and has no disabled
    // image fails both tests below and stays on the normal one. With no normal image either,
    // `shown` is null and the remaining images are hidden.
    Node* shown = normal_;
    if (!isEnabled() && disabled_ != nullptr) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selectedImage_ != nullptr) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

} // namespace engine
