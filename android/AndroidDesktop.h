#pragma once

namespace android_desktop {

// Registers every desktop stand-in of the Android classes in the platform-call
// registry, as the phone's class loader would make them reachable. Safe to call
// again (registrations are replaced). False when a class refused a method.
//
// The other direction, the Android part calling the system, goes through the
// system's native entry points: plain functions of the system, declared in its
// headers and named after the Android class and method they belong to. The
// stand-ins call them on the engine's main thread only.
bool registerAll();

} // namespace android_desktop
