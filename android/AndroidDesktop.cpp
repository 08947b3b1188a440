#include "android/AndroidDesktop.h"

namespace android_desktop {

void registerAll()
{
}

} // namespace android_desktop
