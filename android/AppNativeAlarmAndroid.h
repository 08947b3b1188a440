#pragma once

#include "android/AlarmScheduler.h"

#include <string>

namespace android_desktop {

// Desktop stand-in of the Android class AppNativeAlarmAndroid: the alarm store
// and scheduler behind the alarm bridge. The store lives in the writable
// directory ("alarm_store.json") and is opened on first use.
class AppNativeAlarmAndroid {
public:
    static constexpr const char* kClassName = "AppNativeAlarmAndroid";
    static constexpr const char* kStoreFile = "alarm_store.json";

    // Registers the static methods in the platform-call registry.
    static bool registerClass();

    // The scheduler, opened in the writable directory when first asked for.
    static AlarmScheduler& scheduler();
    // Loads the public-holiday table of that name from the app's resources; a
    // name with a path is reduced to its file name.
    static bool loadHolidayTable(const std::string& name);

    // Rings what is due; the frame loop calls it on the main thread.
    static int update();
    // The user opens the app from the notification of the alarm of that kind.
    static bool openFromNotification(int kind);

    // Closes the store (tests release it between cases).
    static void shutdown();
};

} // namespace android_desktop
