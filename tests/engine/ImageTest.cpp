/*
 * Decodes small images and checks sizes, formats and exact pixels, then writes a PNG and reads it
 * back. PNG premultiplication is a static switch on Image, read at decode time, so each PNG test
 * that compares pixels sets it before calling initWithImageData. The fixture's TearDown turns the
 * switch back on and destroys the FileUtils singleton, so one test's choice does not leak into the
 * next. Pixel comparisons go through one helper that assumes four bytes per pixel.
 */
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <array>

namespace {

using engine::Image;

// A missing fixture records a failure and yields an empty vector. EXPECT is used because gtest's
// ASSERT macros need a void function, so the caller carries on with zero bytes.
std::vector<unsigned char> readFixture(const std::string& name)
{
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(std::string(CHARACLOCK_TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(std::vector<unsigned char>{});
}

// Rows are tightly packed RGBA, so pixel (3, 1) of a 4-wide image starts at (1 * 4 + 3) * 4 = 28.
// There is no bounds check: x and y must lie inside a decoded image.
std::array<int, 4> pixel(const Image& image, int x, int y)
{
    const auto& d = image.getData();
    size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {d[i], d[i + 1], d[i + 2], d[i + 3]};
}

class ImageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Image::setPNGPremultipliedAlphaEnabled(true);
        engine::FileUtils::destroyInstance();
    }
};

TEST_F(ImageTest, FourByTwoPngDecodesToItsPixels)
{
    auto bytes = readFixture("rgba_4x2.png");
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image straight;
    ASSERT_TRUE(straight.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(straight.getWidth(), 4);
    EXPECT_EQ(straight.getHeight(), 2);
    EXPECT_EQ(straight.getFileType(), Image::Format::PNG);
    EXPECT_FALSE(straight.hasPremultipliedAlpha());
    const std::array<std::array<int, 4>, 8> expected = {{
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128},
        {0, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 0, 255}, {200, 100, 50, 64},
    }};
    // Row-major order: i = 5 is column 1 of row 1.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixel(straight, i % 4, i / 4), expected[i]) << "pixel " << i;
    }

    Image::setPNGPremultipliedAlphaEnabled(true);
    Image premultiplied;
    ASSERT_TRUE(premultiplied.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
    EXPECT_EQ(pixel(premultiplied, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Each colour is scaled by alpha / 255, so white at alpha 128 becomes 128.
    EXPECT_EQ(pixel(premultiplied, 3, 0), (std::array<int, 4>{128, 128, 128, 128}));
    // The result is rounded to nearest, not cut off: 50 * 64 / 255 is 12.55 and gives 13, while
    // 200 gives 50 and 100 gives 25.
    EXPECT_EQ(pixel(premultiplied, 3, 1), (std::array<int, 4>{50, 25, 13, 64}));
}

TEST_F(ImageTest, JpegDecodesAndIsNeverPremultiplied)
{
    std::vector<unsigned char> rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 250;
        rgb[i + 1] = 10;
        rgb[i + 2] = 10;
    }
    std::vector<unsigned char> jpeg;
    // The writer may hand over its output in several pieces, so the sink appends to the vector
    // passed as ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpeg, 16, 8, 3, rgb.data(), 95));
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.getFileType(), Image::Format::JPEG);
    // JPEG has no alpha channel; alpha is filled with 255 and there is nothing to multiply.
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    auto p = pixel(image, 8, 4);
    // JPEG is lossy even for a flat colour, so the colours get a tolerance while alpha must be
    // exact.
    EXPECT_NEAR(p[0], 250, 6);
    EXPECT_NEAR(p[1], 10, 6);
    EXPECT_EQ(p[3], 255);
}

TEST_F(ImageTest, BrokenOrForeignDataIsRefused)
{
    auto broken = readFixture("broken.png");
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"truncated png", broken},
        {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"bmp header", {'B', 'M', 0, 0, 0, 0}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new Image for each case makes the empty state below the result of this failure alone.
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
}

TEST_F(ImageTest, SavedPngReadsBackStraight)
{
    test_support::TempDir dir;
    const unsigned char rgba[] = {255, 0, 0, 255, 40, 40, 40, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba, 2, 1, true)); // premultiplied grey at half alpha
    // PNG stores straight alpha, so saving divides the colour by alpha: 40 * 255 / 128 is 79.7,
    // rounded to 80.
    ASSERT_TRUE(image.saveToFile(dir.str() + "out.png"));
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(dir.str() + "out.png");
    ASSERT_TRUE(bytes.has_value());
    // With the switch on, loading would multiply 80 back down to 40 and hide what the file really
    // holds.
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image back;
    ASSERT_TRUE(back.initWithImageData(bytes->data(), bytes->size()));
    EXPECT_EQ(pixel(back, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(back, 1, 0), (std::array<int, 4>{80, 80, 80, 128}));
}

} // namespace
