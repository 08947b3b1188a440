/*
 * Turns PNG or JPEG bytes, or raw RGBA, into one 8-bit RGBA buffer, and writes such a buffer back
 * out as a PNG. Both init methods begin with clear(), so a failed load leaves an empty image and
 * not the previous picture. Decoding a PNG may multiply its colour by its alpha; premultiplied_
 * records this so that saveToFile can divide it out before calling encodePNG. The switch for that
 * is shared by the whole process and read during each PNG decode, so changing it leaves loaded
 * images as they are.
 */
#include "engine/render/Image.h"

#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {
namespace {

const char* const kTag = "Image";

// A function-local static is built on first use, so static initialisers elsewhere can reach it
// too. It is atomic because one thread may set it while another decodes.
std::atomic<bool>& premultiplySwitch()
{
    static std::atomic<bool> enabled{true};
    return enabled;
}

// Each size test runs before the bytes are read, so input too short for a signature ends as
// Unknown.
Image::Format sniff(const unsigned char* data, size_t size)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(data, png, sizeof png) == 0) {
        return Image::Format::PNG;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return Image::Format::JPEG;
    }
    return Image::Format::Unknown;
}

// The stb writer may deliver the file in several pieces; appending keeps them in order. The
// context must be the vector that encodePNG passes.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { premultiplySwitch() = enabled; }
bool Image::isPNGPremultipliedAlphaEnabled() { return premultiplySwitch(); }

void Image::clear()
{
    pixels_.clear();
    width_ = 0;
    height_ = 0;
    format_ = Format::Unknown;
    premultiplied_ = false;
}

bool Image::initWithImageData(const unsigned char* data, size_t size)
{
    clear();
    // stb takes the length as an int, so a size beyond its range must be refused before the cast
    // below.
    if (data == nullptr || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    Format format = sniff(data, size);
    if (format == Format::Unknown) {
        Log::debug(kTag, "not a PNG or JPEG picture");
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    const int length = static_cast<int>(size);
    // Only the header is read here, so an oversized picture is refused before its pixels are
    // allocated. At the 8192 limit they take 8192 * 8192 * 4 bytes, or 256 MiB.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::debug(kTag, "picture header unreadable or too large");
        return false;
    }
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count.
    unsigned char* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (decoded == nullptr) {
        Log::debug(kTag, std::string("cannot decode picture: ") + stbi_failure_reason());
        return false;
    }
    pixels_.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    format_ = format;
    if (format == Format::PNG && isPNGPremultipliedAlphaEnabled()) {
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            const unsigned a = pixels_[i + 3];
            if (a != 255) {
                for (size_t c = 0; c < 3; ++c) {
                    // Adding 127 rounds to nearest: 201 at alpha 128 is 25728, and (25728 + 127) /
                    // 255 gives 101, where plain division gives 100.
                    pixels_[i + c] = static_cast<unsigned char>((pixels_[i + c] * a + 127) / 255);
                }
            }
        }
        premultiplied_ = true;
    }
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool premultipliedAlpha)
{
    clear();
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    // The caller must supply width * height * 4 readable bytes; the length cannot be checked from
    // the pointer.
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    width_ = width;
    height_ = height;
    format_ = Format::Raw;
    premultiplied_ = premultipliedAlpha;
    return true;
}

std::vector<unsigned char> Image::encodePNG(const unsigned char* rgba, int width, int height)
{
    std::vector<unsigned char> out;
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return out;
    }
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba, width * 4)) {
        // Pieces may already have been appended, so they are dropped to let an empty result mean
        // failure.
        out.clear();
    }
    return out;
}

bool Image::saveToFile(const std::string& path) const
{
    if (isEmpty()) {
        return false;
    }
    // The division works on a copy, so the image in memory stays premultiplied.
    std::vector<unsigned char> straight = pixels_;
    if (premultiplied_) {
        for (size_t i = 0; i < straight.size(); i += 4) {
            const unsigned a = straight[i + 3];
            // Alpha 0 would divide by zero, and alpha 255 needs no change.
            if (a != 0 && a != 255) {
                for (size_t c = 0; c < 3; ++c) {
                    // Undoes the rounding above: 101 at alpha 128 gives (25755 + 64) / 128 = 201.
                    // The cap matters for raw pixels whose colour exceeds their alpha.
                    straight[i + c] = static_cast<unsigned char>(std::min(255u, (straight[i + c] * 255 + a / 2) / a));
                }
            }
        }
    }
    std::vector<unsigned char> png = encodePNG(straight.data(), width_, height_);
    return !png.empty() && FileUtils::getInstance()->writeDataToFile(png, path);
}

} // namespace engine
