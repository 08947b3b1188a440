/*
 * Checks that the texture cache hands out one shared texture per key, whether it came from a file,
 * from bytes or from an image, and stores nothing when that source fails. Files are read from the
 * test data folder, which is set before the cache is used. Releasing every singleton after each
 * test gives the next one an empty cache.
 */
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

using engine::Texture2D;
using engine::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setResourceRoot(CHARACLOCK_TEST_DATA_DIR);
        cache = TextureCache::getInstance();
    }
    void TearDown() override { engine::SingletonRegistry::releaseAll(); }

    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, SameKeyIsServedFromTheCache)
{
    Texture2D* first = cache->addImage("rgba_4x2.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 4);
    EXPECT_EQ(first->getPixelsHigh(), 2);
    EXPECT_TRUE(first->hasPremultipliedAlpha());
    // Four bytes per pixel: the third pixel starts at byte 8, and its blue is byte 10.
    EXPECT_EQ(first->getPixels()[4 * 2 + 2], 255); // blue of the third pixel
    EXPECT_EQ(cache->addImage("rgba_4x2.png"), first);
    EXPECT_EQ(cache->getTextureForKey("rgba_4x2.png"), first);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    // Bytes under a key already cached are not decoded again.
    EXPECT_EQ(cache->addImageData(nullptr, 0, "rgba_4x2.png"), first);

    // Without this reference the texture could be destroyed with its cache entry, and the count
    // below would read freed memory.
    first->retain();
    EXPECT_TRUE(cache->removeTextureForKey("rgba_4x2.png"));
    EXPECT_EQ(cache->getTextureForKey("rgba_4x2.png"), nullptr);
    EXPECT_FALSE(cache->removeTextureForKey("rgba_4x2.png"));
    EXPECT_EQ(first->getReferenceCount(), 1u); // only ours is left
    first->release();
}

TEST_F(TextureCacheTest, FailedDecodeAddsNothing)
{
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    const unsigned char junk[] = {1, 2, 3};
    EXPECT_EQ(cache->addImageData(junk, sizeof junk, "junk"), nullptr);
    // An image that was never initialised has no pixels to make a texture from.
    engine::Image empty;
    EXPECT_EQ(cache->addImage(empty, "empty"), nullptr);
    // A failed key leaves no empty entry behind, neither in the count nor in a lookup.
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getTextureForKey("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, ImagesAddedUnderAKeyAndParameters)
{
    const unsigned char rgba[] = {10, 20, 30, 255};
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(rgba, 1, 1, false));
    Texture2D* texture = cache->addImage(image, "dot");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->addImage(image, "dot"), texture);
    EXPECT_EQ(cache->getKeyForTexture(texture), "dot");

    EXPECT_EQ(texture->getTexParameters(), Texture2D::TexParams{});
    texture->setTexParameters({Texture2D::Filter::Nearest, Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat,
                               Texture2D::Wrap::MirroredRepeat});
    EXPECT_EQ(texture->getTexParameters().wrapT, Texture2D::Wrap::MirroredRepeat);
    // Changes the magnification filter from Nearest to Linear but leaves the wrap mode set above
    // as it is.
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(texture->getTexParameters().magFilter, Texture2D::Filter::Linear);
    EXPECT_EQ(texture->getTexParameters().wrapS, Texture2D::Wrap::Repeat);

    cache->removeTexture(texture);
    // Only the count is checked, because the cache may have held the last reference to the
    // texture.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

} // namespace
