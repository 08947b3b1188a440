#pragma once

#include "engine/widgets/MenuItem.h"
#include "ui/BaseExtend.h"
#include "ui/MenuClone.h"

#include <picojson.h>

#include <array>
#include <string>

namespace engine {
class RenderTexture;
class Sprite;
} // namespace engine

class SpriteEx;

// The system's push button: a menu with one item showing a normal, a pressed and a
// disabled image. Its click, selected and unselected functions receive the button;
// it takes its share of the press lock, so while one button is held no other fires.
//
// Layout element: "button" (image element of the normal state, required),
// "button_tapped" / "button_disable" (absent: the normal image drawn with the tint),
// "scale_fix" (absent or 0: the pressed image is enlarged by "tapped_scale",
// default 1.1, and placed by the alignment flags), "disp_w" / "disp_h" (the touch
// area), "disp_x" / "disp_y" (top-left corner in layout coordinates).
class MenuEx : public MenuClone, public BaseExtend {
public:
    using Callback = engine::MenuItem::Callback;

    // A bare button with no item.
    static MenuEx* create();
    // Null without "button" (or when a state element has no "image"). A positive
    // size replaces "disp_w" / "disp_h" per axis.
    static MenuEx* createFromSettingJsonKey(picojson::object& element, bool onlySize, const engine::Color3B& tint,
                                            int alignFlags, const Callback& click, const Callback& onSelected,
                                            const Callback& onUnselected, const engine::Size& size);
    // Placed; the pressed image centred.
    static MenuEx* createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint,
                                            const Callback& click);
    // Sized only, at (0, 0); the caller places it.
    static MenuEx* createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& tint,
                                                 const Callback& click);
    // The three images on the sprite's texture; the element (may be null) sizes and
    // places the button and may name other pressed and disabled images. Null without
    // a sprite.
    static MenuEx* createFromSprite(engine::Sprite* sprite, picojson::object* element, bool onlySize,
                                    const engine::Color3B& tint, int alignFlags, const Callback& click,
                                    const Callback& onSelected, const Callback& onUnselected);
    // On the render texture's picture, every image flipped upright and filtered linearly.
    static MenuEx* createFromRenderTexture(engine::RenderTexture* texture, picojson::object* element, bool onlySize,
                                           const engine::Color3B& tint, int alignFlags, const Callback& click);
    static MenuEx* createFromRenderTexture(engine::RenderTexture* texture, picojson::object* element,
                                           const engine::Color3B& tint, const Callback& click);
    static MenuEx* createFromRenderTexture(engine::RenderTexture* texture, const engine::Color3B& tint,
                                           const Callback& click);
    // A text in the named font; its click bypasses the press lock. Not placed.
    static MenuEx* createTextMenu(const char* text, const char* font, int fontSize, const engine::Color3B& colour,
                                  const Callback& click);

    // The item keeps the button's tag, so that the sender of a click carries it.
    void setTag(int tag) override;
    // A disabled button shows its disabled image and takes no touches.
    void setEnabled(bool on) override;

    // 0 normal, 1 pressed, 2 disabled; null for any other index and for a text button.
    SpriteEx* getImage(int index) const;

    // New touch area and image size (an enlarged pressed image becomes normal-sized);
    // nothing changes when the size is the current one.
    bool updateSize(const engine::Size& size);
    // New place of the top-left corner in layout coordinates, truncated.
    bool updatePosition(const engine::Vec2& point);
    bool updateRect(const engine::Rect& rect);
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);

    // Texture swaps of the built button: size, place, touch area, callbacks, payload
    // and enabled state stay. A text button has no images and is left unchanged.
    // Every image shows the named file, keeping its scale, offset and tint; false
    // when any image could not.
    bool changeTextureFromFile(const std::string& name);
    // New pictures from encoded image bytes, each cached under its key (a cached key
    // wins over its bytes); every image keeps its display size and offset. Without
    // tapped bytes the pressed image shows the normal picture tinted; without
    // disabled bytes the disabled image shows the tapped picture, or the normal one
    // tinted. Missing or undecodable bytes leave that picture. Always true.
    bool changeTextureFromBytes(unsigned char* normalData, int normalLength, const char* normalKey,
                                unsigned char* tappedData, int tappedLength, const char* tappedKey,
                                unsigned char* disabledData, int disabledLength, const char* disabledKey,
                                const engine::Color3B& tint);
    // The pictures named by a button element ("button", "button_tapped",
    // "button_disable"), read through the resource lookup; its sizes and places are
    // not read. False, nothing changed, without "button".
    bool changeTextureFromJson(picojson::object& element, const engine::Color3B& tint);

    // Bound into the item; the sender they get (the item) is ignored.
    void clickSelectedCallback(engine::Ref* sender);
    void clickUnSelectedCallback(engine::Ref* sender);
    void clickCallback(engine::Ref* sender);

protected:
    friend struct engine::RefAccess;
    MenuEx() = default;

private:
    struct Images {
        SpriteEx* normal;
        SpriteEx* pressed;
        SpriteEx* disabled;
    };

    // Wraps the images into the item and the button, w × h its touch area; placed
    // from the element unless it is null.
    static MenuEx* assemble(const Images& images, int width, int height, const Callback& click,
                            const Callback& onSelected, const Callback& onUnselected, const picojson::object* element,
                            const engine::Rect& fix);

    Callback click_;
    Callback selected_;
    Callback unselected_;
    // Children of the item, not retained here; null for a text button.
    std::array<SpriteEx*, 3> images_{};
};
