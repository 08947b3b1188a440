/*
 * A software rasteriser that draws solid and textured rectangles, under affine transforms, into an
 * RGBA byte canvas. Both draw methods ask pixelBounds for the clipped range of candidate pixels,
 * then use the inverse transform to find where each pixel centre falls in node space. Centres
 * inside the rectangle get a premultiplied colour, which blend lays over the canvas unless the
 * fill is opaque. Coordinates run with y up, and pixelPtr alone turns them into the stored row
 * order. The scissor, set directly or through pushClip, acts in pixelBounds, so clear() ignores
 * it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A premultiplied colour with channels as fractions of 1. Floats let filtering and tinting run
// without rounding until toByte.
struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

// Brings a texel index into range. Clamping uses lo and hi, the edges of the drawn texture
// rectangle, while the repeating modes ignore them and wrap over the whole texture side.
int wrapIndex(int i, int lo, int hi, int size, Texture2D::Wrap wrap)
{
    switch (wrap) {
    case Texture2D::Wrap::ClampToEdge: return std::clamp(i, lo, hi);
    case Texture2D::Wrap::Repeat: {
        int m = i % size;
        // % keeps the sign of i: with size 4, index -1 gives -1 and is moved to 3.
        return m < 0 ? m + size : m;
    }
    case Texture2D::Wrap::MirroredRepeat: {
        int period = 2 * size;
        int m = i % period;
        if (m < 0) {
            m += period;
        }
        // The second half of the period runs backwards. With size 4, index 4 gives 7 - 4 = 3, and
        // index -1 becomes 7 and then 0, so edge texels appear twice in a row.
        return m < size ? m : period - 1 - m;
    }
    }
    return std::clamp(i, lo, hi);
}

// x and y must already lie inside the texture, which wrapIndex sees to. Straight texels are
// multiplied by alpha here, before filtering, so the hidden colour of transparent texels cannot
// bleed into their neighbours.
RGBA fetch(const Texture2D& texture, int x, int y)
{
    const unsigned char* p = texture.getPixels().data() + (static_cast<size_t>(y) * texture.getPixelsWide() + x) * 4;
    RGBA c;
    c.a = p[3] / 255.0f;
    if (texture.hasPremultipliedAlpha()) {
        c.r = p[0] / 255.0f;
        c.g = p[1] / 255.0f;
        c.b = p[2] / 255.0f;
    } else {
        c.r = p[0] / 255.0f * c.a;
        c.g = p[1] / 255.0f * c.a;
        c.b = p[2] / 255.0f * c.a;
    }
    return c;
}

unsigned char toByte(float v)
{
    // The half rounds to nearest, and the clamp catches sums that pass 1.
    return static_cast<unsigned char>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

void blend(unsigned char* dst, const RGBA& src)
{
    // Alpha alone is not enough to skip: a premultiplied source with alpha 0 but some colour still
    // adds light.
    if (src.a <= 0.0f && src.r <= 0.0f && src.g <= 0.0f && src.b <= 0.0f) {
        return;
    }
    // Source-over for premultiplied colours. White at half alpha (0.5 in each channel) over opaque
    // black gives colour 0.5, stored as 128, and alpha 0.5 + 1 * 0.5 = 1, stored as 255.
    const float keep = 1.0f - src.a;
    dst[0] = toByte(src.r + dst[0] / 255.0f * keep);
    dst[1] = toByte(src.g + dst[1] / 255.0f * keep);
    dst[2] = toByte(src.b + dst[2] / 255.0f * keep);
    dst[3] = toByte(src.a + dst[3] / 255.0f * keep);
}

} // namespace

Renderer::Renderer(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height))
{
    own_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // This points into the object's own vector, so a member-wise copy would draw into the first
    // object's buffer.
    pixels_ = own_.data();
}

// The pixels are borrowed and must outlive the renderer. A null pointer gives a canvas of 0 by 0,
// so the loops and bounds tests stop before touching it.
Renderer::Renderer(unsigned char* pixels, int width, int height, bool rowsFromBottom)
    : pixels_(pixels), width_(pixels ? std::max(0, width) : 0), height_(pixels ? std::max(0, height) : 0),
      rowsFromBottom_(rowsFromBottom)
{
}

void Renderer::clear(const Color4B& color)
{
    const float a = color.a / 255.0f;
    const unsigned char c[4] = {toByte(color.r / 255.0f * a), toByte(color.g / 255.0f * a), toByte(color.b / 255.0f * a), color.a};
    // Each pixel gets the same value, so storage order does not matter here.
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
        std::copy(c, c + 4, pixels_ + i * 4);
    }
}

// Does no bounds check; callers keep x and y on the canvas. With rows stored from the top and a
// height of 10, y = 0 maps to row 9.
unsigned char* Renderer::pixelPtr(int x, int y)
{
    const int row = rowsFromBottom_ ? y : height_ - 1 - y;
    return pixels_ + (static_cast<size_t>(row) * width_ + x) * 4;
}

const unsigned char* Renderer::pixelPtr(int x, int y) const
{
    const int row = rowsFromBottom_ ? y : height_ - 1 - y;
    return pixels_ + (static_cast<size_t>(row) * width_ + x) * 4;
}

Color4B Renderer::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color4B(0, 0, 0, 0);
    }
    const unsigned char* p = pixelPtr(x, y);
    return Color4B(p[0], p[1], p[2], p[3]);
}

std::vector<unsigned char> Renderer::toStraightRGBA() const
{
    std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4);
    for (int row = 0; row < height_; ++row) {
        for (int x = 0; x < width_; ++x) {
            // Output row 0 is the top, which is y = height_ - 1. Going through pixelPtr makes both
            // storage orders give the same result.
            const unsigned char* p = pixelPtr(x, height_ - 1 - row);
            unsigned char* q = out.data() + (static_cast<size_t>(row) * width_ + x) * 4;
            const unsigned a = p[3];
            for (int c = 0; c < 3; ++c) {
                // Divides the alpha out, rounded to nearest: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. At alpha 0 the colour cannot be recovered and becomes black.
                q[c] = a == 0 ? 0 : a == 255 ? p[c] : static_cast<unsigned char>(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
            q[3] = p[3];
        }
    }
    return out;
}

void Renderer::pushClip(const Rect& worldRect)
{
    // The enabled flag is saved too, so popClip can return to no clipping at all. Each push needs
    // its own pop.
    clipStack_.push_back({scissorEnabled_, scissor_});
    if (scissorEnabled_) {
        const float x0 = std::max(scissor_.getMinX(), worldRect.getMinX());
        const float y0 = std::max(scissor_.getMinY(), worldRect.getMinY());
        const float x1 = std::min(scissor_.getMaxX(), worldRect.getMaxX());
        const float y1 = std::min(scissor_.getMaxY(), worldRect.getMaxY());
        // Rectangles that do not meet give a negative length, held at 0. Spans 0..10 and 20..30
        // give x0 = 20 and width 0, and pixelBounds then finds no pixels.
        scissor_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    } else {
        scissor_ = worldRect;
        scissorEnabled_ = true;
    }
}

void Renderer::popClip()
{
    if (clipStack_.empty()) {
        return;
    }
    // Scissor changes made directly since the matching push are overwritten here.
    scissorEnabled_ = clipStack_.back().enabled;
    scissor_ = clipStack_.back().rect;
    clipStack_.pop_back();
}

// Returns false when there is nothing to draw. The early exit leaves the four outputs unset, so
// callers must test the result before using them.
bool Renderer::pixelBounds(const AffineTransform& transform, const Rect& local, int& x0, int& y0, int& x1, int& y1) const
{
    if (local.size.width <= 0.0f || local.size.height <= 0.0f || width_ == 0 || height_ == 0) {
        return false;
    }
    // Under rotation these bounds are larger than the shape itself, so the draw loops still test
    // each pixel against local.
    const Rect world = transform.apply(local);
    // A pixel is drawn when its centre lies inside; these are the candidate columns and rows.
    float minX = world.getMinX();
    float maxX = world.getMaxX();
    float minY = world.getMinY();
    float maxY = world.getMaxY();
    if (scissorEnabled_) {
        minX = std::max(minX, scissor_.getMinX());
        maxX = std::min(maxX, scissor_.getMaxX());
        minY = std::max(minY, scissor_.getMinY());
        maxY = std::min(maxY, scissor_.getMaxY());
    }
    // x0 is the first column whose centre is at or past the left edge, and x1 is exclusive. Edges
    // 1.2 and 3.5 give ceil(0.7) = 1 and ceil(3.0) = 3, so columns 1 and 2 are drawn; the centre
    // at 3.5 lies on the right edge and is left out.
    x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    x1 = std::min(width_, static_cast<int>(std::ceil(maxX - 0.5f)));
    y1 = std::min(height_, static_cast<int>(std::ceil(maxY - 0.5f)));
    return x0 < x1 && y0 < y1;
}

void Renderer::drawSolidRect(const AffineTransform& transform, const Rect& local, const Color4B& color)
{
    int x0, y0, x1, y1;
    if (color.a == 0 || !pixelBounds(transform, local, x0, y0, x1, y1)) {
        return;
    }
    const AffineTransform inverse = transform.inverted();
    const float a = color.a / 255.0f;
    const RGBA src{color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a};
    // At full alpha blend would keep nothing of the canvas, so the bytes can be stored directly.
    const bool opaque = color.a == 255;
    for (int y = y0; y < y1; ++y) {
        // Walk the row in node space: one step right on the canvas is (a, b) there.
        Vec2 p = inverse.apply(Vec2(x0 + 0.5f, y + 0.5f));
        for (int x = x0; x < x1; ++x, p.x += inverse.a, p.y += inverse.b) {
            // The upper edges are excluded, so a centre on the border of two adjoining rectangles
            // is painted by one of them and a translucent pair shows no seam.
            if (p.x >= local.getMinX() && p.x < local.getMaxX() && p.y >= local.getMinY() && p.y < local.getMaxY()) {
                unsigned char* d = pixelPtr(x, y);
                if (opaque) {
                    d[0] = color.r;
                    d[1] = color.g;
                    d[2] = color.b;
                    d[3] = 255;
                } else {
                    blend(d, src);
                }
            }
        }
    }
}

void Renderer::drawTexture(const AffineTransform& transform, const Rect& local, const Texture2D* texture,
                           const Rect& textureRect, bool flipX, bool flipY, const Color4B& color)
{
    int x0, y0, x1, y1;
    // An empty texture must be turned away before the clamps below, whose upper bound texW - 1
    // would be -1 for a width of 0.
    if (texture == nullptr || texture->getPixels().empty() || textureRect.size.width <= 0.0f ||
        textureRect.size.height <= 0.0f || color.a == 0 || !pixelBounds(transform, local, x0, y0, x1, y1)) {
        return;
    }
    const AffineTransform inverse = transform.inverted();
    const int texW = texture->getPixelsWide();
    const int texH = texture->getPixelsHigh();
    // Sampling never leaves the rectangle (clamped to the texture) under clamp-to-edge.
    const int rx0 = std::clamp(static_cast<int>(std::floor(textureRect.getMinX())), 0, texW - 1);
    const int ry0 = std::clamp(static_cast<int>(std::floor(textureRect.getMinY())), 0, texH - 1);
    // The last texel is inclusive: a rectangle from 10 to 20 covers 10 to 19. Using rx0 as the
    // lower bound keeps the range from being empty.
    const int rx1 = std::clamp(static_cast<int>(std::ceil(textureRect.getMaxX())) - 1, rx0, texW - 1);
    const int ry1 = std::clamp(static_cast<int>(std::ceil(textureRect.getMaxY())) - 1, ry0, texH - 1);
    const Texture2D::TexParams& params = texture->getTexParameters();

    // Texels per canvas pixel decides between the minifying and magnifying filter.
    const float texelsX = std::hypot(inverse.a, inverse.b) * textureRect.size.width / local.size.width;
    const float texelsY = std::hypot(inverse.c, inverse.d) * textureRect.size.height / local.size.height;
    // The axis with more texels per pixel decides. A node drawn at half size steps 2 node units
    // per pixel, so an unscaled texture rectangle gives 2 and uses the minifying filter.
    const bool minifying = std::max(texelsX, texelsY) > 1.0f;
    bool linear = (minifying ? params.minFilter : params.magFilter) == Texture2D::Filter::Linear;
    if (linear && inverse.b == 0.0f && inverse.c == 0.0f && std::abs(texelsX - 1.0f) < 1e-5f && std::abs(texelsY - 1.0f) < 1e-5f) {
        // Unscaled and on the pixel grid: every sample lands on a texel centre, where
        // linear filtering gives that texel alone.
        const Vec2 p = inverse.apply(Vec2(x0 + 0.5f, y0 + 0.5f));
        const float fx = (p.x - local.getMinX()) * textureRect.size.width / local.size.width + textureRect.getMinX();
        const float fy = (p.y - local.getMinY()) * textureRect.size.height / local.size.height + textureRect.getMinY();
        auto onCentre = [](float v) { return std::abs(v - std::floor(v) - 0.5f) < 1e-3f; };
        // Testing the first pixel is enough, because at this scale the others lie whole texels
        // away from it.
        if (onCentre(fx) && onCentre(fy)) {
            linear = false;
        }
    }

    const float tint[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    for (int y = y0; y < y1; ++y) {
        Vec2 p = inverse.apply(Vec2(x0 + 0.5f, y + 0.5f));
        for (int x = x0; x < x1; ++x, p.x += inverse.a, p.y += inverse.b) {
            if (!(p.x >= local.getMinX() && p.x < local.getMaxX() && p.y >= local.getMinY() && p.y < local.getMaxY())) {
                continue;
            }
            float u = (p.x - local.getMinX()) / local.size.width;
            float v = (p.y - local.getMinY()) / local.size.height; // 0 at the bottom
            if (flipX) {
                u = 1.0f - u;
            }
            const float down = flipY ? v : 1.0f - v; // 0 at the texture rectangle's top
            const float tx = textureRect.getMinX() + u * textureRect.size.width;
            const float ty = textureRect.getMinY() + down * textureRect.size.height;
            RGBA c;
            if (linear) {
                // Texel centres sit at halves, so the shift makes the whole part name the left
                // texel and the fraction weigh the right one. For tx = 10.75, sx is 10.25: texel
                // 10 counts 0.75 and texel 11 counts 0.25.
                const float sx = tx - 0.5f;
                const float sy = ty - 0.5f;
                const int ix = static_cast<int>(std::floor(sx));
                const int iy = static_cast<int>(std::floor(sy));
                const float fx = sx - ix;
                const float fy = sy - iy;
                // Near an edge one neighbour falls outside the rectangle. Under clamping, ix = rx0
                // - 1 becomes rx0, so adjacent pictures in a shared texture do not bleed in.
                const int xa = wrapIndex(ix, rx0, rx1, texW, params.wrapS);
                const int xb = wrapIndex(ix + 1, rx0, rx1, texW, params.wrapS);
                const int ya = wrapIndex(iy, ry0, ry1, texH, params.wrapT);
                const int yb = wrapIndex(iy + 1, ry0, ry1, texH, params.wrapT);
                const RGBA c00 = fetch(*texture, xa, ya);
                const RGBA c10 = fetch(*texture, xb, ya);
                const RGBA c01 = fetch(*texture, xa, yb);
                const RGBA c11 = fetch(*texture, xb, yb);
                auto mix = [&](float a00, float a10, float a01, float a11) {
                    return (a00 * (1 - fx) + a10 * fx) * (1 - fy) + (a01 * (1 - fx) + a11 * fx) * fy;
                };
                c = RGBA{mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                         mix(c00.a, c10.a, c01.a, c11.a)};
            } else {
                const int ix = wrapIndex(static_cast<int>(std::floor(tx)), rx0, rx1, texW, params.wrapS);
                const int iy = wrapIndex(static_cast<int>(std::floor(ty)), ry0, ry1, texH, params.wrapT);
                c = fetch(*texture, ix, iy);
            }
            // Premultiplied colour must shrink with the opacity as well as with the tint; scaling
            // alpha alone would make a fading sprite glow.
            c.r *= tint[0] * tint[3];
            c.g *= tint[1] * tint[3];
            c.b *= tint[2] * tint[3];
            c.a *= tint[3];
            blend(pixelPtr(x, y), c);
        }
    }
}

} // namespace engine
