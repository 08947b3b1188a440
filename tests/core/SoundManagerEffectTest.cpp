// Preset effects and effects played by name.
#include "core/SoundManager.h"

#include "engine/audio/SoundPlayer.h"
#include "tests/core/SoundTestWorld.h"

#include <climits>
#include <filesystem>

namespace {

using Kind = engine::AudioEvent::Kind;

using SoundManagerEffectTest = sound_test::SoundManagerFixture;

// Volumes are percentages for the manager and fractions for the player, so 40 becomes 0.4. Without
// a volume argument the options' value applies, here 0.3. setSoundSEVolume() takes the player's id
// of one sound and changes it while it plays.
TEST_F(SoundManagerEffectTest, APresetPlaysOnceAtTheGivenOrTheOptionsVolume)
{
    ASSERT_TRUE(sounds->playSE(SoundManager::SE_DECIDE, 40));
    const int decide = soundEvents(Kind::Play).back().id;
    EXPECT_FLOAT_EQ(player->getVolume(decide), 0.4f);

    ASSERT_TRUE(sounds->playSE(SoundManager::SE_POINT));
    const int point = soundEvents(Kind::Play).back().id;
    EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + "se_04.ogg");
    EXPECT_FLOAT_EQ(player->getVolume(point), 0.3f);

    ASSERT_TRUE(sounds->setSoundSEVolume(point, 25));
    EXPECT_FLOAT_EQ(player->getVolume(point), 0.25f);

    advanceFrames(15); // se_01 lasts 0.25 s, se_04 0.4 s
    EXPECT_FALSE(player->isPlaying(decide));
    EXPECT_TRUE(player->isPlaying(point));
    // At 60 frames a second the first 15 frames make 0.25 s, and 9 more make the 0.4 s of se_04.
    advanceFrames(9);
    EXPECT_FALSE(player->isPlaying(point));
    EXPECT_EQ(soundEvents(Kind::Play).size(), 2u) << "played once, not looped";
}

// Both overloads have to check the type before using it, at the extremes of int too. The player's
// whole event list must stay empty, not just the plays.
TEST_F(SoundManagerEffectTest, TypesOutsideTheFivePresetsPlayNothing)
{
    for (int type : {5, 6, 100, -1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(sounds->playSE(static_cast<SoundManager::SEType>(type), 50)) << type;
        EXPECT_FALSE(sounds->playSE(static_cast<SoundManager::SEType>(type))) << type;
    }
    EXPECT_TRUE(player->events().empty());
}

TEST_F(SoundManagerEffectTest, ANamedEffectIsReadOnceAndPlayedFromItsFile)
{
    ASSERT_TRUE(sounds->playSE("se_pack", 70));
    EXPECT_EQ(readFile(temp + "se_pack.ogg"), sample("se_04.ogg")) << "written descrambled";
    EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + "se_pack.ogg");
    EXPECT_FLOAT_EQ(player->getVolume(soundEvents(Kind::Play).back().id), 0.7f);

    // With the pack gone, the second call can only succeed from the file already written. It also
    // shows that the name with and without ".ogg" leads to the same file, which is decoded once.
    removePack("common_res.zip"); // a second read would fail now
    ASSERT_TRUE(sounds->playSE("se_pack.ogg"));
    EXPECT_EQ(soundEvents(Kind::Play).back().path, temp + "se_pack.ogg");
    EXPECT_FLOAT_EQ(player->getVolume(soundEvents(Kind::Play).back().id), 0.3f);
    EXPECT_EQ(player->decodeCount(temp + "se_pack.ogg"), 1);
}

TEST_F(SoundManagerEffectTest, NamesThatAreMissingOrNotPlainFileNamesAreRefused)
{
    // Real files are put where "sub/se_01" and "../se_up" would lead, so these names are refused
    // for their form and not because nothing is there.
    std::filesystem::create_directories(resources + "sample/sub");
    std::filesystem::copy_file(resources + "sample/se_01.ogg", resources + "sample/sub/se_01.ogg");
    std::filesystem::copy_file(resources + "sample/se_01.ogg", resources + "se_up.ogg");

    for (const char* name : {"", "se_missing", "sub/se_01", "../se_up", "..", "a\\se_01", "/abs/se_01"}) {
        EXPECT_FALSE(sounds->playSE(name, 50)) << name;
    }
    EXPECT_TRUE(soundEvents(Kind::Play).empty());
    EXPECT_FALSE(exists(dir.str() + "se_up.ogg"));
    EXPECT_FALSE(exists(temp + "sub"));
}

// stopSE() and stopVoice() are held to the same result: two effects and a voice are playing, and
// either call ends all three.
TEST_F(SoundManagerEffectTest, StopSEEndsEffectsAndTheVoiceWithoutFinishCallbacks)
{
    int finished = 0;
    for (bool viaStopVoice : {false, true}) {
        SCOPED_TRACE(viaStopVoice ? "stopVoice" : "stopSE");
        ASSERT_TRUE(sounds->playVoice(0, "v_001", [&](int, const std::string&) { ++finished; }));
        ASSERT_TRUE(sounds->playSE(SoundManager::SE_DECIDE, 50));
        ASSERT_TRUE(sounds->playSE("se_pack", 50));
        ASSERT_EQ(player->playingIds().size(), 3u);

        EXPECT_TRUE(viaStopVoice ? sounds->stopVoice() : sounds->stopSE());
        EXPECT_TRUE(player->playingIds().empty());
        // Long enough for a late finish callback to show up, since a stopped voice must not report
        // that it finished.
        advanceFrames(120);
        EXPECT_EQ(finished, 0);
    }
}

} // namespace
