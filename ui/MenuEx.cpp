/*
 * Builds push buttons from a layout element, a sprite, a render texture or a text, and later
 * resizes, moves and mirrors them. The image factories settle the touch size first, then make the
 * normal image, derive the pressed and disabled ones from it, and hand all three to assemble,
 * which wraps them into the item and the button; the shorter overloads only fill in arguments.
 * Later changes reach the pictures through images_, which stays all null for a bare or text
 * button. Presses come back through the three click callbacks, which pass the stored functions to
 * the press-lock rule of the base class.
 */
#include "ui/MenuEx.h"

#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "ui/MenuItemSpriteEx.h"
#include "ui/SpriteEx.h"

#include <new>

namespace {

// The short factory forms centre the pressed image (none of bits 0-3).
constexpr int kCentred = 48;
// Used when there is no element or the element has no "tapped_scale".
constexpr float kDefaultTappedScale = 1.1f;

// How the pressed image differs in size from the normal one; the defaults hold for a missing
// element or missing keys. The factor counts only while enlarged is true.
struct PressedLook {
    bool enlarged = true;
    float factor = kDefaultTappedScale;
};

PressedLook pressedLook(const picojson::object* element)
{
    PressedLook look;
    if (element == nullptr) {
        return look;
    }
    // The key works as an off switch: 0 or no key enlarges, while any other number, such as 1,
    // keeps the normal size and leaves "tapped_scale" without effect.
    look.enlarged = BaseExtend::number(*element, "scale_fix").value_or(0.0) == 0.0;
    if (const std::optional<double> factor = BaseExtend::number(*element, "tapped_scale")) {
        look.factor = static_cast<float>(*factor);
    }
    return look;
}

// The image of the pressed or disabled state: the element's sub-element under `key`
// when there is one, otherwise `fallback` drawn with the tint.
template <class Fallback>
SpriteEx* stateImage(picojson::object* element, const char* key, const engine::Size& size,
                     const engine::Color3B& tint, Fallback fallback)
{
    // A sub-element wins completely: its image keeps its own colours, and if it can't be made the
    // null goes back to the caller with no fallback, so the whole button fails.
    if (element != nullptr) {
        auto found = element->find(key);
        if (found != element->end()) {
            return SpriteEx::createFromSettingJsonKeyScale(found->second.get<picojson::object>(), size);
        }
    }
    SpriteEx* image = fallback(size);
    if (image != nullptr) {
        image->setColor(tint);
    }
    return image;
}

engine::Size sizeOf(int width, int height)
{
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

MenuEx* MenuEx::create()
{
    return engine::createRef<MenuEx>();
}

// The steps build on each other: the corrected touch size shapes the normal image, and the size
// that image reports then shapes and places the other two. Any image that can't be made ends the
// call with null before a button exists.
MenuEx* MenuEx::createFromSettingJsonKey(picojson::object& element, bool onlySize, const engine::Color3B& tint,
                                         int alignFlags, const Callback& click, const Callback& onSelected,
                                         const Callback& onUnselected, const engine::Size& size)
{
    auto normalKey = element.find("button");
    if (normalKey == element.end()) {
        return nullptr;
    }
    picojson::object& normalElement = normalKey->second.get<picojson::object>();
    const engine::Rect fix = displayFix(element);
    // A positive size given by the caller goes before "disp_w", and the correction from the
    // element is applied on top of either one.
    const int width = correctedLength(baseLength(size.width, element, "disp_w", 0.0f), fix.size.width);
    const int height = correctedLength(baseLength(size.height, element, "disp_h", 0.0f), fix.size.height);
    auto fromNormal = [&normalElement](const engine::Size& requested) {
        return SpriteEx::createFromSettingJsonKeyScale(normalElement, requested);
    };

    Images images{};
    images.normal = fromNormal(sizeOf(width, height));
    if (images.normal == nullptr) {
        return nullptr;
    }
    // Taken from the finished image rather than from width and height, so the enlargement and the
    // offsets are relative to what is really shown.
    const engine::Size normalSize = images.normal->layoutRect.size;
    const PressedLook look = pressedLook(&element);
    // With a normal image of 200 × 100 and the default factor the pressed image is requested at
    // 220 × 110; with "scale_fix" 1 it is requested at 200 × 100.
    const engine::Size pressedSize = look.enlarged ? normalSize * look.factor : normalSize;
    images.pressed = stateImage(&element, "button_tapped", pressedSize, tint, fromNormal);
    images.disabled = stateImage(&element, "button_disable", sizeOf(width, height), tint, fromNormal);
    if (images.pressed == nullptr || images.disabled == nullptr) {
        return nullptr;
    }
    images.pressed->setPosition(
        pressedImageOffset(normalSize, images.pressed->layoutRect.size, look.enlarged, alignFlags));
    // The disabled image is never enlarged and ignores the caller's alignment flags.
    images.disabled->setPosition(pressedImageOffset(normalSize, images.disabled->layoutRect.size, false, 0));
    // A null element makes assemble skip the placement; the correction has already gone into width
    // and height, so a button that is only sized still has it.
    return assemble(images, width, height, click, onSelected, onUnselected, onlySize ? nullptr : &element, fix);
}

MenuEx* MenuEx::createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint, const Callback& click)
{
    // The zero size leaves the touch area to "disp_w" and "disp_h".
    return createFromSettingJsonKey(element, false, tint, kCentred, click, nullptr, nullptr, engine::Size::ZERO);
}

MenuEx* MenuEx::createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& tint,
                                              const Callback& click)
{
    return createFromSettingJsonKey(element, true, tint, kCentred, click, nullptr, nullptr, engine::Size::ZERO);
}

MenuEx* MenuEx::createFromSprite(engine::Sprite* sprite, picojson::object* element, bool onlySize,
                                 const engine::Color3B& tint, int alignFlags, const Callback& click,
                                 const Callback& onSelected, const Callback& onUnselected)
{
    if (sprite == nullptr) {
        return nullptr;
    }
    const engine::Size& content = sprite->getContentSize();
    engine::Rect fix(0.0f, 0.0f, 0.0f, 0.0f);
    // Without an element the touch area is the sprite's content size cut to whole numbers, so 99.9
    // becomes 99.
    int width = truncate(content.width);
    int height = truncate(content.height);
    if (element != nullptr) {
        fix = displayFix(*element);
        // Here the sprite's own size is the default for a missing "disp_w", where the factory for
        // a layout element uses 0.
        width = correctedLength(baseLength(0.0f, *element, "disp_w", content.width), fix.size.width);
        height = correctedLength(baseLength(0.0f, *element, "disp_h", content.height), fix.size.height);
    }
    auto onTexture = [sprite](const engine::Size& requested) { return SpriteEx::createFromSprite(sprite, requested); };

    Images images{};
    images.normal = onTexture(sizeOf(width, height));
    if (images.normal == nullptr) {
        return nullptr;
    }
    const engine::Size normalSize = images.normal->layoutRect.size;
    // Without an element the pressed image is always enlarged by the default factor.
    const PressedLook look = pressedLook(element);
    const engine::Size pressedSize = look.enlarged ? normalSize * look.factor : normalSize;
    images.pressed = stateImage(element, "button_tapped", pressedSize, tint, onTexture);
    images.disabled = stateImage(element, "button_disable", sizeOf(width, height), tint, onTexture);
    if (images.pressed == nullptr || images.disabled == nullptr) {
        return nullptr;
    }
    images.pressed->setPosition(
        pressedImageOffset(normalSize, images.pressed->layoutRect.size, look.enlarged, alignFlags));
    images.disabled->setPosition(pressedImageOffset(normalSize, images.disabled->layoutRect.size, false, 0));
    // A null element leaves the button unplaced whatever onlySize says.
    return assemble(images, width, height, click, onSelected, onUnselected, onlySize ? nullptr : element, fix);
}

MenuEx* MenuEx::createFromRenderTexture(engine::RenderTexture* texture, picojson::object* element, bool onlySize,
                                        const engine::Color3B& tint, int alignFlags, const Callback& click)
{
    if (texture == nullptr) {
        return nullptr;
    }
    MenuEx* button = createFromSprite(texture->getSprite(), element, onlySize, tint, alignFlags, click, nullptr,
                                      nullptr);
    if (button == nullptr) {
        return nullptr;
    }
    // No null check is needed: a button from createFromSprite has all three images. Images from
    // the element's own "button_tapped" or "button_disable" are flipped too.
    for (SpriteEx* image : button->images_) {
        image->setFlippedY(true);
        if (engine::Texture2D* picture = image->getTexture()) {
            // The filter is set on the texture, not on the image, so everything else drawn from
            // that texture is affected as well.
            picture->setAntiAliasTexParameters();
        }
    }
    return button;
}

MenuEx* MenuEx::createFromRenderTexture(engine::RenderTexture* texture, picojson::object* element,
                                        const engine::Color3B& tint, const Callback& click)
{
    return createFromRenderTexture(texture, element, true, tint, kCentred, click);
}

MenuEx* MenuEx::createFromRenderTexture(engine::RenderTexture* texture, const engine::Color3B& tint,
                                        const Callback& click)
{
    return createFromRenderTexture(texture, nullptr, tint, click);
}

MenuEx* MenuEx::createTextMenu(const char* text, const char* font, int fontSize, const engine::Color3B& colour,
                               const Callback& click)
{
    engine::Label* label = engine::Label::createWithTTF(text != nullptr ? text : "", font != nullptr ? font : "",
                                                        static_cast<float>(fontSize));
    if (label == nullptr) {
        return nullptr;
    }
    label->setColor(colour);
    // The click goes straight to the item and click_ stays empty, which is why a text button's
    // click never passes through clickCallback and the press lock.
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label, click);
    if (item == nullptr) {
        return nullptr;
    }
    MenuEx* button = engine::createRefWith<MenuEx>([item](MenuEx& made) {
        // Item and button must start with the same tag, because findButtonItem looks the item up
        // by the button's tag.
        item->setTag(0);
        made.setTag(0);
        return made.initWithArray({item});
    });
    if (button != nullptr) {
        button->setContentSize(item->getContentSize());
    }
    return button;
}

MenuEx* MenuEx::assemble(const Images& images, int width, int height, const Callback& click,
                         const Callback& onSelected, const Callback& onUnselected, const picojson::object* element,
                         const engine::Rect& fix)
{
    const engine::Size size = sizeOf(width, height);
    // The functions are stored before the menu is initialised with its item, so they are in place
    // by the time the button can take a touch.
    auto* button = createPushButton<MenuEx>(images.normal, images.pressed, images.disabled, size, [&](MenuEx& made) {
        made.click_ = click;
        made.selected_ = onSelected;
        made.unselected_ = onUnselected;
    });
    if (button == nullptr) {
        return nullptr;
    }
    button->images_ = {images.normal, images.pressed, images.disabled};
    button->layoutRect.size = size;
    if (element != nullptr) {
        button->placeFromElement(button, *element, fix);
    }
    return button;
}

void MenuEx::setTag(int tag)
{
    setButtonTag(tag);
}

void MenuEx::setEnabled(bool on)
{
    setButtonEnabled(on);
}

SpriteEx* MenuEx::getImage(int index) const
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (index < 0 || index >= static_cast<int>(images_.size())) {
        return nullptr;
    }
    return images_[static_cast<size_t>(index)];
}

bool MenuEx::updateSize(const engine::Size& size)
{
    const engine::Size whole = sizeOf(truncate(size.width), truncate(size.height));
    // The comparison uses the truncated size: asking a 120 × 50 button for 120.7 × 50.2 changes
    // nothing, and an enlarged pressed image then stays enlarged.
    if (whole == getContentSize()) {
        return true;
    }
    for (SpriteEx* image : images_) {
        if (image != nullptr) {
            image->updateSize(whole);
        }
    }
    // Touches are matched against the item's area, so the item has to follow the images; a bare
    // button has none.
    if (engine::MenuItem* item = findButtonItem()) {
        item->setContentSize(whole);
    }
    // Must stay equal to the size given to the images and the item, since the next call compares
    // against it to decide whether there is work to do.
    setContentSize(whole);
    layoutRect.size = whole;
    return true;
}

bool MenuEx::updatePosition(const engine::Vec2& point)
{
    placeTopLeft(this, point);
    return true;
}

bool MenuEx::updateRect(const engine::Rect& rect)
{
    // The result can be ignored because updateSize returns true on every path. It sets no
    // position, so the corner is placed afterwards.
    updateSize(rect.size);
    return updatePosition(rect.origin);
}

void MenuEx::setFlippedX(bool flipped)
{
    for (SpriteEx* image : images_) {
        if (image != nullptr) {
            image->setFlippedX(flipped);
        }
    }
}

// Sets the flip outright instead of toggling it. A button made from a render texture already has
// its images flipped to stand upright, so passing false turns them upside down.
void MenuEx::setFlippedY(bool flipped)
{
    for (SpriteEx* image : images_) {
        if (image != nullptr) {
            image->setFlippedY(flipped);
        }
    }
}

// When another button holds the press lock, selected_ isn't called, yet unselected_ still is when
// the press ends. An unselected function must therefore cope with having had no selected call
// before it.
void MenuEx::clickSelectedCallback(engine::Ref* /*sender*/)
{
    pressSelected(selected_);
}

void MenuEx::clickUnSelectedCallback(engine::Ref* /*sender*/)
{
    pressUnselected(unselected_);
}

// Runs between the selected and unselected callbacks, while this press still holds the lock; a
// blocked press ends here without calling click_.
void MenuEx::clickCallback(engine::Ref* /*sender*/)
{
    pressClicked(click_);
}
