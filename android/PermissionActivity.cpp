/*
 * Keeps the notification permission as one process-wide atomic flag, and does further work only
 * when a call really changes it.
 */
#include "android/PermissionActivity.h"

#include "android/DeviceTrace.h"
#include "core/AppNativePlatform.h"

#include <atomic>

namespace android_desktop {
namespace {

std::atomic<bool> g_granted{true};

} // namespace

bool PermissionActivity::isNotificationGranted()
{
    return g_granted.load();
}

void PermissionActivity::setNotificationGranted(bool granted)
{
    // The exchange returns the old value in the same step, so granting twice makes the native call
    // once.
    const bool before = g_granted.exchange(granted);
    if (granted && !before) {
        DeviceTrace::record("notification permission granted");
        Java_jp_characlock_app_PermissionActivity_onPermissionGranted();
    } else if (!granted && before) {
        DeviceTrace::record("notification permission refused");
    }
}

} // namespace android_desktop
