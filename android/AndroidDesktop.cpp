#include "android/AndroidDesktop.h"

#include "android/AppNativeAlarmAndroid.h"
#include "android/AppNativeDownloadAndroid.h"
#include "android/AppNativeFIRAndroid.h"
#include "android/AppNativePlatformAndroid.h"
#include "android/AppNativeSoundAndroid.h"

#include <vector>

namespace android_desktop {

bool registerAll()
{
    // One registration function per stand-in class, each in the class's own source file.
    // PermissionActivity has no static methods; it only calls its native method.
    const std::vector<bool (*)()> classes = {
        AppNativeAlarmAndroid::registerClass,
        AppNativeDownloadAndroid::registerClass,
        AppNativeFIRAndroid::registerClass,
        AppNativePlatformAndroid::registerClass,
        AppNativeSoundAndroid::registerClass,
    };
    bool ok = true;
    for (bool (*registerClass)() : classes) {
        ok = registerClass() && ok;
    }
    return ok;
}

} // namespace android_desktop
