/*
 * Builds a push button from a JSON element and passes its presses to the lock kept by MenuClone.
 * The short factories end in the long one, which works out the size, makes the normal, pressed and
 * disabled frames, wires them into a button and places it unless it is wanted sized only.
 * Afterwards the item's press runs through clickSelectedCallback, clickCallback and
 * clickUnSelectedCallback, in that order for a completed tap.
 */
#include "ui/Menu9SpriteEx.h"

#include "ui/MenuItemSpriteEx.h"
#include "ui/Scale9SpriteEx.h"

#include <new>

namespace {

// The short factory forms centre the pressed image (none of bits 0-3).
constexpr int kCentred = 48;
constexpr float kTappedScale = 1.1f;

// A sized-only frame of the sub-element under `key`; null when it has no "image".
Scale9SpriteEx* frameOf(picojson::object& element, const char* key, const engine::Size& size)
{
    // The key must exist and hold an object, so callers test for it first: the factory for
    // "button", stateFrame for its own key.
    return Scale9SpriteEx::createFromSettingJsonKey(element.at(key).get<picojson::object>(), true, size);
}

// The frame of a pressed or disabled state: its own sub-element when there is one,
// otherwise the normal one drawn with the tint.
Scale9SpriteEx* stateFrame(picojson::object& element, const char* key, const engine::Size& size,
                           const engine::Color3B& tint)
{
    if (element.find(key) != element.end()) {
        return frameOf(element, key, size);
    }
    Scale9SpriteEx* frame = frameOf(element, "button", size);
    if (frame != nullptr) {
        frame->setColor(tint);
    }
    return frame;
}

} // namespace

Menu9SpriteEx::~Menu9SpriteEx() = default;

Menu9SpriteEx* Menu9SpriteEx::create()
{
    return engine::createRef<Menu9SpriteEx>();
}

Menu9SpriteEx* Menu9SpriteEx::createFromSettingJsonKey(picojson::object& element, const engine::Color3B& colour,
                                                       const Callback& click)
{
    return createFromSettingJsonKey(element, false, colour, kCentred, click, nullptr, nullptr, engine::Size::ZERO);
}

Menu9SpriteEx* Menu9SpriteEx::createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& colour,
                                                            const Callback& click)
{
    return createFromSettingJsonKey(element, true, colour, kCentred, click, nullptr, nullptr, engine::Size::ZERO);
}

Menu9SpriteEx* Menu9SpriteEx::createFromSettingJsonKey(picojson::object& element, bool sizedOnly,
                                                       const engine::Color3B& colour, int alignFlags,
                                                       const Callback& click, const Callback& selected,
                                                       const Callback& unselected, const engine::Size& size)
{
    // The normal image is also the fallback for the other two, so nothing can be built without it.
    if (element.find("button") == element.end()) {
        return nullptr;
    }
    const engine::Rect fix = displayFix(element);
    // Without a size the touch area is the correction alone: no texture size here.
    const int width = correctedLength(baseLength(size.width, element, "disp_w", 0.0f), fix.size.width);
    const int height = correctedLength(baseLength(size.height, element, "disp_h", 0.0f), fix.size.height);
    const engine::Size buttonSize(static_cast<float>(width), static_cast<float>(height));

    Scale9SpriteEx* normal = frameOf(element, "button", buttonSize);
    if (normal == nullptr) {
        return nullptr;
    }
    // Read back from the finished frame; the pressed and disabled images are sized or placed
    // against this.
    const engine::Size normalSize = normal->layoutRect.size;
    // A missing or zero "scale_fix" lets the pressed image grow: a normal frame of 200 by 80 gets
    // a pressed one of 220 by 88. Any other value keeps both the same size.
    const bool enlarged = BaseExtend::number(element, "scale_fix").value_or(0.0) == 0.0;
    Scale9SpriteEx* tapped = stateFrame(element, "button_tapped", enlarged ? normalSize * kTappedScale : normalSize, colour);
    Scale9SpriteEx* disabled = stateFrame(element, "button_disable", buttonSize, colour);
    if (tapped == nullptr || disabled == nullptr) {
        return nullptr;
    }
    // The pressed image may differ in size from the normal one, so its offset depends on both
    // sizes and on alignFlags. The disabled image is never enlarged and ignores the flags.
    tapped->setPosition(pressedImageOffset(normalSize, tapped->layoutRect.size, enlarged, alignFlags));
    disabled->setPosition(pressedImageOffset(normalSize, disabled->layoutRect.size, false, 0));

    // The lambda holds the callbacks by reference and copies them into the new button, so it is
    // valid only during this call.
    auto* button = createPushButton<Menu9SpriteEx>(normal, tapped, disabled, buttonSize, [&](Menu9SpriteEx& made) {
        made.onClick = click;
        made.onSelected = selected;
        made.onUnselected = unselected;
    });
    if (button == nullptr) {
        return nullptr;
    }
    button->normalImage = normal;
    button->tappedImage = tapped;
    button->disabledImage = disabled;
    button->layoutRect.size = buttonSize;
    // A sized-only button skips placement; its owner has to position it.
    if (!sizedOnly) {
        button->placeFromElement(button, element, fix);
    }
    return button;
}

void Menu9SpriteEx::setTag(int tag)
{
    // setButtonTag changes the item and the menu together, which keeps the item findable.
    setButtonTag(tag);
}

void Menu9SpriteEx::setEnabled(bool on)
{
    setButtonEnabled(on);
}

void Menu9SpriteEx::clickSelectedCallback(engine::Ref* /*sender*/)
{
    // This takes the press lock, and clickUnSelectedCallback must follow to give it back.
    pressSelected(onSelected);
}

void Menu9SpriteEx::clickCallback(engine::Ref* /*sender*/)
{
    // A press that found the lock taken does not reach onClick.
    pressClicked(onClick);
}

void Menu9SpriteEx::clickUnSelectedCallback(engine::Ref* /*sender*/)
{
    pressUnselected(onUnselected);
}
