#pragma once

#include "engine/audio/AudioEvent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SoundManager;
namespace engine {
class BackgroundMusicPlayer;
class SoundPlayer;
} // namespace engine

namespace sound_test {

// The sound manager's world: the sample set's tables, a resource folder with
// copies of the sample sounds, downloaded packs with voices, a save tree with the
// options, and an Android part that names `temp` as its temporary directory.
//
// Packs (real zip archives in the download folder):
//   akari_base.zip     "v_001.ogg" 1.2 s, "v_002.ogg" 0.8 s   (character 0)
//   akari_c01.zip      "v_001.ogg" 1.5 s                      (its costume 1)
//   tsubame_base.zip   "v_001.ogg" 1.0 s                      (character 1)
//   common_res.zip     "se_pack.bin": se_04 scrambled, 0.4 s
// The app's own files hold the presets, the screens' music and "v_shion_001".
// Options: music 20, effects 30, voices 80 / 0 / -1 for characters 0 / 1 / 2.
class SoundTestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The music names the screens play, all in the sample set.
    static const std::vector<std::string>& musicNames();
    // The bytes of a file of the bundled sample set ("resources/sample/").
    static std::string sample(const std::string& fileName);
    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);
    // Removes a sound from the app's resource folder (before the manager reads it).
    void removeResource(const std::string& fileName) const;
    // Removes a downloaded pack.
    void removePack(const std::string& archive) const;

    // Moves both players' clocks on by frames of 1/60 s.
    static void advanceFrames(int frames);
    // The sound player's calls of one kind, oldest first.
    static std::vector<engine::AudioEvent> soundEvents(engine::AudioEvent::Kind kind);
    static std::vector<engine::AudioEvent> musicEvents(engine::AudioEvent::Kind kind);

    test_support::TempDir dir;
    std::string resources; // the app's resource root
    std::string writable;
    std::string download;
    std::string temp;          // ends with "/"
    std::string tempAnswer;    // what the Android part answers; `temp` unless a test changes it
};

// The same world with the manager created and the players' record of its
// creation cleared.
class SoundManagerFixture : public SoundTestWorld {
protected:
    void SetUp() override;

    SoundManager* sounds = nullptr;
    engine::SoundPlayer* player = nullptr;
    engine::BackgroundMusicPlayer* music = nullptr;
};

} // namespace sound_test
