/*
 * Draws a rectangle of a texture at any content size while its corners keep their size, if they
 * fit. The cap insets cut the rectangle into three columns and three rows, and draw works out the
 * slice lengths afresh each time, then issues up to nine drawTexture calls. The creation and init
 * routes that take a texture or sprite meet in initWithTexture. There rect_ must be set before
 * setCapInsets runs, because default insets are derived from it.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

// Splits a source length into the three slice lengths.
void sourceSlices(float total, float start, float middle, float out[3])
{
    // Each slice is limited to what remains, so for a non-negative total the three are never
    // negative and add up to it. Total 30 with start 10 and middle 50 gives 10, 20 and 0.
    out[0] = std::clamp(start, 0.0f, total);
    out[1] = std::clamp(middle, 0.0f, total - out[0]);
    out[2] = total - out[0] - out[1];
}

// The drawn lengths: caps keep their size unless they do not fit together.
void destinationSlices(float total, const float source[3], float out[3])
{
    const float caps = source[0] + source[2];
    if (caps > total) {
        // Both caps shrink by the same factor and the middle vanishes: caps of 10 and 20 in a
        // length of 15 become 5 and 10.
        const float f = caps > 0.0f ? total / caps : 0.0f;
        out[0] = source[0] * f;
        out[1] = 0.0f;
        out[2] = source[2] * f;
    } else {
        out[0] = source[0];
        out[1] = total - caps;
        out[2] = source[2];
    }
}

} // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        return nullptr;
    }
    // A rectangle without a positive area stands for the whole texture.
    const Rect source = rect.size.width > 0.0f && rect.size.height > 0.0f ? rect : Rect(Vec2::ZERO, texture->getContentSize());
    return createRefWith<Scale9Sprite>([&](Scale9Sprite& node) { return node.initWithTexture(texture, source, capInsets); });
}

bool Scale9Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    // Rotated frames are refused, since draw samples rect_ as an upright area.
    if (sprite == nullptr || rotated) {
        return false;
    }
    return initWithTexture(sprite->getTexture(), rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets)
{
    // The qualified call runs this class's own init even when a subclass overrides it.
    if (texture == nullptr || !Scale9Sprite::init()) {
        return false;
    }
    texture_.reset(texture);
    rect_ = rect;
    setCapInsets(capInsets);
    // The node starts at the source size, so nothing is stretched until the content size changes.
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    // Insets at the origin with no size mean equal thirds: a 30 by 60 rectangle gets Rect(10, 20,
    // 10, 20).
    if (capInsets.size.width <= 0.0f && capInsets.size.height <= 0.0f && capInsets.origin == Vec2::ZERO) {
        const float w = rect_.size.width / 3.0f;
        const float h = rect_.size.height / 3.0f;
        capInsets_ = Rect(w, h, w, h);
    } else {
        capInsets_ = capInsets;
    }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (renderer == nullptr || !texture_) {
        return;
    }
    const Size& size = getContentSize();
    float srcW[3];
    float srcH[3]; // top, middle, bottom
    sourceSlices(rect_.size.width, capInsets_.getMinX(), capInsets_.size.width, srcW);
    sourceSlices(rect_.size.height, capInsets_.getMinY(), capInsets_.size.height, srcH);
    float dstW[3];
    float dstH[3];
    destinationSlices(size.width, srcW, dstW);
    destinationSlices(size.height, srcH, dstH);

    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    float sy = rect_.getMinY();
    float top = size.height; // node space is y up; the first row is the top one
    for (int row = 0; row < 3; ++row) {
        float sx = rect_.getMinX();
        float left = 0.0f;
        for (int col = 0; col < 3; ++col) {
            // Empty slices draw nothing, but the positions below still advance past them.
            if (srcW[col] > 0.0f && srcH[row] > 0.0f && dstW[col] > 0.0f && dstH[row] > 0.0f) {
                Rect dst(left, top - dstH[row], dstW[col], dstH[row]);
                // A flip mirrors the whole picture, slices and their contents.
                if (flippedX_) {
                    // Mirrors the slice's place: in a width of 100, a left cap at 0..10 moves to
                    // 90..100. The flip flags passed to drawTexture mirror its contents to match.
                    dst.origin.x = size.width - dst.getMaxX();
                }
                if (flippedY_) {
                    dst.origin.y = size.height - dst.getMaxY();
                }
                renderer->drawTexture(transform, dst, texture_.get(), Rect(sx, sy, srcW[col], srcH[row]), flippedX_, flippedY_, color);
            }
            sx += srcW[col];
            left += dstW[col];
        }
        // sy grows down the texture while top falls in node space, so both move down the picture
        // together.
        sy += srcH[row];
        top -= dstH[row];
    }
}

} // namespace engine
