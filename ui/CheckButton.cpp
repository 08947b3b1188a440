/*
 * Builds a one-item text menu whose tap flips a tick before the title. initLayout must succeed
 * before there is a label to draw on. setCheck and onTap both change marked_ and leave the drawing
 * to updateTitle, but only onTap calls the owner.
 */
#include "ui/CheckButton.h"

#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "ui/MenuClone.h"
#include "ui/TextTapItem.h"

namespace {

constexpr const char* kMark = "✓";

} // namespace

CheckButton::~CheckButton() = default;

CheckButton* CheckButton::create()
{
    return engine::createRef<CheckButton>();
}

bool CheckButton::init()
{
    return Layer::init();
}

bool CheckButton::initLayout(const char* title, float fontSize, float width, bool marked, const Changed& changed)
{
    marked_ = marked;
    changed_ = changed;
    title_ = title != nullptr ? title : "";
    // The item is a child of this layer's menu, so it never calls a button that has gone.
    engine::MenuItemLabel* item = createTextTapItem(kMark + title_, fontSize, engine::Size(width, fontSize),
                                                    engine::TextHAlignment::Right, [this](engine::Ref*) { onTap(); });
    MenuClone* menu = item != nullptr ? MenuClone::createWithItem(item) : nullptr;
    if (menu == nullptr) {
        return false;
    }
    // Cleared only once the new menu exists, so a failed call leaves the earlier children in
    // place.
    removeAllChildren();
    item->setPosition(item->getContentSize().width / 2.0f, 0.0f);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    titleLabel_ = static_cast<engine::Label*>(item->getLabel());
    setContentSize(item->getContentSize());
    // The item was made with the tick in its text; this drops it when unmarked.
    updateTitle();
    return true;
}

void CheckButton::setCheck(bool marked)
{
    marked_ = marked;
    updateTitle();
}

void CheckButton::updateTitle()
{
    if (titleLabel_ != nullptr) {
        titleLabel_->setString(marked_ ? kMark + title_ : title_);
    }
}

void CheckButton::onTap()
{
    if (!changed_) {
        return;
    }
    // Flipped before the call, so the owner reads the new state from isCheck().
    marked_ = !marked_;
    updateTitle();
    Changed callback = changed_; // it may replace itself
    callback(this);
}
