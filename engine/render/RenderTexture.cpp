/*
 * Lets nodes draw into a texture by pointing a software Renderer straight at the texture's pixel
 * memory, so no copy is needed afterwards. begin creates that Renderer, visitNode hands it to
 * nodes and end destroys it, while the pixels stay in the texture. The texture is reached through
 * the retained sprite, which draw uses to show the picture on another renderer. newImage reads the
 * same pixels back, turning the rows upright and the alpha straight.
 */
#include "engine/render/RenderTexture.h"

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <new>

namespace engine {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture()
{
    // Pairs with the retain in initWithWidthAndHeight; the pointer is still null if that never
    // succeeded.
    if (sprite_ != nullptr) {
        sprite_->release();
    }
}

RenderTexture* RenderTexture::create(int width, int height)
{
    return createRefWith<RenderTexture>([&](RenderTexture& rt) { return rt.initWithWidthAndHeight(width, height); });
}

bool RenderTexture::initWithWidthAndHeight(int width, int height)
{
    if (!Node::init()) {
        return false;
    }
    // new gives this function one reference, which it must release on the failure path as well as
    // after the sprite is made.
    auto* texture = new Texture2D();
    if (!texture->initWithData(nullptr, width, height, true)) {
        texture->release();
        return false;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release(); // the sprite holds it now
    if (sprite == nullptr) {
        return false;
    }
    sprite->retain();
    sprite->setFlippedY(true);
    // draw passes this node's transform on to the sprite, so a lower-left anchor puts the sprite's
    // corner on the node's origin.
    sprite->setAnchorPoint(Vec2::ZERO);
    // The old sprite goes only after the new one is complete, so a repeated init that fails keeps
    // the earlier picture.
    if (sprite_ != nullptr) {
        sprite_->release();
    }
    sprite_ = sprite;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

Texture2D* RenderTexture::getTexture() const
{
    return sprite_ != nullptr ? sprite_->getTexture() : nullptr;
}

void RenderTexture::begin()
{
    Texture2D* texture = getTexture();
    if (texture == nullptr) {
        return;
    }
    // The Renderer keeps a raw pointer into the texture's pixels, so that buffer must not be
    // reallocated before end(). A second begin() starts with fresh clip state but does not erase
    // the picture.
    renderer_ = std::make_unique<Renderer>(texture->getMutablePixels().data(), texture->getPixelsWide(),
                                           texture->getPixelsHigh(), true);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const Color4B color(byte(r), byte(g), byte(b), byte(a));
    if (renderer_) {
        renderer_->clear(color);
        return;
    }
    // Outside begin and end a temporary Renderer does the work, so clearing needs no open session.
    if (Texture2D* texture = getTexture()) {
        Renderer(texture->getMutablePixels().data(), texture->getPixelsWide(), texture->getPixelsHigh(), true).clear(color);
    }
}

void RenderTexture::visitNode(Node* node)
{
    if (!renderer_) {
        Log::warning("RenderTexture", "visitNode outside begin/end is ignored");
        return;
    }
    if (node != nullptr && node != this) {
        node->visit(renderer_.get(), AffineTransform::IDENTITY);
    }
}

void RenderTexture::end()
{
    renderer_.reset();
}

Image RenderTexture::newImage() const
{
    Image image;
    Texture2D* texture = getTexture();
    if (texture == nullptr) {
        return image;
    }
    // The constructor wants writable pixels, hence the cast; the view is const and only read from.
    const Renderer view(const_cast<unsigned char*>(texture->getPixels().data()), texture->getPixelsWide(),
                        texture->getPixelsHigh(), true);
    // The result has straight alpha, which is why the image is told false below. A side above
    // Image::kMaxSide is refused there and yields an empty image.
    std::vector<unsigned char> upright = view.toStraightRGBA();
    (void)image.initWithRawData(upright.data(), texture->getPixelsWide(), texture->getPixelsHigh(), false);
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const
{
    // Without a texture the image is empty, and its saveToFile returns false.
    return newImage().saveToFile(path);
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& transform)
{
    // Never into itself; the sprite is not a child and takes the node's colour.
    if (renderer == nullptr || renderer == renderer_.get() || sprite_ == nullptr) {
        return;
    }
    sprite_->setOpacity(getDisplayedOpacity());
    sprite_->setColor(getDisplayedColor());
    sprite_->visit(renderer, transform);
}

} // namespace engine
