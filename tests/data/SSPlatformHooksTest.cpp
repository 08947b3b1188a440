/*
 * Checks the functions through which the animation kit opens files and loads or releases textures.
 * Their data comes from a zip pack that a test fills and then writes into the download folder. A
 * loaded texture occupies one of 512 slots and is known to the kit by a handle one above its slot
 * index, which keeps 0 free to mean failure. The index of the next slot moves on after failures
 * too and wraps at the end, and it is shared state that the fixture resets after a test.
 */
#include "core/SSPlatformHooks.h"

#include "data/DataManager.h"
#include "engine/animation/AnimationKit.h"
#include "engine/animation/AnimationResourceManager.h"
#include "engine/render/Image.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "tests/data/DataTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Texture2D;

// 2 x 1 pixels: opaque red, then white at half alpha.
std::string smallPng()
{
    // The second pixel starts at byte 4. Its white would drop to about 128 if it were multiplied
    // by its alpha, which the straight alpha test relies on.
    const unsigned char rgba[] = {255, 0, 0, 255, 255, 255, 255, 128};
    std::vector<unsigned char> png = engine::Image::encodePNG(rgba, 2, 1);
    return std::string(png.begin(), png.end());
}

// Textures and animation data come from the common pack, read for the current character.
class SSPlatformHooksTest : public data_test::DataTestWorld {
protected:
    void SetUp() override
    {
        DataTestWorld::SetUp();
        engine::Log::setMinimumLevel(engine::LogLevel::Debug);
        pack.add("cells.png", smallPng()).add("broken.png", "not a picture");
    }
    void TearDown() override
    {
        // Animation data gives its textures back through the hooks when it goes, so it is
        // destroyed while the slots and the texture cache still exist. The alpha switch and the
        // log level are global and return to the values that other tests expect.
        engine::AnimationResourceManager::destroyInstance();
        engine::AnimationKit::shutdown();
        SSResetTextureSlots();
        engine::TextureCache::destroyInstance();
        engine::Image::setPNGPremultipliedAlphaEnabled(true);
        engine::Log::setMinimumLevel(engine::LogLevel::Info);
        DataTestWorld::TearDown();
    }
    // Called once a test has added its own entries, since the zip holds just what was in the
    // builder at that moment.
    void writePack() { ASSERT_TRUE(pack.write(download + "common.zip")); }
    static Texture2D* slotTexture(const char* name) { return engine::TextureCache::getInstance()->getTextureForKey(name); }

    test_support::ZipPackBuilder pack;
    test_support::LogCapture log;
};

TEST_F(SSPlatformHooksTest, FileOpenReadsThroughTheLookup)
{
    // Stored scrambled as menu.bin but asked for as menu.ssbp, so the hook has to find the other
    // name and return the plain bytes.
    pack.addScrambled("menu.bin", "animation data");
    writePack();
    // Starts at a wrong value so that a size left unset would show.
    unsigned long size = 99;
    unsigned char* bytes = SSFileOpen("menu.ssbp", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "animation data");
    // The buffer belongs to the caller and is given back with free, not delete.
    std::free(bytes);

    size = 99;
    EXPECT_EQ(SSFileOpen("absent.ssbp", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(SSPlatformHooksTest, TextureLoadAppliesTheKitsModes)
{
    struct Case {
        int wrap;
        int filter;
        Texture2D::Wrap expectedWrap;
        Texture2D::Filter expectedFilter;
    };
    const Case cases[] = {
        {0, 0, Texture2D::Wrap::ClampToEdge, Texture2D::Filter::Nearest},
        {1, 1, Texture2D::Wrap::Repeat, Texture2D::Filter::Linear},
        {2, 0, Texture2D::Wrap::MirroredRepeat, Texture2D::Filter::Nearest},
    };
    writePack();
    long expectedHandle = 1;
    for (const Case& c : cases) {
        const long handle = SSTextureLoad("cells.png", c.wrap, c.filter);
        // Slots 0, 1 and 2 give the handles 1, 2 and 3, even though the same picture is loaded
        // each time. The cache is asked again after each load, because the modes of the latest
        // call must be the ones in effect.
        EXPECT_EQ(handle, expectedHandle++);
        Texture2D* texture = slotTexture("cells.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getTexParameters().wrapS, c.expectedWrap);
        EXPECT_EQ(texture->getTexParameters().wrapT, c.expectedWrap);
        EXPECT_EQ(texture->getTexParameters().minFilter, c.expectedFilter);
        EXPECT_EQ(texture->getTexParameters().magFilter, c.expectedFilter);
    }
}

TEST_F(SSPlatformHooksTest, TexturesKeepStraightAlphaAndTheSwitchIsRestored)
{
    writePack();
    // The switch has to be on beforehand, or finding it on after the load would prove nothing.
    ASSERT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());
    ASSERT_GT(SSTextureLoad("cells.png", 0, 1), 0);
    EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());
    Texture2D* texture = slotTexture("cells.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixels().at(4), 255) << "the half-transparent white is not darkened";
}

TEST_F(SSPlatformHooksTest, FailedLoadsGiveZeroAndStillAdvance)
{
    writePack();
    EXPECT_EQ(SSTextureLoad("absent.png", 0, 1), 0);
    EXPECT_EQ(SSTextureLoad("broken.png", 0, 1), 0);
    EXPECT_TRUE(log.contains("テクスチャの読み込み失敗\n"));
    EXPECT_EQ(slotTexture("broken.png"), nullptr);
    // The absent and the broken picture used up the slots 0 and 1, so this load lands in slot 2
    // and gets handle 3.
    EXPECT_EQ(SSTextureLoad("cells.png", 0, 1), 3) << "the third slot";
}

TEST_F(SSPlatformHooksTest, AFullRingRefusesTheOccupiedSlotAndMovesOn)
{
    writePack();
    // Fills the slots 0 to 511, after which the index wraps back to 0.
    for (long i = 1; i <= 512; ++i) {
        ASSERT_EQ(SSTextureLoad("cells.png", 0, 1), i);
    }
    EXPECT_FALSE(log.contains("テクスチャバッファの空きがない"));
    EXPECT_EQ(SSTextureLoad("cells.png", 0, 1), 0) << "slot 0 is occupied";
    EXPECT_TRUE(log.contains("テクスチャバッファの空きがない\n"));
    // The index moved to slot 1: freeing it lets the next load in there.
    SSTextureRelease(2);
    // Handle 2 means slot 1. The refused load had still moved the index from 0 to 1, so the freed
    // slot is tried right away.
    EXPECT_EQ(SSTextureLoad("cells.png", 0, 1), 2);
    EXPECT_EQ(SSTextureLoad("cells.png", 0, 1), 0) << "slot 2 is still occupied";
}

TEST_F(SSPlatformHooksTest, ReleaseEmptiesTheSlotAndTheCacheEntry)
{
    writePack();
    const long handle = SSTextureLoad("cells.png", 0, 1);
    ASSERT_GT(handle, 0);
    Texture2D* texture = slotTexture("cells.png");
    ASSERT_NE(texture, nullptr);
    SSTextureRelease(handle);
    EXPECT_EQ(slotTexture("cells.png"), nullptr);
    // 0 is the result of a failed load, 513 lies one past the last handle, and the last value was
    // released just above.
    for (long bad : {0L, -1L, 513L, handle}) {
        SSTextureRelease(bad); // nothing held: no effect
    }
}

TEST_F(SSPlatformHooksTest, TheKitLoadsAndGivesBackItsTexturesThroughTheHooks)
{
    pack.add("menu.ssbp", R"({"format": "characlock-parts-animation", "textures": ["cells.png"],
        "animations": {"menu/on": {"canvas": [10, 10]}}})");
    writePack();
    engine::AnimationKit::initPlatform();
    SSInstallPlatformHooks();
    // The hooks must be in place by now, because loading the data is what asks for its textures.
    DataManager::getInstance()->addSSData("menu");
    auto data = engine::AnimationResourceManager::getInstance()->find("menu");
    ASSERT_NE(data, nullptr);
    // The first texture sits in slot 0 and still counts as loaded.
    EXPECT_EQ(data->textureHandles, std::vector<long>{1});
    // The local reference has to go first, since it would keep the data and its texture alive past
    // unregisterAll.
    data.reset();
    engine::AnimationResourceManager::getInstance()->unregisterAll();
    EXPECT_EQ(slotTexture("cells.png"), nullptr) << "given back when the data goes";
}

} // namespace
