#pragma once

#include <cstdint>

namespace engine {

// The device's wall clock, as the system reads "now". Tests freeze it and move it
// by hand so that dates, logical days and alarms are deterministic.
class DeviceClock {
public:
    // Milliseconds since the Unix epoch.
    static int64_t nowMillis();

    // Freezes the clock at the given time; it moves only through advanceMillis
    // (and through the headless harness, which advances it with the frame clock).
    static void setFixedMillis(int64_t millis);
    static void advanceMillis(int64_t millis);

    // Back to the real system clock.
    static void useSystemClock();
    static bool isFixed();
};

} // namespace engine
