#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// A picture in memory the renderer samples from: RGBA pixels with rows from the top
// (a render texture keeps its rows from the bottom, as a GPU would), its size and the
// sampling parameters.
class Texture2D : public Ref {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { ClampToEdge, Repeat, MirroredRepeat };
    struct TexParams {
        Filter minFilter = Filter::Linear;
        Filter magFilter = Filter::Linear;
        Wrap wrapS = Wrap::ClampToEdge;
        Wrap wrapT = Wrap::ClampToEdge;
        bool operator==(const TexParams& o) const
        {
            return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
        }
    };

    Texture2D();
    ~Texture2D() override;

    [[nodiscard]] bool initWithImage(const Image& image);
    // Takes RGBA pixels; with no pixels the texture is cleared to transparent.
    [[nodiscard]] bool initWithData(const unsigned char* rgba, int width, int height, bool premultipliedAlpha);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    void setTexParameters(const TexParams& params) { params_ = params; }
    const TexParams& getTexParameters() const { return params_; }
    // Nearest and linear filtering, keeping the wrap modes.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    const std::vector<unsigned char>& getPixels() const { return pixels_; }
    std::vector<unsigned char>& getMutablePixels() { return pixels_; }

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    TexParams params_;
};

} // namespace engine
