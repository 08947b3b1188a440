#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA pixels, rows from the top.
class Image {
public:
    enum class Format { Unknown, PNG, JPEG, Raw };

    // Pictures larger than this on a side are refused rather than decoded.
    static constexpr int kMaxSide = 8192;

    // Decodes PNG or JPEG bytes. False, leaving the image empty, for anything else
    // or for broken data. A PNG is premultiplied when the switch below is on.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, size_t size);
    // Takes RGBA pixels as they are.
    [[nodiscard]] bool initWithRawData(const unsigned char* rgba, int width, int height, bool premultipliedAlpha);

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFileType() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    const std::vector<unsigned char>& getData() const { return pixels_; }

    // Writes the pixels as a PNG (alpha un-premultiplied first when needed).
    bool saveToFile(const std::string& path) const;

    // Whether decoded PNGs get their colour multiplied by their alpha (on by default).
    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

    // Encodes RGBA pixels (straight alpha) as PNG file bytes.
    static std::vector<unsigned char> encodePNG(const unsigned char* rgba, int width, int height);

private:
    void clear();

    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Unknown;
    bool premultiplied_ = false;
};

} // namespace engine
