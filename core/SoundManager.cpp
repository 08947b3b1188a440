/*
 * Fetches sounds through Util's file lookup, writes them out with writeSoundFile and gives the
 * paths to two players: BackgroundMusicPlayer for music, SoundPlayer for effects and voices. The
 * constructor settles the directory and writes the presets that playSE(SEType) later indexes. For
 * music, _bgmSlot names the slot file in use, and only playBGM moves it on. Named effects are
 * remembered in _effectFiles, while the single voice file is identified by name, character and
 * costume. Because effects and voices share a player, stopping either stops both.
 */
#include "core/SoundManager.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "engine/audio/BackgroundMusicPlayer.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/audio/SoundPlayer.h"
#include "save/SVCostume.h"
#include "save/SVOption.h"

#include <cmath>
#include <cstdlib>

namespace {

const char* const kTag = "SoundManager";

// In SEType order.
const char* const kPresetNames[] = {"se_01", "se_03", "se_02", "se_04", "se_05"};
// The range check in playSE rests on this count, so a new preset needs a name in the table and an
// SEType value at the same position.
constexpr int kPresetCount = static_cast<int>(sizeof(kPresetNames) / sizeof(kPresetNames[0]));

const char* const kVoiceFileName = "byQ6UD2ClO.ogg";
// Used when the Android part names no temporary directory.
const char* const kFallbackTempFolder = "tmp/";

float playerVolume(int volume)
{
    // 75 becomes 0.75; values outside 0-100 are not clamped here.
    return static_cast<float>(volume) / 100.0f;
}

// A file name that stays inside the directory it is appended to.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos;
}

// Takes the platform's directory, or "tmp/" under the writable path when there is none. The string
// is therefore not empty when back() is called, and it gets its closing slash here because file
// paths are built by plain appending. A directory that cannot be created is logged and its path
// returned all the same.
std::string resolveTempDirectory()
{
    std::string dir = AppNativePlatform::getTempDirectoryPath();
    auto* files = engine::FileUtils::getInstance();
    if (dir.empty()) {
        dir = files->getWritablePath() + kFallbackTempFolder;
    }
    if (dir.back() != '/') {
        dir += '/';
    }
    if (!files->createDirectory(dir)) {
        engine::Log::error(kTag, "cannot create the temporary directory " + dir);
    }
    return dir;
}

void removeIfExists(const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) {
        files->removeFile(path);
    }
}

} // namespace

SoundManager::SoundManager()
    : _tempDirectory(resolveTempDirectory())
{
    auto* sounds = engine::SoundPlayer::getInstance();
    for (const char* preset : kPresetNames) {
        const std::string fileName = Util::getSoundFileName(preset);
        const std::string path = _tempDirectory + fileName;
        long size = 0;
        unsigned char* bytes = Util::getSearchFileData(fileName, &size, Util::SEARCH_ALL);
        // A missing preset keeps its place, so the others keep their SEType.
        if (writeSoundFile(bytes, size, path, fileName)) {
            sounds->preload(path);
            _presetFiles.push_back(path);
        } else {
            _presetFiles.emplace_back();
        }
    }
    // The destructor leaves the slot files behind, so copies from an earlier run may still be
    // here.
    for (int slot = 0; slot < 2; ++slot) {
        removeIfExists(getCachesBGMPath(slot));
    }
}

SoundManager::~SoundManager()
{
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& path : _presetFiles) {
        if (!path.empty()) {
            files->removeFile(path);
        }
    }
    for (const auto& entry : _effectFiles) {
        files->removeFile(entry.second);
    }
}

bool SoundManager::writeSoundFile(unsigned char* bytes, long size, const std::string& path, const std::string& name)
{
    if (bytes == nullptr) {
        engine::Log::warning(kTag, "sound not found: " + name);
        return false;
    }
    const bool written = Util::writeBytes(path, bytes, size);
    // Released before the result is looked at, so a failed write frees the bytes too; callers must
    // not use them after the call.
    std::free(bytes);
    if (!written) {
        engine::Log::error(kTag, "cannot write " + path + " for " + name);
    }
    return written;
}

int SoundManager::playOnce(const std::string& path, int volume)
{
    auto* sounds = engine::SoundPlayer::getInstance();
    const int id = sounds->play(path);
    if (id == engine::SoundPlayer::kInvalidId) {
        return -1;
    }
    // The volume belongs to this one playing sound, so it can be set only with the id that play
    // has just returned.
    sounds->setVolume(id, playerVolume(volume));
    return id;
}

std::string SoundManager::getCachesBGMPath(int slot) const
{
    return _tempDirectory + "bgm" + std::to_string(slot) + ".ogg";
}

// ---- Music -------------------------------------------------------------------

bool SoundManager::readyBGM(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    const std::string fileName = Util::getSoundFileName(name);
    long size = 0;
    unsigned char* bytes = Util::getSearchFileData(fileName, &size, Util::SEARCH_ALL);
    // The slot not in use: from -1 the first piece goes to 0, later ones to 1, 0, 1 and so on. The
    // file being played is not overwritten, and _bgmSlot keeps its value until playBGM.
    const std::string path = getCachesBGMPath((_bgmSlot + 1) % 2);
    if (!writeSoundFile(bytes, size, path, fileName)) {
        return false;
    }
    auto* music = engine::BackgroundMusicPlayer::getInstance();
    music->preload(path);
    // Comes last because the failure returns above must leave the present music running.
    music->stop();
    return true;
}

bool SoundManager::playBGM(const std::string& name, bool loop, bool ready)
{
    if (name.empty()) {
        return false;
    }
    _oldBgmName = _bgmName;
    if (name == _bgmName) {
        return false;
    }
    // With `ready` set nothing is written here: the spare slot must already hold this piece from
    // readyBGM(name).
    if (!ready && !readyBGM(name)) {
        return false;
    }
    _bgmSlot = (_bgmSlot + 1) % 2;
    auto* music = engine::BackgroundMusicPlayer::getInstance();
    music->play(getCachesBGMPath(_bgmSlot), loop);
    music->setVolume(playerVolume(SVOption::getInstance()->getBGMVol()));
    _bgmName = name;
    // After the switch this is the slot just left, whose file is no longer needed. For the first
    // piece it is slot 1, which has not been written yet, hence the existence check.
    removeIfExists(getCachesBGMPath((_bgmSlot + 1) % 2));
    return true;
}

bool SoundManager::playOldBGM()
{
    // The copy is needed: playBGM takes its name by reference and overwrites _oldBgmName at once,
    // so the member itself would turn into the current name and be refused.
    const std::string previous = _oldBgmName;
    return playBGM(previous, true, false);
}

bool SoundManager::resumeBGM(bool loop)
{
    if (_bgmSlot < 0) {
        return false;
    }
    auto* music = engine::BackgroundMusicPlayer::getInstance();
    music->play(getCachesBGMPath(_bgmSlot), loop);
    music->setVolume(playerVolume(SVOption::getInstance()->getBGMVol()));
    return true;
}

bool SoundManager::pauseBGM()
{
    engine::BackgroundMusicPlayer::getInstance()->stop();
    return true;
}

bool SoundManager::stopBGM()
{
    // With no current name, playBGM accepts even the same piece again. After pauseBGM, which keeps
    // the name, it would return false.
    _bgmName.clear();
    _oldBgmName.clear();
    engine::BackgroundMusicPlayer::getInstance()->stop();
    return true;
}

bool SoundManager::setSoundBGMVolume(int volume)
{
    engine::BackgroundMusicPlayer::getInstance()->setVolume(playerVolume(volume));
    return true;
}

int SoundManager::getSoundBGMVolume() const
{
    // Rounded: volume / 100 is seldom exact in float, and truncation loses one.
    return static_cast<int>(std::lround(engine::BackgroundMusicPlayer::getInstance()->getVolume() * 100.0f));
}

// ---- Effects -----------------------------------------------------------------

bool SoundManager::playSE(SEType type, int volume)
{
    if (type < 0 || type >= kPresetCount) {
        return false;
    }
    const std::string& path = _presetFiles[static_cast<size_t>(type)];
    return !path.empty() && playOnce(path, volume) >= 0;
}

bool SoundManager::playSE(SEType type)
{
    return playSE(type, SVOption::getInstance()->getSEVol());
}

bool SoundManager::playSE(const std::string& name, int volume)
{
    // The key has no extension, so a name given with and without one shares a single entry and
    // file.
    const std::string key = Util::replaceExt(name, nullptr);
    if (key.empty()) {
        return false;
    }
    auto known = _effectFiles.find(key);
    if (known == _effectFiles.end()) {
        const std::string fileName = Util::getSoundFileName(name);
        // The name is appended to the temporary directory below, so it is checked before anything
        // is read or written.
        if (!isPlainFileName(fileName)) {
            engine::Log::warning(kTag, "effect name is not a plain file name: " + name);
            return false;
        }
        const std::string path = _tempDirectory + fileName;
        long size = 0;
        unsigned char* bytes = Util::getSearchFileData(fileName, &size, Util::SEARCH_ALL);
        if (!writeSoundFile(bytes, size, path, fileName)) {
            return false;
        }
        engine::SoundPlayer::getInstance()->preload(path);
        // Entered only after a successful write: a name that failed is looked up again on the next
        // call, and the destructor deletes only files written here.
        known = _effectFiles.emplace(key, path).first;
    }
    return playOnce(known->second, volume) >= 0;
}

bool SoundManager::playSE(const std::string& name)
{
    return playSE(name, SVOption::getInstance()->getSEVol());
}

bool SoundManager::stopSE()
{
    engine::SoundPlayer::getInstance()->stopAll();
    return true;
}

bool SoundManager::setSoundSEVolume(int soundId, int volume)
{
    engine::SoundPlayer::getInstance()->setVolume(soundId, playerVolume(volume));
    return true;
}

// ---- Voices ------------------------------------------------------------------

bool SoundManager::playVoice(int charaId, const std::string& name, const VoiceFinished& finished, int volume)
{
    const std::string key = Util::replaceExt(name, nullptr);
    if (key.empty()) {
        return false;
    }
    auto* sounds = engine::SoundPlayer::getInstance();
    // Packs differ per character and costume: the same name may be another voice.
    const int costumeId = SVCostume::getInstance()->getSelectCostumeID(charaId);
    // All three must match, or the file holds another voice. At first _voiceName is empty and key
    // is not, so the first call loads.
    if (key != _voiceName || charaId != _voiceCharaId || costumeId != _voiceCostumeId) {
        const std::string fileName = Util::getSoundFileName(charaId, name);
        long size = 0;
        unsigned char* bytes = Util::getSearchFileData(charaId, fileName, &size, Util::SEARCH_ALL);
        // Checked before writeSoundFile, so a voice that is not found leaves the present file and
        // its remembered name usable.
        if (bytes == nullptr) {
            engine::Log::warning(kTag, "voice not found: " + fileName);
            return false;
        }
        const std::string path = _tempDirectory + kVoiceFileName;
        if (!writeSoundFile(bytes, size, path, fileName)) {
            // The old voice's bytes may be gone too: nothing is cached any more.
            _voiceName.clear();
            // The player may still hold the old voice under this path, which no longer matches the
            // file.
            sounds->uncache(path);
            return false;
        }
        // Every voice uses the same path, so the player must drop the old sound before preload
        // reads the new bytes.
        sounds->uncache(path);
        sounds->preload(path);
        _voiceName = key;
        _voiceCharaId = charaId;
        _voiceCostumeId = costumeId;
        _voiceFile = path;
    }
    const int id = playOnce(_voiceFile, volume);
    if (id < 0) {
        return false;
    }
    // Attached after the start because it needs the sound's id; a sound that did not start has
    // returned above without a callback.
    sounds->setFinishCallback(id, finished);
    return true;
}

bool SoundManager::playVoice(int charaId, const std::string& name, const VoiceFinished& finished)
{
    const int volume = SVOption::getInstance()->getCharaVol(charaId);
    if (volume < 0) {
        return false;
    }
    return playVoice(charaId, name, finished, volume);
}

bool SoundManager::stopVoice()
{
    engine::SoundPlayer::getInstance()->stopAll();
    return true;
}
