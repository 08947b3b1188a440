#pragma once

namespace android_desktop {

// Registers every desktop stand-in of the Android classes in the platform-call
// registry, as the phone's class loader would make them reachable.
void registerAll();

} // namespace android_desktop
