/*
 * Builds a nine-slice frame from a layout element in a fixed order: load the picture, cut it, size
 * it, then place it unless only the size is wanted. The short factories feed the full one with a
 * zero size, which overrides nothing. A failure after the "image" check returns the node as it
 * stands, so callers can get a frame without size or position.
 */
#include "ui/Scale9SpriteEx.h"

#include "engine/render/Texture2D.h"
#include "ui/SpriteEx.h"

#include <new>

namespace {

// A whole-number key of the element, or the fallback when the key is absent.
float lengthOr(const picojson::object& element, const char* key, float fallback)
{
    // The leading 0 means no override, so the key or the fallback decides.
    return static_cast<float>(BaseExtend::baseLength(0.0f, element, key, fallback));
}

} // namespace

Scale9SpriteEx::~Scale9SpriteEx() = default;

Scale9SpriteEx* Scale9SpriteEx::create()
{
    return engine::createRef<Scale9SpriteEx>();
}

engine::Texture2D* Scale9SpriteEx::loadTextureFromPlatformFile(const char* name)
{
    return name != nullptr ? SpriteEx::loadTextureFromPlatformFile(name) : nullptr;
}

Scale9SpriteEx* Scale9SpriteEx::createFromSettingJsonKey(picojson::object& element)
{
    return createFromSettingJsonKey(element, false, engine::Size::ZERO);
}

Scale9SpriteEx* Scale9SpriteEx::createFromSettingJsonKeyScale(picojson::object& element)
{
    return createFromSettingJsonKey(element, true, engine::Size::ZERO);
}

Scale9SpriteEx* Scale9SpriteEx::createFromSettingJsonKey(picojson::object& element, bool onlySize, const engine::Size& size)
{
    auto image = element.find("image");
    if (image == element.end()) {
        return nullptr;
    }
    Scale9SpriteEx* node = create();
    engine::Texture2D* texture = node != nullptr ? loadTextureFromPlatformFile(image->second.get<std::string>().c_str()) : nullptr;
    if (texture == nullptr) {
        return node;
    }
    const engine::Size picture = texture->getContentSize();
    const float texW = lengthOr(element, "tex_w", picture.width);
    const float texH = lengthOr(element, "tex_h", picture.height);
    // The default centre leaves a one-pixel left column and top row, and no right
    // column or bottom row.
    const engine::Rect centre(lengthOr(element, "inside_x", 1.0f), lengthOr(element, "inside_y", 1.0f),
                              lengthOr(element, "inside_w", texW - 1.0f), lengthOr(element, "inside_h", texH - 1.0f));
    // With "tex_w" 64, "inside_x" 20 and "inside_w" 24, the columns are 20, 24 and 20 wide, and
    // only the middle one stretches across.
    if (!node->initWithTexture(texture, engine::Rect(0.0f, 0.0f, texW, texH), centre)) {
        return node;
    }
    const engine::Rect fix = displayFix(element);
    // The default is the whole picture's width, not "tex_w", so a frame cut from part of a picture
    // usually needs "disp_w".
    const int width = correctedLength(baseLength(size.width, element, "disp_w", picture.width), fix.size.width);
    const int height = correctedLength(baseLength(size.height, element, "disp_h", picture.height), fix.size.height);
    node->layoutRect.size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    node->setContentSize(node->layoutRect.size);
    if (!onlySize) {
        node->placeFromElement(node, element, fix);
    }
    return node;
}
