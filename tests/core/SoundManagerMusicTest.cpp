// Music through the two alternating slot files.
#include "core/SoundManager.h"

#include "engine/audio/BackgroundMusicPlayer.h"
#include "save/SVOption.h"
#include "tests/core/SoundTestWorld.h"

#include <filesystem>

namespace {

using Kind = engine::AudioEvent::Kind;

using SoundManagerMusicTest = sound_test::SoundManagerFixture;

TEST_F(SoundManagerMusicTest, SwitchesAlternateTheSlotsAndLeaveOneFile)
{
    const char* pieces[] = {"bgm_home", "bgm_title", "bgm_chara"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pieces[i]);
        // Even rounds use bgm0.ogg and odd ones bgm1.ogg: bgm_home goes to 0, bgm_title to 1 and
        // bgm_chara back to 0. The third round therefore also shows that a slot can be written
        // again after its file was deleted.
        const std::string playing = temp + (i % 2 == 0 ? "bgm0.ogg" : "bgm1.ogg");
        const std::string other = temp + (i % 2 == 0 ? "bgm1.ogg" : "bgm0.ogg");
        ASSERT_TRUE(sounds->playBGM(pieces[i], true, false));
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(music->currentPath(), playing);
        EXPECT_TRUE(music->isLooping());
        // The fixture's saved bgm option is 20, which reaches the player as 20 / 100 = 0.2.
        EXPECT_FLOAT_EQ(music->getVolume(), 0.2f);
        EXPECT_EQ(readFile(playing), sample(std::string(pieces[i]) + ".ogg"));
        EXPECT_FALSE(exists(other));
    }
}

TEST_F(SoundManagerMusicTest, TheCurrentPieceAgainDoesNotRestart)
{
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    // Half a second of play comes before the record is cleared, so the event list below holds only
    // what the repeated calls cause.
    advanceFrames(30);
    music->clearEvents();

    EXPECT_FALSE(sounds->playBGM("bgm_home", true, false));
    // A different loop flag does not make it a different piece; the name alone decides. False here
    // means that nothing was switched, not that nothing is playing.
    EXPECT_FALSE(sounds->playBGM("bgm_home", false, true));
    EXPECT_TRUE(music->events().empty());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(exists(temp + "bgm0.ogg"));
    EXPECT_FALSE(exists(temp + "bgm1.ogg"));
}

TEST_F(SoundManagerMusicTest, MusicThatCannotBePreparedLeavesTheCurrentOnePlaying)
{
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    music->clearEvents();

    EXPECT_FALSE(sounds->playBGM("bgm_missing", true, false));
    EXPECT_FALSE(sounds->readyBGM("bgm_missing"));
    EXPECT_FALSE(sounds->playBGM("", true, false));
    EXPECT_FALSE(sounds->readyBGM(""));
    // An empty record shows that a new piece is prepared before the old one is stopped; stopping
    // first would leave silence after a bad name.
    EXPECT_TRUE(music->events().empty());
    EXPECT_EQ(music->currentPath(), temp + "bgm0.ogg");
    EXPECT_FALSE(exists(temp + "bgm1.ogg"));
    // False is the good answer here: true would mean that one of the failed names had replaced
    // bgm_home as the current one.
    EXPECT_FALSE(sounds->playBGM("bgm_home", true, false)) << "still the current piece";
}

TEST_F(SoundManagerMusicTest, AFailedSlotWriteLeavesTheCurrentPiecePlaying)
{
    // bgm_home takes slot 0, so the next switch has to write bgm1.ogg.
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    std::filesystem::create_directory(temp + "bgm1.ogg"); // the spare slot cannot be written
    music->clearEvents();

    EXPECT_FALSE(sounds->playBGM("bgm_title", true, false));
    EXPECT_TRUE(music->events().empty());
    EXPECT_TRUE(music->isPlaying());
    std::filesystem::remove(temp + "bgm1.ogg");
    // The same request works once the directory is gone. Had the failed call already recorded
    // bgm_title as current, this one would be refused as a repeat.
    EXPECT_TRUE(sounds->playBGM("bgm_title", true, false)) << "the piece did not become current";
}

TEST_F(SoundManagerMusicTest, ReadyStopsTheOldPieceAndPlayUsesThePreparedFile)
{
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    // readyBGM does half of a switch: it stops the old piece and fills the spare slot, but starts
    // nothing until playBGM is called with the same name.
    ASSERT_TRUE(sounds->readyBGM("bgm_title"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(readFile(temp + "bgm1.ogg"), sample("bgm_title.ogg"));

    removeResource("bgm_title.ogg"); // not read again
    ASSERT_TRUE(sounds->playBGM("bgm_title", false, true));
    // The slots do not alternate a second time: the prepared bgm1.ogg is the file that plays, and
    // the old slot's file is gone afterwards.
    EXPECT_EQ(music->currentPath(), temp + "bgm1.ogg");
    EXPECT_FALSE(music->isLooping());
    EXPECT_FALSE(exists(temp + "bgm0.ogg"));
}

TEST_F(SoundManagerMusicTest, PauseAndResumeReplayTheSlotAtTheOptionsVolume)
{
    EXPECT_FALSE(sounds->resumeBGM(true)) << "nothing was switched to yet";
    EXPECT_TRUE(musicEvents(Kind::Play).empty());

    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    ASSERT_TRUE(sounds->pauseBGM());
    EXPECT_FALSE(music->isPlaying());
    // One decode so far; the same count after the resume shows that pausing did not throw the
    // decoded data away.
    EXPECT_EQ(music->decodeCount(temp + "bgm0.ogg"), 1);

    // The manager's volume becomes 5 and the saved option 55, so the value read after the resume
    // tells which of the two was applied.
    ASSERT_TRUE(sounds->setSoundBGMVolume(5));
    ASSERT_TRUE(SVOption::getInstance()->setBGMVol(55));
    ASSERT_TRUE(sounds->resumeBGM(false));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->currentPath(), temp + "bgm0.ogg");
    // The loop flag comes from resumeBGM's own argument and replaces the true given to playBGM.
    EXPECT_FALSE(music->isLooping());
    EXPECT_EQ(sounds->getSoundBGMVolume(), 55);
    EXPECT_EQ(music->decodeCount(temp + "bgm0.ogg"), 1) << "the paused data was kept";
    EXPECT_FALSE(sounds->playBGM("bgm_home", true, false)) << "still the current piece";
}

TEST_F(SoundManagerMusicTest, PreviousAndStoppedPieces)
{
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    ASSERT_TRUE(sounds->playBGM("bgm_title", true, false));
    // After two switches bgm_title is current and bgm_home is the previous piece. playOldBGM takes
    // no loop flag and starts the piece looping.
    ASSERT_TRUE(sounds->playOldBGM());
    // Comparing the bytes instead of the path keeps this check independent of the slot that was
    // used.
    EXPECT_EQ(readFile(music->currentPath()), sample("bgm_home.ogg"));
    EXPECT_TRUE(music->isLooping());

    ASSERT_TRUE(sounds->stopBGM());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(sounds->playOldBGM()) << "the names are forgotten";
    // bgm_home was current when the music stopped, so true shows that the current name was dropped
    // too, not just the previous one.
    EXPECT_TRUE(sounds->playBGM("bgm_home", true, false));
}

TEST_F(SoundManagerMusicTest, EveryPieceOfTheScreensPlays)
{
    for (const std::string& name : musicNames()) {
        // Neighbouring names in the list differ, so each call is a real switch; the same name
        // twice in a row would return false.
        EXPECT_TRUE(sounds->playBGM(name, true, false)) << name;
        EXPECT_TRUE(music->isPlaying()) << name << " decodes";
    }
}

TEST_F(SoundManagerMusicTest, TheMusicVolumeReadsBackAsSet)
{
    // The player holds the volume as a fraction, and converting back can lose a step: in doubles
    // 0.29 * 100 is 28.999999999999996, which a plain cast turns into 28. Hence the full range is
    // tried.
    for (int volume = 0; volume <= 100; ++volume) {
        ASSERT_TRUE(sounds->setSoundBGMVolume(volume));
        EXPECT_EQ(sounds->getSoundBGMVolume(), volume);
    }
}

} // namespace
