#include "android/AndroidDesktop.h"

#include "android/AppNativeDownloadAndroid.h"

#include <vector>

namespace android_desktop {

bool registerAll()
{
    // One registration function per stand-in class, each in the class's own source file.
    const std::vector<bool (*)()> classes = {
        registerAppNativeDownloadAndroid,
    };
    bool ok = true;
    for (bool (*registerClass)() : classes) {
        ok = registerClass() && ok;
    }
    return ok;
}

} // namespace android_desktop
