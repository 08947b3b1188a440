/*
 * Builds a two-state button from a JSON layout element and keeps its state in step with the press
 * lock. The full factory makes four images, pairs them as released and pressed, wraps each pair in
 * a sub-item and puts both into one engine toggle item. The sub-items report the start and end of
 * a press, while clickCallback runs when the engine item has already switched, so a refused tap is
 * undone rather than prevented. Everything that reads or sets the state goes through findToggle,
 * which relies on the item and the toggle carrying the same tag.
 */
#include "ui/MenuToggleEx.h"

#include "engine/base/Log.h"
#include "engine/widgets/MenuItemToggle.h"
#include "ui/BaseExtend.h"
#include "ui/MenuItemSpriteEx.h"
#include "ui/SpriteEx.h"

#include <new>
#include <optional>

namespace {

// The short factory forms centre the pressed images (none of bits 0-3).
constexpr int kCentred = 48;
constexpr float kTappedScale = 1.1f;
// Selected index of the toggle item: on first.
constexpr unsigned int kOn = 0;
constexpr unsigned int kOff = 1;

// The sized-only image of the sub-element under `key`; null when the key is absent
// or gives no image.
SpriteEx* imageOf(picojson::object& element, const char* key, const engine::Size& size)
{
    auto found = element.find(key);
    return found == element.end() ? nullptr
                                  : SpriteEx::createFromSettingJsonKeyScale(found->second.get<picojson::object>(), size);
}

// Passes null through, so it can wrap imageOf directly; setAlign later rejects a missing image.
SpriteEx* tinted(SpriteEx* image, const engine::Color3B& colour)
{
    if (image != nullptr) {
        image->setColor(colour);
    }
    return image;
}

} // namespace

MenuToggleEx::~MenuToggleEx() = default;

MenuToggleEx* MenuToggleEx::create(const Callback& click)
{
    MenuToggleEx* toggle = engine::createRef<MenuToggleEx>();
    if (toggle != nullptr) {
        toggle->onClick = click;
    }
    return toggle;
}

MenuToggleEx* MenuToggleEx::createFromSettingJsonKey(picojson::object& element, const engine::Color3B& colour,
                                                     const Callback& click, bool stayOn)
{
    return createFromSettingJsonKey(element, false, colour, kCentred, click, stayOn);
}

MenuToggleEx* MenuToggleEx::createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& colour,
                                                          const Callback& click, bool stayOn)
{
    return createFromSettingJsonKey(element, true, colour, kCentred, click, stayOn);
}

MenuToggleEx* MenuToggleEx::createFromSettingJsonKey(picojson::object& element, bool sizedOnly,
                                                     const engine::Color3B& colour, int alignFlags,
                                                     const Callback& click, bool stayOn)
{
    if (element.find("on") == element.end()) {
        return nullptr;
    }
    // Without its size the element cannot make a toggle: null and logged, so that
    // the screen's init goes on.
    const std::optional<double> givenWidth = BaseExtend::number(element, "disp_w");
    const std::optional<double> givenHeight = BaseExtend::number(element, "disp_h");
    if (!givenWidth || !givenHeight) {
        engine::Log::error("MenuToggleEx", "no toggle: the layout element has no \"disp_w\" and \"disp_h\": "
                                               + picojson::value(element).serialize());
        return nullptr;
    }
    const engine::Rect fix = BaseExtend::displayFix(element);
    const int width = BaseExtend::correctedLength(BaseExtend::truncate(*givenWidth), fix.size.width);
    const int height = BaseExtend::correctedLength(BaseExtend::truncate(*givenHeight), fix.size.height);
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));

    SpriteEx* on = imageOf(element, "on", size);
    if (on == nullptr) {
        return nullptr;
    }
    // A "scale_fix" other than 0 keeps the pressed images at the released size. Otherwise an "on"
    // image laid out at 100 by 50 gets pressed images of 110 by 55.
    const bool enlarged = BaseExtend::number(element, "scale_fix").value_or(0.0) == 0.0;
    const engine::Size pressedSize = enlarged ? on->layoutRect.size * kTappedScale : on->layoutRect.size;

    SpriteEx* onTapped = imageOf(element, "on_tapped", pressedSize);
    if (onTapped == nullptr) {
        // The fallback reuses the "on" picture at the pressed size. It is tinted as press
        // feedback, except with stayOn, where it keeps its own colours.
        onTapped = imageOf(element, "on", pressedSize);
        if (!stayOn) {
            tinted(onTapped, colour);
        }
    }
    SpriteEx* off = imageOf(element, "off", size);
    if (off == nullptr) {
        // Without an "off" image, the tint is what tells the off state from the on state.
        off = tinted(imageOf(element, "on", size), colour);
    }
    SpriteEx* offTapped = imageOf(element, "off_tapped", pressedSize);
    // With stayOn a plain "off" picture is preferred, and the tinted "on" picture is the last
    // resort. An element that has only "on" therefore ends with a tinted image here in either
    // mode.
    if (offTapped == nullptr && stayOn) {
        offTapped = imageOf(element, "off", pressedSize);
    }
    if (offTapped == nullptr) {
        offTapped = tinted(imageOf(element, "on", pressedSize), colour);
    }

    MenuToggleEx* toggle = create(click);
    // setAlign also serves as the null check for all four images, so it has to come before they
    // are handed to the sub-items.
    if (toggle == nullptr || !toggle->setAlign(enlarged, alignFlags, on, onTapped)
        || !toggle->setAlign(enlarged, alignFlags, off, offTapped)) {
        return nullptr;
    }
    // The items are the toggle's descendants, so they never outlive the toggle they call.
    auto subItem = [toggle, &size](SpriteEx* released, SpriteEx* pressed) {
        // The sub-item gets no disabled image and no click callback: the tap is reported by the
        // toggle item around it, once it has switched.
        MenuItemSpriteEx* item = MenuItemSpriteEx::create(
            released, pressed, nullptr, nullptr,
            [toggle](engine::Ref* sender) { toggle->clickSelectedCallback(sender); },
            [toggle](engine::Ref* sender) { toggle->clickUnSelectedCallback(sender); });
        if (item != nullptr) {
            item->setContentSize(size);
        }
        return item;
    };
    MenuItemSpriteEx* onItem = subItem(on, onTapped);
    MenuItemSpriteEx* offItem = subItem(off, offTapped);
    if (onItem == nullptr || offItem == nullptr) {
        return nullptr;
    }
    // The order of the two items gives the indices their meaning: onItem is index 0 (kOn) and
    // offItem is index 1 (kOff).
    engine::MenuItemToggle* item = engine::MenuItemToggle::createWithCallback(
        [toggle](engine::Ref* sender) { toggle->clickCallback(sender); }, {onItem, offItem});
    if (item == nullptr) {
        return nullptr;
    }
    item->setTag(0);
    item->setContentSize(size);
    toggle->setTag(0);
    toggle->stayOn = stayOn;
    if (!toggle->initWithArray({item})) {
        return nullptr;
    }
    toggle->setContentSize(size);
    toggle->setPosition(0.0f, 0.0f);
    toggle->onImage = on;
    toggle->onTappedImage = onTapped;
    toggle->offImage = off;
    toggle->offTappedImage = offTapped;
    // findToggle looks for a child with the toggle's own tag, so the two must be equal from here
    // on.
    item->setTag(toggle->getTag());
    if (!sizedOnly) {
        // Unlike the other widgets, the place keeps its fraction.
        if (const std::optional<double> x = BaseExtend::number(element, "disp_x")) {
            // The layout gives the left edge but the position is the centre. The half is an
            // integer division: width 101, "disp_x" 10.5 and no correction give 50 + 10.5 = 60.5.
            toggle->setPositionX(static_cast<float>(width / 2 + *x + fix.origin.x));
        }
        if (const std::optional<double> y = BaseExtend::number(element, "disp_y")) {
            // The layout counts down from the top and the engine up from the bottom. With a
            // visible height of 1000, height 60, "disp_y" 20.5 and no correction, the centre is at
            // 1000 - 50.5 = 949.5.
            toggle->setPositionY(static_cast<float>(BaseExtend::visibleHeight() - (height / 2 + *y + fix.origin.y)));
        }
    }
    return toggle;
}

engine::MenuItemToggle* MenuToggleEx::findToggle() const
{
    // The cast gives null when the child with this tag is of another type, so callers have to
    // handle null in either case.
    return dynamic_cast<engine::MenuItemToggle*>(getChildByTag(getTag()));
}

bool MenuToggleEx::getSelected() const
{
    engine::MenuItemToggle* item = findToggle();
    return item != nullptr && item->getSelectedIndex() == kOn;
}

void MenuToggleEx::setSelected(bool on)
{
    if (engine::MenuItemToggle* item = findToggle()) {
        item->setSelectedIndex(on ? kOn : kOff);
        // Kept in step so that the stayOn test in clickCallback also knows states set from code.
        // Without a toggle item neither value changes.
        lastSelected = on;
    }
}

SpriteEx* MenuToggleEx::getImage(int index) const
{
    switch (index) {
    case 0:
        return onImage;
    case 1:
        return onTappedImage;
    case 2:
        return offImage;
    case 3:
        return offTappedImage;
    default:
        return nullptr;
    }
}

bool MenuToggleEx::setAlign(bool enlarged, int alignFlags, SpriteEx* released, SpriteEx* pressed)
{
    if (released == nullptr || pressed == nullptr) {
        return false;
    }
    // Only the pressed image moves; the released one is the reference, and both need their layout
    // sizes by now.
    pressed->setPosition(
        BaseExtend::pressedImageOffset(released->layoutRect.size, pressed->layoutRect.size, enlarged, alignFlags));
    return true;
}

void MenuToggleEx::setTag(int tag)
{
    // The child is looked up under the old tag, so this must happen before the toggle's own tag
    // changes. In the other order the item would keep the old tag and findToggle would lose it.
    if (engine::Node* item = getChildByTag(getTag())) {
        item->setTag(tag);
    }
    MenuClone::setTag(tag);
}

void MenuToggleEx::setColor(const engine::Color3B& colour)
{
    MenuClone::setColor(colour);
    for (SpriteEx* image : {onImage, onTappedImage, offImage, offTappedImage}) {
        // A toggle from the plain create has no images, so the pointers may be null.
        if (image != nullptr) {
            image->setColor(colour);
        }
    }
}

void MenuToggleEx::clickSelectedCallback(engine::Ref* /*sender*/)
{
    beginExclusivePress();
}

void MenuToggleEx::clickUnSelectedCallback(engine::Ref* /*sender*/)
{
    endExclusivePress();
}

void MenuToggleEx::clickCallback(engine::Ref* /*sender*/)
{
    engine::MenuItemToggle* item = findToggle();
    if (item == nullptr) {
        return;
    }
    // The item switched before its press ended, so the sub-item it left still looks
    // pressed; it would show so the next time it is shown.
    for (engine::MenuItem* sub : item->getSubItems()) {
        if (sub != item->getSelectedItem() && sub->isSelected()) {
            if (auto* sprite = dynamic_cast<engine::MenuItemSprite*>(sub)) {
                // The qualified call skips the override in MenuItemSpriteEx. The image is reset
                // without reporting a second press end, which would reach endExclusivePress.
                sprite->engine::MenuItemSprite::unselected();
            }
        }
    }
    // This is the state after the switch, while lastSelected still holds the one accepted before
    // the tap.
    const bool current = getSelected();
    // With stayOn and the button on, the engine has just switched to off: current is false,
    // lastSelected is true, and setSelected(true) brings "on" back.
    if (isPressBlocked() || (stayOn && lastSelected)) {
        // Put the previous state back; nothing is reported.
        setSelected(!current);
        return;
    }
    // Recorded before the report, so that a callback reading lastSelected sees the new state.
    lastSelected = current;
    if (onClick) {
        // The copy survives a callback that replaces onClick or destroys the toggle; no member is
        // touched after the call.
        Callback callback = onClick;
        callback(this);
    }
}
