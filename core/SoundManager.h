#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The one place that makes sound: music, the preset and named effects, and the
// characters' voices. Sounds may come from packs and may be scrambled while the
// players take file paths, so each sound is written as plain bytes into the
// temporary directory first: music through two alternating slot files, the voice
// through one fixed file, each effect through a file of its own name.
//
// Volumes are whole numbers 0-100 here and 0.0-1.0 at the players. Main thread only.
class SoundManager : public engine::Singleton<SoundManager> {
public:
    // The preset effects; values outside 0-4 play nothing.
    enum SEType : int {
        SE_DECIDE = 0, // "se_01"
        SE_CANCEL = 1, // "se_03", cancel and close
        SE_TAB = 2,    // "se_02", tab switches and lists opening
        SE_POINT = 3,  // "se_04", points and rewards
        SE_EXTRA = 4,  // "se_05"
    };
    using VoiceFinished = std::function<void(int soundId, const std::string& voicePath)>;

    // Deletes the preset and named effect files; the music slots and the voice file stay.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Writes the music into the spare slot, preloads it and stops the music now
    // playing. False for an empty name or one that is not found (the music goes on).
    bool readyBGM(const std::string& name);
    // Switches to the music; `ready` says readyBGM(name) has just been called.
    // False for an empty name, the current name (nothing restarts) or a name not found.
    bool playBGM(const std::string& name, bool loop, bool ready);
    // playBGM of the music that was current before the last playBGM, looping.
    bool playOldBGM();
    // Plays the current slot again from its start at the options' music volume;
    // false before any music was switched to.
    bool resumeBGM(bool loop);
    // Stops the music; names and slot stay, so resumeBGM restarts the same piece.
    bool pauseBGM();
    // Forgets the current and previous names and stops the music.
    bool stopBGM();
    // The music player's volume (not the saved option).
    bool setSoundBGMVolume(int volume);
    [[nodiscard]] int getSoundBGMVolume() const;

    bool playSE(SEType type, int volume);
    // At the options' effect volume.
    bool playSE(SEType type);
    // An effect by name, read and written once, played from its file afterwards.
    // The name must end in a plain file name (no folder part); others are refused.
    bool playSE(const std::string& name, int volume);
    bool playSE(const std::string& name);
    // A bare number would otherwise become a null name.
    bool playSE(int, int) = delete;
    bool playSE(int) = delete;
    // Stops every sound of the sound player, voices included; no finish callback runs.
    bool stopSE();

    // Plays a character's voice once; `finished` gets the sound's id and the voice
    // file's path when the voice has played to its end. The voice file is reused
    // while character, selected costume and name stay the same. False, and no
    // callback ever, for an empty name or a voice that is not found or not written.
    bool playVoice(int charaId, const std::string& name, const VoiceFinished& finished, int volume);
    // At the character's voice volume; a volume below 0 plays nothing (false).
    bool playVoice(int charaId, const std::string& name, const VoiceFinished& finished);
    // The same as stopSE: effects end too.
    bool stopVoice();
    // Volume of one playing sound of the sound player.
    bool setSoundSEVolume(int soundId, int volume);

    // Temporary directory + "bgm" + slot + ".ogg".
    [[nodiscard]] std::string getCachesBGMPath(int slot) const;
    // The directory all temporary sound files go to, ending with "/".
    [[nodiscard]] const std::string& getTempDirectory() const { return _tempDirectory; }

private:
    friend class engine::Singleton<SoundManager>;
    SoundManager();

    // Writes the resource's bytes (released here) to the path; false, logged, when
    // there are none or the write fails.
    static bool writeSoundFile(unsigned char* bytes, long size, const std::string& path, const std::string& name);
    // Plays a file once at the volume; the sound's id, or -1 when it does not play.
    static int playOnce(const std::string& path, int volume);

    std::string _bgmName;
    std::string _oldBgmName;
    std::vector<std::string> _presetFiles;           // by SEType; "" for a preset not found
    std::map<std::string, std::string> _effectFiles; // name without extension -> file
    int _bgmSlot = -1;
    std::string _voiceName;
    std::string _voiceFile;
    int _voiceCharaId = -1;
    int _voiceCostumeId = -1;
    std::string _tempDirectory;
};
