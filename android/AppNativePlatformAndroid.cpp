/*
 * Answers the app's questions about its surroundings: a temporary directory that exists on return,
 * and a network flag that the program sets itself. The downloader reads the same flag before it
 * sends a request, and the sound channels keep their files in the same directory.
 */
#include "android/AppNativePlatformAndroid.h"

#include "android/AndroidClass.h"
#include "android/DeviceTrace.h"
#include "engine/files/FileUtils.h"

#include <atomic>
#include <vector>

namespace android_desktop {
namespace {

using Args = std::vector<engine::PlatformValue>;
using engine::PlatformValue;

// Atomic, so one thread can switch it while another reads it. The network counts as connected at
// the start.
std::atomic<bool> g_network{true};

} // namespace

std::string AppNativePlatformAndroid::tempDirectoryPath()
{
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + "tmp/";
    // Done on every call, so a directory deleted in the meantime is made again before its path is
    // used.
    files->createDirectory(path);
    return path;
}

bool AppNativePlatformAndroid::isNetworkConnected()
{
    return g_network.load();
}

void AppNativePlatformAndroid::setNetworkConnected(bool connected)
{
    g_network.store(connected);
}

bool AppNativePlatformAndroid::registerClass()
{
    AndroidClass c(kClassName);
    c.method("getTempDirectoryPath", "()Ljava/lang/String;",
             [](const Args&) { return PlatformValue(tempDirectoryPath()); })
        .method("openBrowser", "(Ljava/lang/String;Z)V",
                [](const Args& a) {
                    // Only the address and the flag's value are recorded, and the caller gets no
                    // result.
                    DeviceTrace::record("browser", a[0].asStringOrEmpty() + (a[1].asBool() ? " flag true" : " flag false"));
                    return PlatformValue();
                })
        .method("isNetworkConnected", "()Z", [](const Args&) { return PlatformValue(isNetworkConnected()); })
        .method("openSettings", "()V", [](const Args&) {
            DeviceTrace::record("settings screen");
            return PlatformValue();
        });
    return c.ok();
}

} // namespace android_desktop
