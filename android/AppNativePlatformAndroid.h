#pragma once

#include <string>

namespace android_desktop {

// Desktop stand-in of the Android class AppNativePlatformAndroid: the temporary
// directory, the network state, and the browser and settings screen, which are
// only recorded in the device trace (nothing is opened or run).
class AppNativePlatformAndroid {
public:
    static constexpr const char* kClassName = "AppNativePlatformAndroid";

    static bool registerClass();

    // "tmp/" in the writable directory, created when missing; ends with "/".
    static std::string tempDirectoryPath();
    static bool isNetworkConnected();
    static void setNetworkConnected(bool connected);
};

} // namespace android_desktop
