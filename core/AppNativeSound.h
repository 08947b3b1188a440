#pragma once

#include "engine/base/Singleton.h"

#include <array>
#include <cstddef>

// Told when the Android part's voice player stops a channel.
class VoiceCallback {
public:
    virtual void onVoiceStop(int value) = 0;
    // Clears every channel registration that still points here.
    virtual ~VoiceCallback();
};

// The Android part's voice player with five channels.
class AppNativeSound : public engine::Singleton<AppNativeSound> {
public:
    static constexpr int kChannelCount = 5;

    // Hands `size` bytes at `data` to the channel; false for a channel outside
    // 0-4, a negative size, null data with a size, or a failed call.
    bool playVoice(const void* data, int size, int extra, int channel);
    bool isPlayVoice(int channel);
    bool stopVoice(int channel);
    bool releaseVoice(int channel);

    bool setVoiceCallBack(VoiceCallback* callback, int channel);
    // Clears the channels whose listener is `callback`.
    void clearVoiceCallBack(VoiceCallback* callback);
    void onVoiceStop(int channel, int value);

private:
    friend class engine::Singleton<AppNativeSound>;
    AppNativeSound() = default;
    static bool validChannel(int channel);

    std::array<VoiceCallback*, kChannelCount> _callbacks{};
};

// Native method of AppNativeSoundAndroid: a channel stopped.
extern "C" void Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(int channel, int value);
