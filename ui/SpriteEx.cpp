/*
 * Turns files, encoded bytes and other nodes' textures into sprites scaled to a display size and,
 * if wanted, placed by their top-left corner. Textures are shared through the cache under a file
 * name or the caller's key, and both routes meet in loadTextureFromBytes. JSON elements are then
 * laid out by layOut and plain rectangles by layOutRect. Both size the node through applySize
 * before placing it, and leave in layoutRect and scaleOnly the record from which clone() rebuilds
 * a node.
 */
#include "ui/SpriteEx.h"

#include "core/Util.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <new>

SpriteEx::SpriteEx()
{
    // Done here, before any picture is loaded, so a factory whose load fails can still hand out a
    // valid empty node.
    Sprite::init();
}

SpriteEx::~SpriteEx() = default;

SpriteEx* SpriteEx::create()
{
    // The constructor has initialised the sprite.
    return engine::createRefWith<SpriteEx>([](SpriteEx&) { return true; });
}

SpriteEx* SpriteEx::create(const std::string& filename)
{
    return engine::createRefWith<SpriteEx>([&](SpriteEx& sprite) { return sprite.initWithPlatformFile(filename); });
}

SpriteEx* SpriteEx::createFromSettingJsonKey(picojson::object& element, bool sizedOnly, const engine::Size& size)
{
    auto image = element.find("image");
    if (image == element.end()) {
        return nullptr;
    }
    const std::string& name = image->second.get<std::string>();
    SpriteEx* sprite = create();
    // The texture must be in place before layOut, which falls back on the content size when the
    // element gives no display size.
    if (sprite != nullptr && sprite->initWithPlatformFile(name)) {
        sprite->layOut(element, size, sizedOnly);
    }
    return sprite;
}

SpriteEx* SpriteEx::createFromSettingJsonKey(picojson::object& element, const engine::Size& size)
{
    return createFromSettingJsonKey(element, false, size);
}

SpriteEx* SpriteEx::createFromSettingJsonKeyScale(picojson::object& element, const engine::Size& size)
{
    return createFromSettingJsonKey(element, true, size);
}

SpriteEx* SpriteEx::createFromSprite(engine::Sprite* sprite, picojson::object& element, bool sizedOnly)
{
    if (sprite == nullptr) {
        return nullptr;
    }
    const engine::Rect fix = displayFix(element);
    const engine::Size& content = sprite->getContentSize();
    // No size is requested (0), so "disp_w" decides, or else the source sprite's content width:
    // without the key, a sprite 200 wide starts from 200 before the correction from fix.
    const int width = correctedLength(baseLength(0.0f, element, "disp_w", content.width), fix.size.width);
    const int height = correctedLength(baseLength(0.0f, element, "disp_h", content.height), fix.size.height);
    const engine::Rect rect(layoutEdge(element, "disp_x", fix.origin.x).value_or(0.0f),
                            layoutEdge(element, "disp_y", fix.origin.y).value_or(0.0f), static_cast<float>(width),
                            static_cast<float>(height));
    return createFromTexture(sprite->getTexture(), rect, sizedOnly);
}

SpriteEx* SpriteEx::createFromSprite(engine::Sprite* sprite, const engine::Size& size)
{
    if (sprite == nullptr) {
        return nullptr;
    }
    return createFromTexture(sprite->getTexture(), engine::Rect(engine::Vec2::ZERO, size), true);
}

SpriteEx* SpriteEx::createFromRenderTexture(engine::RenderTexture* texture, picojson::object& element, bool sizedOnly)
{
    SpriteEx* sprite = texture != nullptr ? createFromSprite(texture->getSprite(), element, sizedOnly) : nullptr;
    if (sprite != nullptr) {
        sprite->setFlippedY(true);
    }
    return sprite;
}

SpriteEx* SpriteEx::createFromRenderTexture(engine::RenderTexture* texture, const engine::Size& size)
{
    SpriteEx* sprite = texture != nullptr ? createFromSprite(texture->getSprite(), size) : nullptr;
    if (sprite != nullptr) {
        sprite->setFlippedY(true);
    }
    return sprite;
}

SpriteEx* SpriteEx::createFromTexture(engine::Texture2D* texture, const engine::Rect& rect, bool sizedOnly)
{
    SpriteEx* sprite = create();
    // If the texture is refused, the node is returned empty and without a layout, not as null.
    if (sprite != nullptr && sprite->initWithTexture(texture)) {
        sprite->layOutRect(rect, sizedOnly);
    }
    return sprite;
}

SpriteEx* SpriteEx::createFromBytes(const unsigned char* bytes, long length, const engine::Rect& rect, bool sizedOnly,
                                    const std::string& key)
{
    // Loaded first so that unusable bytes give null; createFromTexture alone would return an empty
    // node.
    engine::Texture2D* texture = loadTextureFromBytes(bytes, length, key);
    return texture != nullptr ? createFromTexture(texture, rect, sizedOnly) : nullptr;
}

engine::Texture2D* SpriteEx::loadTextureFromBytes(const unsigned char* bytes, long length, const std::string& key)
{
    // Checked before the cache, so empty input gives null even when the key is already cached.
    if (bytes == nullptr || length <= 0) {
        return nullptr;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // A hit ignores the bytes, so a key must stand for one picture: different bytes under a used
    // key still show the first one.
    if (engine::Texture2D* cached = cache->getTextureForKey(key)) {
        return cached;
    }
    return cache->addImageData(bytes, static_cast<size_t>(length), key);
}

engine::Texture2D* SpriteEx::loadTextureFromPlatformFile(const std::string& filename)
{
    // Looking here as well spares the file read; the lookup in loadTextureFromBytes serves callers
    // that bring their own bytes.
    if (engine::Texture2D* cached = engine::TextureCache::getInstance()->getTextureForKey(filename)) {
        return cached;
    }
    long length = 0;
    unsigned char* bytes = Util::getSearchFileData(filename, &length, Util::SEARCH_ALL);
    engine::Texture2D* texture = loadTextureFromBytes(bytes, length, filename);
    // The buffer belongs to this function and is released on success and failure alike. A null
    // buffer passes through: loadTextureFromBytes answers null and free ignores it.
    std::free(bytes);
    return texture;
}

bool SpriteEx::initWithPlatformFile(const std::string& filename)
{
    engine::Texture2D* texture = loadTextureFromPlatformFile(filename);
    return texture != nullptr && initWithTexture(texture);
}

bool SpriteEx::changeTextureFromSettingJsonKey(picojson::object& element, bool sizedOnly)
{
    auto image = element.find("image");
    if (image == element.end()) {
        return false;
    }
    engine::Texture2D* texture = loadTextureFromPlatformFile(image->second.get<std::string>());
    if (texture == nullptr) {
        return false;
    }
    // Must come before layOut, which takes its fallback size and its scale from the texture now
    // shown; the other way round, the old picture's dimensions would be used.
    showWholeTexture(texture);
    // A zero requested size leaves both axes to the element.
    layOut(element, engine::Size::ZERO, sizedOnly);
    return true;
}

bool SpriteEx::changeTextureFromSettingJsonKey(picojson::object& element)
{
    return changeTextureFromSettingJsonKey(element, false);
}

bool SpriteEx::changeTextureFromSettingJsonKeyScale(picojson::object& element)
{
    return changeTextureFromSettingJsonKey(element, true);
}

bool SpriteEx::changeTextureFromFile(const std::string& filename)
{
    engine::Texture2D* texture = loadTextureFromPlatformFile(filename);
    if (texture == nullptr) {
        return false;
    }
    // The scale is kept, so the display size follows the new picture: at scale 0.5, replacing a
    // texture 100 wide by one 300 wide changes the shown width from 50 to 150. Call updateSize()
    // afterwards to hold a fixed size.
    showWholeTexture(texture);
    return true;
}

bool SpriteEx::changeTextureFromBytes(const unsigned char* bytes, long length, const engine::Rect& rect, bool sizedOnly,
                                      const std::string& key)
{
    engine::Texture2D* texture = loadTextureFromBytes(bytes, length, key);
    if (texture == nullptr) {
        return false;
    }
    showWholeTexture(texture);
    layOutRect(rect, sizedOnly);
    return true;
}

bool SpriteEx::updateSize(const engine::Size& size)
{
    // The size is cut to whole units before the scale is derived, so a width of 50.9 counts as 50.
    applySize(truncate(size.width), truncate(size.height));
    return true;
}

bool SpriteEx::updatePosition(const engine::Vec2& point)
{
    placeTopLeft(this, point);
    return true;
}

bool SpriteEx::updateRect(const engine::Rect& rect)
{
    // Size before place: the node's position is the centre of its layout size, so the corner can
    // be turned into a position only once the new size is known.
    updateSize(rect.size);
    return updatePosition(rect.origin);
}

void SpriteEx::fitScale(int width, int height)
{
    // Only the scale and its record change. containsPoint() reads layoutRect and therefore goes on
    // testing the earlier size.
    const engine::Size& texture = getTextureRect().size;
    layoutScale = engine::Vec2(scaleFor(width, texture.width), scaleFor(height, texture.height));
    setScale(layoutScale.x, layoutScale.y);
}

SpriteEx* SpriteEx::clone() const
{
    SpriteEx* copy = createFromTexture(getTexture(), layoutRect, scaleOnly);
    if (copy != nullptr) {
        // createFromTexture has laid the copy out afresh, so its results are overwritten here.
        // Otherwise a sized-only copy would lack a placement, and a position set directly on this
        // node would be lost.
        copy->setPosition(getPosition());
        copy->layoutRect = layoutRect;
        copy->layoutCenter = layoutCenter;
        copy->layoutScale = layoutScale;
    }
    return copy;
}

bool SpriteEx::containsPoint(const engine::Vec2& point) const
{
    const engine::Size& size = layoutRect.size;
    const engine::Vec2& centre = getPosition();
    // Position (100, 50) with a layout size of 40 × 20 gives a box from (80, 40) to (120, 60).
    const engine::Rect box(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width, size.height);
    return box.containsPoint(point);
}

void SpriteEx::showWholeTexture(engine::Texture2D* texture)
{
    setTexture(texture);
    // The rectangle is reset along with the texture because the new picture may have other
    // dimensions than the one it replaces.
    setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
}

void SpriteEx::applySize(int width, int height)
{
    layoutRect.size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    // The scale is worked out against the texture rectangle, not the current scaled size, so
    // repeated calls do not build on each other: 100 wanted from a rectangle 200 wide is 0.5 each
    // time.
    const engine::Size& texture = getTextureRect().size;
    layoutScale = engine::Vec2(scaleFor(width, texture.width), scaleFor(height, texture.height));
    setScale(layoutScale.x, layoutScale.y);
}

void SpriteEx::layOut(picojson::object& element, const engine::Size& requested, bool sizedOnly)
{
    const engine::Rect fix = displayFix(element);
    const engine::Size content = getContentSize();
    // Each axis is settled separately. A request of (120, 0) on an element with "disp_w" 80 and
    // "disp_h" 60 starts from 120 × 60, and fix is applied after that.
    applySize(correctedLength(baseLength(requested.width, element, "disp_w", content.width), fix.size.width),
              correctedLength(baseLength(requested.height, element, "disp_h", content.height), fix.size.height));
    if (sizedOnly) {
        clearPlacement(this);
    } else {
        placeFromElement(this, element, fix);
    }
    // Kept for clone(), which passes it back as sizedOnly.
    scaleOnly = sizedOnly;
}

void SpriteEx::layOutRect(const engine::Rect& rect, bool sizedOnly)
{
    // There is no element here, so no displayFix correction takes part; the size is only
    // truncated.
    applySize(truncate(rect.size.width), truncate(rect.size.height));
    if (sizedOnly) {
        clearPlacement(this);
    } else {
        placeAt(this, rect.origin.x, rect.origin.y);
    }
    scaleOnly = sizedOnly;
}
