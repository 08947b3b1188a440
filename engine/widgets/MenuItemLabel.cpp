/*
 * Wraps a label node as the item's child and shows the disabled state by recolouring it, keeping
 * the colour it had before so that enabling can put it back.
 */
#include "engine/widgets/MenuItemLabel.h"

#include <new>

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback)
{
    return createRefWith<MenuItemLabel>([&](MenuItemLabel& item) { return item.initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback)
{
    if (!initWithCallback(callback)) {
        return false;
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    // Without this exit, setting the current label again would add a node that is already a child
    // and then remove it as the old one.
    if (label == label_) {
        return;
    }
    if (label != nullptr) {
        addChild(label);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2::ZERO);
        setContentSize(label->getContentSize());
        colorBackup_ = label->getColor();
    }
    if (label_ != nullptr) {
        removeChild(label_, true);
    }
    label_ = label;
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Only a real change may pass: a second disable would save the disabled colour as the backup,
    // and enabling would then leave the label grey.
    if (enabled == isEnabled()) {
        return;
    }
    if (label_ != nullptr) {
        if (enabled) {
            label_->setColor(colorBackup_);
        } else {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        }
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine
