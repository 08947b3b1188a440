// Character voices through the one voice file.
#include "core/SoundManager.h"

#include "engine/audio/SoundPlayer.h"
#include "save/SVCostume.h"
#include "tests/core/SoundTestWorld.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using Kind = engine::AudioEvent::Kind;

// Adds a log of finish callbacks to the shared world. Voices of all characters pass through one
// file, so the tests read its bytes to learn which voice was really prepared, and count the
// callbacks to learn when it ended.
class SoundManagerVoiceTest : public sound_test::SoundManagerFixture {
protected:
    void SetUp() override
    {
        // The base has to run first because it fills `temp`, from which the voice path is built.
        SoundManagerFixture::SetUp();
        voiceFile = temp + "byQ6UD2ClO.ogg";
    }

    // The callback captures `this`, so it may run only while the test object is alive. Pairs are
    // kept in the order of the calls.
    SoundManager::VoiceFinished recorder()
    {
        return [this](int id, const std::string& path) { finished.emplace_back(id, path); };
    }
    // Plays the voice at the character's volume and steps until one frame before
    // `frames`, then one more: the finish callback must come exactly then.
    void expectVoiceEndsAfter(int chara, const std::string& name, int frames)
    {
        finished.clear();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(sounds->playVoice(chara, name, recorder()));
        // The newest Play event belongs to the voice just started, and its id is the one the
        // callback has to report.
        const int id = soundEvents(Kind::Play).back().id;
        // For a voice of 1.2 s, 1.2 * 60 = 72 frames: 71 steps must stay quiet and the 72nd must
        // bring exactly one callback.
        advanceFrames(frames - 1);
        EXPECT_TRUE(finished.empty());
        advanceFrames(1);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0], std::make_pair(id, voiceFile));
    }
    // Counts how often the player was told to drop its decoded copy of the voice file. The path
    // stays the same while the bytes change, so without this call an old voice could be heard; the
    // tests take the count as the number of rewrites.
    int voiceUncaches() const
    {
        int count = 0;
        for (const auto& event : soundEvents(Kind::Uncache)) {
            count += event.path == voiceFile ? 1 : 0;
        }
        return count;
    }

    std::string voiceFile;
    std::vector<std::pair<int, std::string>> finished;
};

TEST_F(SoundManagerVoiceTest, TheFinishCallbackComesWhenTheVoiceHasPlayed)
{
    expectVoiceEndsAfter(0, "v_001", 72); // 1.2 s
    EXPECT_EQ(readFile(voiceFile), sample("v_akari_001.ogg"));
    // Character 0 has 80 in the saved list, giving 0.8.
    EXPECT_FLOAT_EQ(soundEvents(Kind::Volume).back().volume, 0.8f);
}

TEST_F(SoundManagerVoiceTest, TheSameNameIsReadOnceAndAnotherRewritesTheFile)
{
    ASSERT_TRUE(sounds->playVoice(0, "v_001", recorder()));
    ASSERT_TRUE(sounds->stopVoice());
    // The explicit volume of 50 changes only the loudness; it must not cause another read, so the
    // count stays at 1.
    ASSERT_TRUE(sounds->playVoice(0, "v_001.ogg", recorder(), 50)) << "the same name without extension";
    EXPECT_EQ(voiceUncaches(), 1);

    expectVoiceEndsAfter(0, "v_002", 48); // 0.8 s
    EXPECT_EQ(readFile(voiceFile), sample("v_akari_002.ogg"));
    EXPECT_EQ(voiceUncaches(), 2);

    removePack("akari_base.zip");
    expectVoiceEndsAfter(0, "v_002", 48);
    EXPECT_EQ(voiceUncaches(), 2) << "played from the voice file, not read again";
}

TEST_F(SoundManagerVoiceTest, AnotherCharacterOrCostumeNeverPlaysTheCachedVoice)
{
    // Each pack has its own v_001.ogg with a different length: 72, 60 or 90 frames. A stale voice
    // would therefore end on the wrong frame as well as show the wrong bytes.
    expectVoiceEndsAfter(0, "v_001", 72);  // akari, 1.2 s
    expectVoiceEndsAfter(1, "v_001", 60);  // tsubame, 1.0 s
    EXPECT_EQ(readFile(voiceFile), sample("v_tsubame_001.ogg"));
    ASSERT_TRUE(SVCostume::getInstance()->setSelectCostumeID(0, 1));
    expectVoiceEndsAfter(0, "v_001", 90);  // akari in costume 1, 1.5 s
    EXPECT_EQ(readFile(voiceFile), sample("v_shion_001.ogg"));
    ASSERT_TRUE(SVCostume::getInstance()->setSelectCostumeID(0, 0));
    // Back in costume 0, the file still holds the costume 1 voice under the same name, so it has
    // to be rewritten once more.
    expectVoiceEndsAfter(0, "v_001", 72);
}

TEST_F(SoundManagerVoiceTest, TheCharactersVolumeDecidesWhetherAndHowLoud)
{
    // The saved list is 80, 0, -1. Index 2 is switched off by its negative value and index 7 has
    // no entry; both are refused before the player is touched.
    EXPECT_FALSE(sounds->playVoice(2, "v_001", recorder())) << "volume -1";
    EXPECT_FALSE(sounds->playVoice(7, "v_001", recorder())) << "outside the list";
    EXPECT_TRUE(player->events().empty());

    expectVoiceEndsAfter(1, "v_001", 60); // volume 0: silent, still ends
    EXPECT_FLOAT_EQ(soundEvents(Kind::Volume).back().volume, 0.0f);

    finished.clear();
    // Character 2 has no pack, so this voice comes from the app's own files. The given 65 is used
    // in place of the stored -1.
    ASSERT_TRUE(sounds->playVoice(2, "v_shion_001", recorder(), 65)) << "an explicit volume plays";
    EXPECT_FLOAT_EQ(soundEvents(Kind::Volume).back().volume, 0.65f);
}

TEST_F(SoundManagerVoiceTest, AVoiceNotFoundPlaysNothingAndNeverCallsBack)
{
    // A first voice fills the voice file, giving the failed calls below something they could
    // damage.
    ASSERT_TRUE(sounds->playVoice(0, "v_001", recorder()));
    ASSERT_TRUE(sounds->stopVoice());
    player->clearEvents();

    EXPECT_FALSE(sounds->playVoice(0, "v_999", recorder()));
    EXPECT_FALSE(sounds->playVoice(0, "", recorder()));
    // v_002.ogg exists only in character 0's pack, so the search must not stray into other
    // characters' packs.
    EXPECT_FALSE(sounds->playVoice(1, "v_002", recorder())) << "another character's voice";
    // Two seconds is longer than the longest packed voice (1.5 s), so a late callback would show
    // up.
    advanceFrames(120);
    EXPECT_TRUE(player->events().empty());
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(readFile(voiceFile), sample("v_akari_001.ogg")) << "the voice file is untouched";
}

TEST_F(SoundManagerVoiceTest, AVoiceThatCannotBeWrittenIsNotPlayedUnderItsName)
{
    ASSERT_TRUE(sounds->playVoice(0, "v_001", recorder()));
    ASSERT_TRUE(sounds->stopVoice());
    std::filesystem::remove(voiceFile);
    std::filesystem::create_directory(voiceFile); // the next write fails
    player->clearEvents();

    EXPECT_FALSE(sounds->playVoice(0, "v_002", recorder()));
    // The failed write of v_002 must also clear the remembered v_001. Otherwise this call would
    // skip the write and return true although the file is no longer there.
    EXPECT_FALSE(sounds->playVoice(0, "v_001", recorder())) << "the old voice is no longer trusted";
    EXPECT_TRUE(soundEvents(Kind::Play).empty());

    std::filesystem::remove(voiceFile);
    expectVoiceEndsAfter(0, "v_001", 72);
    EXPECT_EQ(readFile(voiceFile), sample("v_akari_001.ogg")) << "read and written again";
}

} // namespace
