#pragma once

namespace android_desktop {

// Desktop stand-in of the Android class PermissionActivity: the notification
// permission. Granted by default; a setting takes it away, and granting it again
// tells the system through its native method.
class PermissionActivity {
public:
    static bool isNotificationGranted();
    // Granting after a refusal calls the native permission-granted entry point
    // (on the calling thread, which must be the engine's main thread).
    static void setNotificationGranted(bool granted);
};

} // namespace android_desktop
