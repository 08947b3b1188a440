/*
 * Draws a rectangle of a texture stretched over the node's content size. The create functions run
 * an initialiser on a new sprite, and the file and whole-texture forms end in initWithTexture with
 * a rectangle. That one stores the texture and rectangle that draw later reads, together with the
 * node's size, colour and opacity.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& filename)
{
    return createRefWith<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createRefWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createRefWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture, rect); });
}

bool Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Goes through the virtual setters, so a subclass that overrides them sees these calls too.
    setTexture(nullptr);
    setTextureRect(Rect::ZERO);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    // The texture is tested first, so a null one fails before the node is initialised.
    if (texture == nullptr || !Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flippedX_ = false;
    flippedY_ = false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture != nullptr && initWithTexture(texture);
}

void Sprite::setTexture(Texture2D* texture)
{
    texture_.reset(texture);
}

void Sprite::setTextureRect(const Rect& rect)
{
    textureRect_ = rect;
    // A later change of the content size stretches the picture, because draw takes its target from
    // that size and its texels from textureRect_.
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (renderer == nullptr || !texture_) {
        return;
    }
    const Size& size = getContentSize();
    renderer->drawTexture(transform, Rect(Vec2::ZERO, size), texture_.get(), textureRect_, flippedX_, flippedY_,
                          Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
