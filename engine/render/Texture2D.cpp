/*
 * Fills a texture with its own RGBA pixels, taken from an Image or a raw buffer, and switches its
 * filters. Both initialisers check their input before they write, so a failed one leaves the
 * texture as it was.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Image.h"

namespace engine {

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(const Image& image)
{
    if (image.isEmpty()) {
        return false;
    }
    pixels_ = image.getData();
    width_ = image.getWidth();
    height_ = image.getHeight();
    premultiplied_ = image.hasPremultipliedAlpha();
    return true;
}

bool Texture2D::initWithData(const unsigned char* rgba, int width, int height, bool premultipliedAlpha)
{
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        return false;
    }
    // Four bytes a pixel, widened before multiplying so the product is not computed in int.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba != nullptr) {
        pixels_.assign(rgba, rgba + size);
    } else {
        pixels_.assign(size, 0);
    }
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    return true;
}

void Texture2D::setAliasTexParameters()
{
    params_.minFilter = Filter::Nearest;
    params_.magFilter = Filter::Nearest;
}

void Texture2D::setAntiAliasTexParameters()
{
    params_.minFilter = Filter::Linear;
    params_.magFilter = Filter::Linear;
}

} // namespace engine
