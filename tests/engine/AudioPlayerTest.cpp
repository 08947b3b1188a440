/*
 * Checks sound effects and background music on virtual time: nothing is waited for, and a sound
 * ends once enough frames have been stepped to cover its length. Both players keep a log of
 * AudioEvent entries, which the tests filter by kind to see what happened and when. Finish
 * callbacks are attached to the id that play returned, and fire from the frame loop. Decoded data
 * is cached by path, and decodeCount shows whether a file was read again.
 */
#include "engine/audio/BackgroundMusicPlayer.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/audio/SoundPlayer.h"

#include "tests/support/HeadlessHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::AudioEvent;
using engine::BackgroundMusicPlayer;
using engine::SoundPlayer;

// An end is noticed on a frame, so finish times may be off by up to this much.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kVoice = "sample/test_tone_1000ms.ogg"; // 1.0 s
const std::string kShort = "sample/test_tone_500ms.ogg";  // 0.5 s
const std::string kLong = "sample/test_silence_2500ms.ogg"; // 2.5 s

// The players run on the engine's frame loop, stepped by the harness.
class AudioPlayerTest : public test_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // Paths such as kVoice are relative to this root, while files that a test writes go to the
        // temporary folder.
        engine::FileUtils::getInstance()->setResourceRoot(test_support::resourceDir());
        engine::FileUtils::getInstance()->setWritablePath(temp_.str());
    }
    void TearDown() override
    {
        HeadlessFixture::TearDown();
        // Drops the instance that holds the two paths set above; temp_ itself is destroyed later,
        // with the fixture.
        engine::FileUtils::destroyInstance();
    }

    void stepFrames(int frames) { harness().stepFrames(frames); }
    double now() { return harness().elapsedSeconds(); }

    // Keeps the order of the log, so index 0 is the earliest event of that kind; without a match
    // the result is empty.
    static std::vector<AudioEvent> eventsOf(const std::vector<AudioEvent>& events, AudioEvent::Kind kind)
    {
        std::vector<AudioEvent> found;
        for (const AudioEvent& e : events) {
            if (e.kind == kind) {
                found.push_back(e);
            }
        }
        return found;
    }

    test_support::TempDir temp_;
};

// Gives -1 when nothing was played, which cannot be mistaken for a time on the clock.
double firstPlayTime(SoundPlayer* player)
{
    for (const AudioEvent& e : player->events()) {
        if (e.kind == AudioEvent::Kind::Play) {
            return e.time;
        }
    }
    return -1.0;
}

// What a finish callback reported, together with the virtual time at which it ran.
struct Finish {
    int id;
    std::string path;
    double time;
};

TEST_F(AudioPlayerTest, SoundFinishesAfterItsDurationWithIdAndPath)
{
    auto* player = SoundPlayer::getInstance();
    std::vector<Finish> finished;
    int id = player->play(kVoice);
    ASSERT_NE(id, SoundPlayer::kInvalidId);
    // Attaching the callback after play is early enough, because the end can come only with a
    // later frame.
    player->setFinishCallback(id, [&](int doneId, const std::string& path) {
        finished.push_back({doneId, path, now()});
    });
    // 58 frames are 0.967 s, just short of the end; the four below bring it to 1.033 s.
    stepFrames(58);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(player->isPlaying(id));
    stepFrames(4);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, id);
    EXPECT_EQ(finished[0].path, kVoice);
    EXPECT_NEAR(finished[0].time, 1.0, kFrame + 1e-6);
    EXPECT_FALSE(player->isPlaying(id));
    // Two more seconds show that the callback does not come again.
    stepFrames(120);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioPlayerTest, SecondPlayOfTheSameFileIsAnotherSound)
{
    auto* player = SoundPlayer::getInstance();
    std::vector<Finish> finished;
    auto record = [&](int doneId, const std::string& path) { finished.push_back({doneId, path, now()}); };
    int first = player->play(kVoice);
    player->setFinishCallback(first, record);
    stepFrames(30); // 0.5 s
    int second = player->play(kVoice);
    player->setFinishCallback(second, record);
    EXPECT_NE(first, second);
    // Both ids are listed in the order they were started.
    EXPECT_EQ(player->playingIds(), (std::vector<int>{first, second}));
    stepFrames(100);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].id, first);
    EXPECT_NEAR(finished[0].time, 1.0, kFrame + 1e-6);
    EXPECT_EQ(finished[1].id, second);
    // The second sound started at 0.5 s and lasts 1.0 s, so it ends at 1.5 s, independently of the
    // first.
    EXPECT_NEAR(finished[1].time, 1.5, kFrame + 1e-6);
    // Both sounds share one decoded copy of the file.
    EXPECT_EQ(player->decodeCount(kVoice), 1);
}

TEST_F(AudioPlayerTest, StopAllBeforeTheEndMeansNoCallbackEver)
{
    auto* player = SoundPlayer::getInstance();
    int calls = 0;
    int a = player->play(kVoice);
    int b = player->play(kShort);
    player->setFinishCallback(a, [&](int, const std::string&) { ++calls; });
    player->setFinishCallback(b, [&](int, const std::string&) { ++calls; });
    stepFrames(10);
    player->stopAll();
    EXPECT_TRUE(player->playingIds().empty());
    // Five seconds, far beyond both lengths, so a callback that was still pending would have run.
    stepFrames(300);
    EXPECT_EQ(calls, 0);
    // Each stopped sound logs its own Stop event and no Finish.
    EXPECT_EQ(eventsOf(player->events(), AudioEvent::Kind::Stop).size(), 2u);
    EXPECT_TRUE(eventsOf(player->events(), AudioEvent::Kind::Finish).empty());
}

TEST_F(AudioPlayerTest, FilesThatDoNotDecodeFailToPlay)
{
    auto* player = SoundPlayer::getInstance();
    const std::string data = CHARACLOCK_TEST_DATA_DIR;
    for (const std::string& path : {data + "/not_vorbis.ogg", data + "/truncated_header.ogg",
                                    std::string("sample/no_such_sound.ogg"), std::string()}) {
        EXPECT_FALSE(player->preload(path)) << path;
        EXPECT_EQ(player->play(path), SoundPlayer::kInvalidId) << path;
    }
    EXPECT_TRUE(player->playingIds().empty());
    // Four paths, each failing once in preload and once in play, give 8 events.
    EXPECT_EQ(eventsOf(player->events(), AudioEvent::Kind::Fail).size(), 8u);
    EXPECT_TRUE(eventsOf(player->events(), AudioEvent::Kind::Play).empty());
}

TEST_F(AudioPlayerTest, VolumeOfAnIdIsRecordedAndClamped)
{
    auto* player = SoundPlayer::getInstance();
    int id = player->play(kShort);
    EXPECT_FLOAT_EQ(player->getVolume(id), 1.0f);
    // Puts 0.1 s between the Play event and the first Volume event, which the time check below
    // measures.
    stepFrames(6);
    player->setVolume(id, 0.8f);
    EXPECT_FLOAT_EQ(player->getVolume(id), 0.8f);
    player->setVolume(id, 1.7f);
    EXPECT_FLOAT_EQ(player->getVolume(id), 1.0f);
    player->setVolume(id, -0.5f);
    EXPECT_FLOAT_EQ(player->getVolume(id), 0.0f);
    player->setVolume(9999, 0.5f); // unknown: ignored
    // -1 lies outside the valid range 0..1 and so marks an id that is not known.
    EXPECT_FLOAT_EQ(player->getVolume(9999), -1.0f);

    auto volumes = eventsOf(player->events(), AudioEvent::Kind::Volume);
    // The three calls for the real id are logged, the one for the unknown id is not.
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].id, id);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.8f);
    EXPECT_NEAR(volumes[0].time - firstPlayTime(player), 0.1, 1e-5);
    auto plays = eventsOf(player->events(), AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, kShort);
    // The Play event keeps the volume at the start; later changes do not alter it.
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);

}

TEST_F(AudioPlayerTest, UncachingAPlayingPathStopsItWithoutCallbackAndRereadsTheFile)
{
    // The voice file is rewritten in place between voices.
    const std::string voiceFile = temp_.str() + "voice.ogg";
    // The file starts out with the 2.5 s content and is later overwritten with the 1.0 s one, so
    // the length tells which version is playing.
    std::filesystem::copy_file(test_support::resourceDir() + kLong, voiceFile);
    auto* player = SoundPlayer::getInstance();
    ASSERT_TRUE(player->preload(voiceFile));
    int calls = 0;
    int id = player->play(voiceFile);
    int other = player->play(kShort);
    player->setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    stepFrames(6);

    std::filesystem::copy_file(test_support::resourceDir() + kVoice, voiceFile,
                               std::filesystem::copy_options::overwrite_existing);
    // Overwriting the file does not touch the cached data, so the path has to be uncached. That
    // also stops the sound using it, but not the one from another path.
    player->uncache(voiceFile);
    EXPECT_FALSE(player->isPlaying(id));
    EXPECT_TRUE(player->isPlaying(other));
    EXPECT_FALSE(player->isCached(voiceFile));

    std::vector<Finish> finished;
    double start = now();
    int again = player->play(voiceFile);
    player->setFinishCallback(again, [&](int doneId, const std::string& path) {
        finished.push_back({doneId, path, now()});
    });
    // 200 frames are 3.33 s, long enough for the old 2.5 s content to finish as well, so stale
    // data would show up as a wrong time.
    stepFrames(200);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(finished[0].time - start, 1.0, kFrame + 1e-6); // the new, 1 s content
    // One decode for the preload and one after the uncache; the count itself survives the uncache.
    EXPECT_EQ(player->decodeCount(voiceFile), 2);
}

TEST_F(AudioPlayerTest, FinishCallbackMayStartAndStopSounds)
{
    auto* player = SoundPlayer::getInstance();
    int followUp = SoundPlayer::kInvalidId;
    int a = player->play(kShort);
    int b = player->play(kShort);
    int bCalls = 0;
    // Both sounds start together and end in the same frame. The first one's callback runs first,
    // so stopping everything there must also cancel the second one's pending finish.
    player->setFinishCallback(a, [&](int, const std::string&) {
        player->stopAll(); // b ends in the same frame but was stopped first
        followUp = player->play(kShort);
    });
    player->setFinishCallback(b, [&](int, const std::string&) { ++bCalls; });
    // 0.5 s is 30 frames, and one more allows for rounding. The follow-up has then barely begun.
    stepFrames(31);
    EXPECT_EQ(bCalls, 0);
    EXPECT_TRUE(player->isPlaying(followUp));
}

TEST_F(AudioPlayerTest, MusicLoopsStopKeepsItsDataAndPlaysAgain)
{
    auto* music = BackgroundMusicPlayer::getInstance();
    ASSERT_TRUE(music->preload(kShort));
    ASSERT_TRUE(music->play(kShort, true));
    stepFrames(120); // four times its length
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->isLooping());
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    ASSERT_TRUE(music->play(kShort, false));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->decodeCount(kShort), 1); // the data was kept
    stepFrames(31);
    EXPECT_FALSE(music->isPlaying()); // once: ended after 0.5 s
    // The path stays readable after the music has ended.
    EXPECT_EQ(music->currentPath(), kShort);

    std::vector<AudioEvent::Kind> kinds;
    for (const AudioEvent& e : music->events()) {
        kinds.push_back(e.kind);
    }
    // The four rounds of the loop leave a single Play event and no Finish, and playing the
    // preloaded file adds no second Preload.
    EXPECT_EQ(kinds, (std::vector<AudioEvent::Kind>{AudioEvent::Kind::Preload, AudioEvent::Kind::Play,
                                                    AudioEvent::Kind::Stop, AudioEvent::Kind::Play,
                                                    AudioEvent::Kind::Finish}));
}

TEST_F(AudioPlayerTest, StoppedFrameLoopHoldsTheFinish)
{
    auto* player = SoundPlayer::getInstance();
    int calls = 0;
    int id = player->play(kShort);
    player->setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    harness().director()->stopAnimation();
    // Two seconds of stepping with the loop stopped do not use up any of the sound's 0.5 s, so it
    // needs its full length after the restart.
    stepFrames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(player->isPlaying(id));
    harness().director()->startAnimation();
    stepFrames(31);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioPlayerTest, MusicVolumeRoundTripsAndABadFileLeavesSilence)
{
    auto* music = BackgroundMusicPlayer::getInstance();
    EXPECT_FLOAT_EQ(music->getVolume(), 1.0f);
    for (float v : {0.0f, 0.35f, 1.0f}) {
        music->setVolume(v);
        EXPECT_FLOAT_EQ(music->getVolume(), v);
    }
    music->setVolume(2.0f);
    EXPECT_FLOAT_EQ(music->getVolume(), 1.0f);

    ASSERT_TRUE(music->play(kLong, true));
    // The failed play still ends the music that was running, so the player falls silent instead of
    // going on with the old track.
    EXPECT_FALSE(music->play(std::string(CHARACLOCK_TEST_DATA_DIR) + "/not_vorbis.ogg", true));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(music->preload("sample/no_such_music.ogg"));
}

} // namespace
