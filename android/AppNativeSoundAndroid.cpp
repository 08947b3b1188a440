/*
 * Plays voices handed over as bytes by writing each to its channel's file and giving the path to
 * the sound player. g_soundIds links a channel to the sound playing on it; play() sets the id, and
 * stop() or the finish callback clears it. The file name is reused, so the old sound has to be
 * uncached before the file is rewritten.
 */
#include "android/AppNativeSoundAndroid.h"

#include "android/AndroidClass.h"
#include "android/AppNativePlatformAndroid.h"
#include "core/AppNativeSound.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/audio/SoundPlayer.h"

#include <array>
#include <vector>

namespace android_desktop {
namespace {

constexpr const char* kTag = "AppNativeSoundAndroid";

using Args = std::vector<engine::PlatformValue>;
using engine::PlatformValue;
using engine::SoundPlayer;

// The sound playing on each channel.
std::array<int, AppNativeSoundAndroid::kChannelCount> g_soundIds = [] {
    // Filled with the invalid id, because the zeros of a plain array could be taken for a real
    // sound.
    std::array<int, AppNativeSoundAndroid::kChannelCount> ids{};
    ids.fill(SoundPlayer::kInvalidId);
    return ids;
}();

bool validChannel(int channel)
{
    // Must hold before a channel is used as an index into g_soundIds.
    return channel >= 0 && channel < AppNativeSoundAndroid::kChannelCount;
}

// Uncaching stops the channel's sound without a finish callback, and makes the
// next play decode the rewritten file.
void stop(int channel)
{
    if (validChannel(channel)) {
        SoundPlayer::getInstance()->uncache(AppNativeSoundAndroid::channelPath(channel));
        g_soundIds[static_cast<std::size_t>(channel)] = SoundPlayer::kInvalidId;
    }
}

void play(int channel, const std::vector<uint8_t>& bytes, int value)
{
    if (!validChannel(channel)) {
        engine::Log::warning(kTag, "playVoice on channel " + std::to_string(channel));
        return;
    }
    // Has to come before the write. If the write or the start fails further down, the channel is
    // left silent with an invalid id.
    stop(channel);
    const std::string path = AppNativeSoundAndroid::channelPath(channel);
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes.data(), bytes.size(), path)) {
        engine::Log::error(kTag, "cannot write " + path);
        return;
    }
    SoundPlayer* player = SoundPlayer::getInstance();
    const int id = player->play(path);
    if (id == SoundPlayer::kInvalidId) {
        engine::Log::warning(kTag, "voice on channel " + std::to_string(channel) + " does not play");
        return;
    }
    g_soundIds[static_cast<std::size_t>(channel)] = id;
    // The callback carries the id it was set for. If another voice has taken the channel by then,
    // the ids differ and the newer entry is left alone. The notice goes out in both cases, with
    // the value that came with the finished voice.
    player->setFinishCallback(id, [channel, id, value](int, const std::string&) {
        if (g_soundIds[static_cast<std::size_t>(channel)] == id) {
            g_soundIds[static_cast<std::size_t>(channel)] = SoundPlayer::kInvalidId;
        }
        Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(channel, value);
    });
}

bool isPlaying(int channel)
{
    if (!validChannel(channel)) {
        return false;
    }
    const int id = g_soundIds[static_cast<std::size_t>(channel)];
    // The stored id alone is not enough; the player has the last word on whether the sound still
    // runs.
    return id != SoundPlayer::kInvalidId && SoundPlayer::getInstance()->isPlaying(id);
}

} // namespace

std::string AppNativeSoundAndroid::channelPath(int channel)
{
    // Channel 2 gives "voice_channel2.ogg" in the temporary directory. The number is not checked
    // here.
    return AppNativePlatformAndroid::tempDirectoryPath() + "voice_channel" + std::to_string(channel) + ".ogg";
}

void AppNativeSoundAndroid::shutdown()
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Stops the sounds only; the channel files stay on disk.
        stop(channel);
    }
}

bool AppNativeSoundAndroid::registerClass()
{
    AndroidClass c(kClassName);
    c.method("playVoice", "(I[BI)V",
             [](const Args& a) {
                 play(a[0].asInt(), a[1].asBytes(), a[2].asInt());
                 return PlatformValue();
             })
        .method("isPlayVoice", "(I)Z", [](const Args& a) { return PlatformValue(isPlaying(a[0].asInt())); })
        .method("stopVoice", "(I)V",
                [](const Args& a) {
                    stop(a[0].asInt());
                    return PlatformValue();
                })
        .method("releaseVoice", "(I)V", [](const Args& a) {
            // stop() ignores a bad channel by itself, but channelPath() builds a name for any
            // number, so the check also guards the removal of the file.
            if (validChannel(a[0].asInt())) {
                stop(a[0].asInt());
                engine::FileUtils::getInstance()->removeFile(channelPath(a[0].asInt()));
            }
            return PlatformValue();
        });
    return c.ok();
}

} // namespace android_desktop
