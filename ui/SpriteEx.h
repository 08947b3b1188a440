#pragma once

#include "engine/render/Sprite.h"
#include "ui/BaseExtend.h"

#include <picojson.h>

#include <string>

namespace engine {
class RenderTexture;
class Texture2D;
} // namespace engine

// The system's image node, and the reference reader of the layout-element format:
// "image" names the picture (read through the resource lookup and kept in the
// texture cache under its name), "disp_w" / "disp_h" the display size reached by
// scaling, "disp_x" / "disp_y" the top-left corner in layout coordinates.
class SpriteEx : public engine::Sprite, public BaseExtend {
public:
    // A valid, empty image node.
    static SpriteEx* create();
    // The file's texture, unsized; null when the file gives no texture.
    static SpriteEx* create(const std::string& filename);

    // The layout rule. Null without "image"; an empty node when the picture gives no
    // texture. A positive requested size replaces "disp_w" / "disp_h" per axis.
    static SpriteEx* createFromSettingJsonKey(picojson::object& element, bool sizedOnly,
                                              const engine::Size& size = engine::Size::ZERO);
    static SpriteEx* createFromSettingJsonKey(picojson::object& element, const engine::Size& size = engine::Size::ZERO);
    static SpriteEx* createFromSettingJsonKeyScale(picojson::object& element,
                                                   const engine::Size& size = engine::Size::ZERO);

    // On another sprite's whole texture, laid out by the element; a missing
    // "disp_x" / "disp_y" puts that edge at 0. Null without a sprite.
    static SpriteEx* createFromSprite(engine::Sprite* sprite, picojson::object& element, bool sizedOnly);
    // On the sprite's whole texture, sized only to the size.
    static SpriteEx* createFromSprite(engine::Sprite* sprite, const engine::Size& size);
    // The same on a render texture's sprite, flipped vertically to stand upright.
    static SpriteEx* createFromRenderTexture(engine::RenderTexture* texture, picojson::object& element, bool sizedOnly);
    static SpriteEx* createFromRenderTexture(engine::RenderTexture* texture, const engine::Size& size);
    // Sized (and, unless sizedOnly, placed) by a layout rectangle; x and y are taken
    // as they are.
    static SpriteEx* createFromTexture(engine::Texture2D* texture, const engine::Rect& rect, bool sizedOnly);
    // Null when the bytes give no texture.
    static SpriteEx* createFromBytes(const unsigned char* bytes, long length, const engine::Rect& rect, bool sizedOnly,
                                     const std::string& key);

    // The cached texture of that name, or the file read through the resource lookup
    // (all four places), decoded and cached under the name. Null, caching nothing,
    // when it cannot be read or decoded.
    static engine::Texture2D* loadTextureFromPlatformFile(const std::string& filename);
    // The cached texture of that key, or the encoded bytes decoded and cached.
    static engine::Texture2D* loadTextureFromBytes(const unsigned char* bytes, long length, const std::string& key);

    ~SpriteEx() override;
    bool initWithPlatformFile(const std::string& filename);

    // Re-reads an element into this node: its "image", size and place. A missing
    // "disp_x" / "disp_y" puts that axis at 0. False, nothing changed, without
    // "image" or without a texture.
    bool changeTextureFromSettingJsonKey(picojson::object& element, bool sizedOnly);
    bool changeTextureFromSettingJsonKey(picojson::object& element);
    bool changeTextureFromSettingJsonKeyScale(picojson::object& element);
    // Shows the whole new texture; scale, position and layout record stay.
    bool changeTextureFromFile(const std::string& filename);
    // Shows the whole new texture, sized (and placed unless sizedOnly) by the rectangle.
    bool changeTextureFromBytes(const unsigned char* bytes, long length, const engine::Rect& rect, bool sizedOnly,
                                const std::string& key);

    // New display size; the position stays.
    bool updateSize(const engine::Size& size);
    // New place (layout coordinates, truncated); scaleOnly stays.
    bool updatePosition(const engine::Vec2& point);
    bool updateRect(const engine::Rect& rect);
    // Scale so that the texture rectangle fills width × height; layoutRect stays.
    void fitScale(int width, int height);
    // A copy on the same texture with this node's position and layout record.
    SpriteEx* clone() const;
    // Whether the point (parent's space) lies in the layout size centred on the
    // position, edges included; the current scale and anchor take no part.
    bool containsPoint(const engine::Vec2& point) const;

protected:
    friend struct engine::RefAccess;
    SpriteEx();

private:
    // Texture, content size and texture rectangle all become the whole texture.
    void showWholeTexture(engine::Texture2D* texture);
    // layoutRect size, layoutScale and the node's scale for a display size.
    void applySize(int width, int height);
    // Sizes by the element (and the requested size) and, unless sizedOnly, places it.
    void layOut(picojson::object& element, const engine::Size& requested, bool sizedOnly);
    // Sizes and places by a layout rectangle.
    void layOutRect(const engine::Rect& rect, bool sizedOnly);
};
