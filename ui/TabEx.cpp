/*
 * Keeps pairs of on and off buttons in step and reports taps to a single owner. A tap on either
 * button arrives in clickCallback, which finds the entry holding it, selects it alone or flips it,
 * and then calls the owner. toggles_ owns the entries and its order defines their indices, while
 * lastTapped points into it. Selecting by code takes the same setSelected() path but makes no
 * report.
 */
#include "ui/TabEx.h"

#include "ui/BaseExtend.h"
#include "ui/MenuEx.h"

#include <algorithm>

// The references taken here keep both buttons alive until addTab makes them children of the bar.
TabEx::Toggle::Toggle(MenuEx* on, MenuEx* off) : on_(on), off_(off)
{
    // Hides the on button from the start, so the two are not shown on top of each other.
    setSelected(false);
}

void TabEx::Toggle::setSelected(bool selected)
{
    if (on_) {
        on_->setVisible(selected);
    }
    if (off_) {
        off_->setVisible(!selected);
    }
    selected_ = selected;
}

void TabEx::Toggle::setEnabled(bool enabled)
{
    // The hidden button is switched too, so the state still holds after the selection changes.
    for (MenuEx* button : {on_.get(), off_.get()}) {
        if (button != nullptr) {
            button->setEnabled(enabled);
        }
    }
}

void TabEx::Toggle::setPosition(float x, float y)
{
    for (MenuEx* button : {on_.get(), off_.get()}) {
        if (button != nullptr) {
            button->setPosition(x, y);
        }
    }
}

engine::Vec2 TabEx::Toggle::getPosition() const
{
    return on_ ? on_->getPosition() : engine::Vec2::ZERO;
}

engine::Size TabEx::Toggle::getContentSize() const
{
    return on_ ? on_->getContentSize() : engine::Size::ZERO;
}

bool TabEx::Toggle::changeTextureFromFile(const std::string& onFile, const std::string& offFile)
{
    // Both results are computed before they are combined; a single && expression would skip the
    // off button when the on button's file fails.
    const bool onDone = !on_ || on_->changeTextureFromFile(onFile);
    const bool offDone = !off_ || off_->changeTextureFromFile(offFile);
    return onDone && offDone;
}

TabEx* TabEx::create(const Callback& callback)
{
    TabEx* bar = engine::createRef<TabEx>();
    if (bar != nullptr) {
        bar->callback_ = callback;
    }
    return bar;
}

TabEx::~TabEx() = default;

bool TabEx::init()
{
    return Layer::init();
}

TabEx::Toggle* TabEx::createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint, int alignFlags,
                                               const engine::Size& size)
{
    auto on = element.find("on");
    auto off = element.find("off");
    if (on == element.end() || off == element.end()) {
        return nullptr;
    }
    // One size for both buttons: a size of (0, 40) with "disp_w" 90 gives 90 × 40.
    const engine::Size buttonSize(static_cast<float>(BaseExtend::baseLength(size.width, element, "disp_w", 0.0f)),
                                  static_cast<float>(BaseExtend::baseLength(size.height, element, "disp_h", 0.0f)));
    // The bar is captured as a plain pointer, so the buttons must not be tapped after it is gone.
    // Add the entry to this same bar, since another bar's entries are not found by the lookup in
    // clickCallback.
    auto click = [this](engine::Ref* sender) { clickCallback(sender); };
    auto build = [&](picojson::value& button) {
        return MenuEx::createFromSettingJsonKey(button.get<picojson::object>(), true, tint, alignFlags, click, nullptr,
                                                nullptr, buttonSize);
    };
    MenuEx* onButton = build(on->second);
    MenuEx* offButton = build(off->second);
    return new Toggle(onButton, offButton);
}

void TabEx::addTab(Toggle* toggle)
{
    if (toggle == nullptr) {
        return;
    }
    // Ownership passes to the vector here, so an entry must be added only once or it would be
    // deleted twice.
    toggles_.emplace_back(toggle);
    if (MenuEx* off = toggle->getOffButton()) {
        addChild(off);
    }
    if (MenuEx* on = toggle->getOnButton()) {
        addChild(on);
    }
}

void TabEx::setSelected(int index)
{
    // Also catches the -1 that getToggleNo gives for an unknown entry, leaving the selection as it
    // was.
    if (index < 0 || index >= getToggleCount()) {
        return;
    }
    for (int i = getToggleCount() - 1; i >= 0; --i) {
        Toggle* toggle = toggles_[static_cast<size_t>(i)].get();
        if (i == index) {
            lastTapped = toggle;
        }
        toggle->setSelected(i == index);
    }
}

void TabEx::setSelected(int index, bool on)
{
    if (!radio && index >= 0 && index < getToggleCount()) {
        toggles_[static_cast<size_t>(index)]->setSelected(on);
    }
}

bool TabEx::getSelected(int index) const
{
    const Toggle* toggle = getToggle(index);
    return toggle != nullptr && toggle->isSelected();
}

int TabEx::getSelected() const
{
    // The index is looked up from the pointer on each call, so it stays right after reverse().
    // With radio off, the entry may be one whose last tap switched it off.
    return lastTapped != nullptr ? getToggleNo(lastTapped) : -1;
}

TabEx::Toggle* TabEx::getSelectedToggle() const
{
    return getToggle(getSelected());
}

TabEx::Toggle* TabEx::getToggle(int index) const
{
    if (index < 0 || index >= getToggleCount()) {
        return nullptr;
    }
    return toggles_[static_cast<size_t>(index)].get();
}

int TabEx::getToggleNo(const Toggle* toggle) const
{
    for (int i = getToggleCount() - 1; i >= 0; --i) {
        if (toggles_[static_cast<size_t>(i)].get() == toggle) {
            return i;
        }
    }
    return -1;
}

TabEx::Toggle* TabEx::getToggleFromButton(const MenuEx* button) const
{
    if (button == nullptr) {
        return nullptr;
    }
    for (auto it = toggles_.rbegin(); it != toggles_.rend(); ++it) {
        if ((*it)->getOnButton() == button || (*it)->getOffButton() == button) {
            return it->get();
        }
    }
    return nullptr;
}

void TabEx::reverse()
{
    // Only the owning pointers change places, so lastTapped stays valid: in a bar of three, entry
    // 0 becomes entry 2.
    std::reverse(toggles_.begin(), toggles_.end());
}

void TabEx::setEnabled(bool enabled)
{
    for (const auto& toggle : toggles_) {
        toggle->setEnabled(enabled);
    }
}

void TabEx::clickCallback(engine::Ref* sender)
{
    auto* button = dynamic_cast<MenuEx*>(sender);
    if (button == nullptr) {
        return;
    }
    Toggle* toggle = getToggleFromButton(button);
    if (radio) {
        setSelected(getToggleNo(toggle));
    } else if (toggle != nullptr) {
        toggle->setSelected(!toggle->isSelected());
        lastTapped = toggle;
    }
    // Runs after the selection has changed, so the owner reads the new state. Tapping the tab that
    // is already selected reports as well.
    if (callback_) {
        // The owner may remove the bar from its callback.
        const engine::RefPtr<TabEx> keep(this);
        Callback callback = callback_;
        callback(this);
    }
}
