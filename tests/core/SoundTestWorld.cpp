/*
 * Builds the disposable world the sound tests run in and reads back what the players recorded.
 * SetUp lays out folders under a temporary directory, points the file layer at them, writes the
 * voice packs, registers the platform calls and fills the save data. All of this has to be in
 * place before SoundManagerFixture creates the manager. Tests then remove files, step the clocks
 * and filter the players' event lists through the helpers, and TearDown releases the shared
 * singletons.
 */
#include "tests/core/SoundTestWorld.h"

#include "android/AndroidDesktop.h"
#include "core/SoundManager.h"
#include "data/JsonTableManager.h"
#include "engine/audio/BackgroundMusicPlayer.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "engine/audio/SoundPlayer.h"
#include "save/SaveManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SystemSingletons.h"
#include "tests/support/ZipPackBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace sound_test {

using engine::AudioEvent;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using test_support::ZipPackBuilder;

namespace {

// The akari and tsubame voices are left out on purpose: they exist only inside the packs, so
// hearing one proves that a pack was read.
const char* const kSampleSounds[] = {
    "se_01.ogg", "se_02.ogg", "se_03.ogg", "se_04.ogg", "se_05.ogg", "v_shion_001.ogg",
};

// Returns copies in their recorded order, so a result stays usable after the player's list is
// cleared.
std::vector<AudioEvent> eventsOf(const std::vector<AudioEvent>& events, AudioEvent::Kind kind)
{
    std::vector<AudioEvent> out;
    for (const AudioEvent& event : events) {
        if (event.kind == kind) {
            out.push_back(event);
        }
    }
    return out;
}

} // namespace

void SoundTestWorld::SetUp()
{
    // Each path keeps its trailing slash because file names are appended directly, as in temp +
    // "bgm0.ogg".
    resources = dir.str() + "res/";
    writable = dir.str() + "save/";
    download = writable + "download/";
    temp = dir.str() + "tmp/";
    tempAnswer = temp;
    std::filesystem::create_directories(resources + "sample");
    std::filesystem::create_directories(download);
    std::filesystem::create_directories(temp);
    // The tests work on copies since removeResource deletes files; the bundled set has to survive
    // for the tests that follow.
    for (const char* name : kSampleSounds) {
        std::filesystem::copy_file(test_support::resourceDir() + "sample/" + name, resources + "sample/" + name);
    }
    for (const std::string& name : musicNames()) {
        std::filesystem::copy_file(test_support::resourceDir() + "sample/" + name + ".ogg",
                                   resources + "sample/" + name + ".ogg");
    }

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    const std::string tables = test_support::resourceDir() + "json/";
    // The tables are read straight from the bundled set by full path, while "sample/" is relative
    // and so leads to the copies under the resource root.
    files->setSearchPaths({tables, tables + "scene/", tables + "download/", "sample/"});
    files->setWritablePath(writable);

    // The packs share the entry name v_001.ogg but hold different samples, so the bytes and the
    // length tell which archive was opened.
    ASSERT_TRUE(ZipPackBuilder()
                    .add("v_001.ogg", sample("v_akari_001.ogg"))
                    .add("v_002.ogg", sample("v_akari_002.ogg"))
                    .write(download + "akari_base.zip"));
    ASSERT_TRUE(ZipPackBuilder().add("v_001.ogg", sample("v_shion_001.ogg")).write(download + "akari_c01.zip"));
    ASSERT_TRUE(ZipPackBuilder().add("v_001.ogg", sample("v_tsubame_001.ogg")).write(download + "tsubame_base.zip"));
    ASSERT_TRUE(ZipPackBuilder().addScrambled("se_pack.bin", sample("se_04.ogg")).write(download + "common_res.zip"));

    android_desktop::registerAll();
    // Registered after registerAll so that the general registration cannot replace this answer.
    // The lambda reads tempAnswer at the time of each call, which lets a test change the folder
    // later.
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        "jp/characlock/app/AppNativePlatformAndroid", "getTempDirectoryPath", "()Ljava/lang/String;",
        [this](const std::vector<engine::PlatformValue>&) { return engine::PlatformValue(tempAnswer); }));

    // Called only to create the table manager, once the search paths leading to the json tables
    // are set.
    JsonTableManager::getInstance();
    // Replaces the whole save tree. Volumes are percentages and the position in charas is the
    // character's id. The empty selects leave character 0 on its base pack until a test picks a
    // costume.
    SaveManager::getInstance()->getSaveData() = ValueMap{
        {"now_chara_id", Value(0)},
        {"now_costume_id", Value(0)},
        {"option", Value(ValueMap{{"volumes", Value(ValueMap{{"bgm", Value(20)},
                                                             {"se", Value(30)},
                                                             {"charas", Value(ValueVector{Value(80), Value(0),
                                                                                          Value(-1)})}})}})},
        {"costume", Value(ValueMap{{"unlocks", Value(ValueMap{})},
                                   {"selects", Value(ValueMap{})},
                                   {"notices", Value(ValueMap{})}})},
    };
}

void SoundManagerFixture::SetUp()
{
    SoundTestWorld::SetUp();
    sounds = SoundManager::getInstance();
    player = engine::SoundPlayer::getInstance();
    music = engine::BackgroundMusicPlayer::getInstance();
    // Cleared after the manager exists; tests that expect an empty list would otherwise see the
    // calls made during its creation.
    player->clearEvents();
    music->clearEvents();
}

void SoundTestWorld::TearDown()
{
    // The file layer points into `dir`, which goes away with this object, so the singletons are
    // released before that happens.
    test_support::releaseSystemSingletons();
}

// Names carry no extension, as playBGM takes them, and SetUp adds ".ogg" for the copies. The list
// is built on the first call and the returned reference stays valid afterwards.
const std::vector<std::string>& SoundTestWorld::musicNames()
{
    static const std::vector<std::string> names = {
        "bgm_title", "bgm_home", "bgm_home_noon", "bgm_home_night",
        "bgm_chara", "bgm_setting", "bgm_alarm", "bgm_skinship",
    };
    return names;
}

// Reads the bundled original, not the copy, so the expected bytes are still available after
// removeResource.
std::string SoundTestWorld::sample(const std::string& fileName)
{
    return readFile(test_support::resourceDir() + "sample/" + fileName);
}

std::string SoundTestWorld::readFile(const std::string& path)
{
    return test_support::readWholeFile(path);
}

bool SoundTestWorld::exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

void SoundTestWorld::removeResource(const std::string& fileName) const
{
    // A name that does not exist is no error for remove, so a misspelt one passes without notice.
    std::filesystem::remove(resources + "sample/" + fileName);
}

void SoundTestWorld::removePack(const std::string& archive) const
{
    std::filesystem::remove(download + archive);
}

// Steps single frames instead of one long jump, so that a finish callback lands on a definite
// frame and can be checked to 1/60 s.
void SoundTestWorld::advanceFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine::SoundPlayer::getInstance()->advance(1.0f / 60.0f);
        engine::BackgroundMusicPlayer::getInstance()->advance(1.0f / 60.0f);
    }
}

// Asks the singleton instead of the fixture's `player` pointer, so it also works for tests built
// directly on SoundTestWorld.
std::vector<AudioEvent> SoundTestWorld::soundEvents(AudioEvent::Kind kind)
{
    return eventsOf(engine::SoundPlayer::getInstance()->events(), kind);
}

std::vector<AudioEvent> SoundTestWorld::musicEvents(AudioEvent::Kind kind)
{
    return eventsOf(engine::BackgroundMusicPlayer::getInstance()->events(), kind);
}

} // namespace sound_test
