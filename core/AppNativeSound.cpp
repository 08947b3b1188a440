/*
 * Forwards voice playback to static methods of a Java class and brings the stop event back.
 * Outgoing calls check the channel first, then go through AppNativePlatform with a JNI signature.
 * A stop comes in through the exported C function, which hands it to the instance, and that calls
 * the listener registered for the channel. The listener table holds plain pointers it does not
 * own; a listener's destructor takes its own entries out, so none is called after its death.
 */
#include "core/AppNativeSound.h"

#include "core/AppNativePlatform.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const std::string& soundClass()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string path = AppNativePlatform::androidClassPath("AppNativeSoundAndroid");
    return path;
}

} // namespace

VoiceCallback::~VoiceCallback()
{
    // The sound object may already be gone, or never made, when a listener dies; then there is
    // nothing to unregister.
    if (AppNativeSound* sound = AppNativeSound::peekInstance()) {
        sound->clearVoiceCallBack(this);
    }
}

bool AppNativeSound::validChannel(int channel)
{
    // This also guards the casts to an unsigned index below: 0 to 4 pass, -1 and 5 do not.
    return channel >= 0 && channel < kChannelCount;
}

bool AppNativeSound::playVoice(const void* data, int size, int extra, int channel)
{
    // A negative size must stop here, because the cast below would turn -1 into a huge length.
    // Null with size 0 passes as an empty block.
    if (!validChannel(channel) || size < 0 || (data == nullptr && size > 0)) {
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0) {
        std::memcpy(bytes.data(), data, bytes.size());
    }
    // The Java side takes channel, bytes, extra, which is not the order of this method's
    // parameters.
    return AppNativePlatform::callStaticVoid(soundClass(), "playVoice", "(I[BI)V", channel, std::move(bytes), extra);
}

bool AppNativeSound::isPlayVoice(int channel)
{
    if (!validChannel(channel)) {
        return false;
    }
    return AppNativePlatform::callStatic(false, soundClass(), "isPlayVoice", "(I)Z", channel);
}

bool AppNativeSound::stopVoice(int channel)
{
    return validChannel(channel) && AppNativePlatform::callStaticVoid(soundClass(), "stopVoice", "(I)V", channel);
}

bool AppNativeSound::releaseVoice(int channel)
{
    return validChannel(channel) && AppNativePlatform::callStaticVoid(soundClass(), "releaseVoice", "(I)V", channel);
}

bool AppNativeSound::setVoiceCallBack(VoiceCallback* callback, int channel)
{
    if (!validChannel(channel)) {
        return false;
    }
    // One listener per channel: a new one replaces the old without telling it, and null
    // unregisters.
    _callbacks[static_cast<std::size_t>(channel)] = callback;
    return true;
}

void AppNativeSound::clearVoiceCallBack(VoiceCallback* callback)
{
    // Runs through the whole table, since one listener may be registered on several channels.
    for (auto& registered : _callbacks) {
        if (registered == callback) {
            registered = nullptr;
        }
    }
}

void AppNativeSound::onVoiceStop(int channel, int value)
{
    if (!validChannel(channel)) {
        return;
    }
    // The listener gets the value but not the channel, so one registered on several channels
    // cannot tell them apart here.
    if (VoiceCallback* callback = _callbacks[static_cast<std::size_t>(channel)]) {
        callback->onVoiceStop(value);
    }
}

extern "C" void Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(int channel, int value)
{
    if (AppNativeSound* sound = AppNativeSound::peekInstance()) {
        sound->onVoiceStop(channel, value);
    }
}
