// Creating and releasing the sound manager: the preset files, stale music slots
// and where the temporary files go.
#include "core/SoundManager.h"

#include "engine/audio/SoundPlayer.h"
#include "tests/core/SoundTestWorld.h"

#include <filesystem>
#include <fstream>

namespace {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

// The tests call getInstance() themselves, so files can be planted or removed before the manager
// is created.
class SoundManagerCreateTest : public sound_test::SoundTestWorld {};

// In SEType order.
const char* const kPresets[] = {"se_01.ogg", "se_03.ogg", "se_02.ogg", "se_04.ogg", "se_05.ogg"};

TEST_F(SoundManagerCreateTest, PresetsAreWrittenAndPreloadedInTypeOrderAndStaleSlotsGo)
{
    // Planted before getInstance(), as the old music files have to go while the manager is being
    // created.
    std::ofstream(temp + "bgm0.ogg") << "left from an earlier run";
    std::ofstream(temp + "bgm1.ogg") << "left from an earlier run";

    auto* sounds = SoundManager::getInstance();
    EXPECT_EQ(sounds->getTempDirectory(), temp);
    EXPECT_FALSE(exists(temp + "bgm0.ogg"));
    EXPECT_FALSE(exists(temp + "bgm1.ogg"));

    const auto preloads = soundEvents(Kind::Preload);
    ASSERT_EQ(preloads.size(), 5u);
    // The index is both the type and the position in the preload order. Type 1 is se_03.ogg and
    // type 2 is se_02.ogg, so the file numbers don't follow the types.
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(kPresets[type]);
        EXPECT_EQ(preloads[type].path, temp + kPresets[type]);
        EXPECT_EQ(readFile(temp + kPresets[type]), sample(kPresets[type]));
        ASSERT_TRUE(sounds->playSE(static_cast<SoundManager::SEType>(type), 50));
        EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + kPresets[type]);
    }
}

// If the missing preset were dropped from the list, each later type would move up by one and
// SE_TAB would play se_04.ogg. The checks on SE_TAB and SE_EXTRA catch that.
TEST_F(SoundManagerCreateTest, AMissingPresetKeepsItsPlaceAndPlaysNothing)
{
    removeResource("se_03.ogg"); // SE_CANCEL
    auto* sounds = SoundManager::getInstance();

    EXPECT_FALSE(sounds->playSE(SoundManager::SE_CANCEL, 50));
    EXPECT_TRUE(soundEvents(Kind::Play).empty());
    EXPECT_FALSE(exists(temp + "se_03.ogg"));
    ASSERT_TRUE(sounds->playSE(SoundManager::SE_TAB, 50));
    EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + "se_02.ogg");
    ASSERT_TRUE(sounds->playSE(SoundManager::SE_EXTRA, 50));
    EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + "se_05.ogg");
}

TEST_F(SoundManagerCreateTest, TheTemporaryDirectoryAsTheAndroidPartNamesIt)
{
    struct Case {
        const char* answer; // relative to the test directory; null: ""
        const char* expected;
    };
    const Case cases[] = {
        {"tmp/", "tmp/"},
        {"tmp", "tmp/"},          // a missing separator is added
        {"made/here/", "made/here/"}, // created when missing
        {nullptr, "save/tmp/"},   // unknown: a folder of the writable directory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The answer has to be set before getInstance(), since the directory is settled when the
        // manager is created.
        tempAnswer = c.answer == nullptr ? "" : dir.str() + c.answer;
        auto* sounds = SoundManager::getInstance();
        EXPECT_EQ(sounds->getTempDirectory(), dir.str() + c.expected);
        EXPECT_EQ(sounds->getCachesBGMPath(1), dir.str() + c.expected + "bgm1.ogg");
        EXPECT_EQ(readFile(dir.str() + c.expected + "se_01.ogg"), sample("se_01.ogg"));
        // Released in each round, or the next getInstance() would return the same manager with the
        // old directory.
        SoundManager::releaseInstance();
    }
}

// Both kinds of effect file go on release, the presets and the one written for "se_pack". The
// music slot and the voice file stay.
TEST_F(SoundManagerCreateTest, ReleaseDeletesTheEffectFilesAndKeepsMusicAndVoice)
{
    auto* sounds = SoundManager::getInstance();
    ASSERT_TRUE(sounds->playSE("se_pack", 50));
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    ASSERT_TRUE(sounds->playVoice(0, "v_001", nullptr));
    // Makes sure the file was there, so that its absence later means it was deleted.
    ASSERT_TRUE(exists(temp + "se_pack.ogg"));

    SoundManager::releaseInstance();
    for (const char* preset : kPresets) {
        EXPECT_FALSE(exists(temp + preset)) << preset;
    }
    EXPECT_FALSE(exists(temp + "se_pack.ogg"));
    EXPECT_TRUE(exists(temp + "bgm0.ogg"));
    EXPECT_TRUE(exists(temp + "byQ6UD2ClO.ogg"));
}

} // namespace
