#pragma once

#include <string>

namespace android_desktop {

// Desktop stand-in of the Android class AppNativeSoundAndroid: five voice
// channels played through the engine's sound player. A voice that plays to its
// end reports the stop notice with the value handed over with it.
class AppNativeSoundAndroid {
public:
    static constexpr const char* kClassName = "AppNativeSoundAndroid";
    static constexpr int kChannelCount = 5;

    static bool registerClass();

    // The file a channel's voice is written to before it plays.
    static std::string channelPath(int channel);
    // Stops every channel and forgets them (tests release them between cases).
    static void shutdown();
};

} // namespace android_desktop
