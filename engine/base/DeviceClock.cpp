/*
 * Reads the time from the system clock or from a stored value, chosen by an atomic flag.
 */
#include "engine/base/DeviceClock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_millis{0};
} // namespace

int64_t DeviceClock::nowMillis()
{
    if (g_fixed.load()) {
        return g_millis.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::setFixedMillis(int64_t millis)
{
    // The time is stored before the flag, so a reader that sees the flag also sees this time.
    g_millis.store(millis);
    g_fixed.store(true);
}

void DeviceClock::advanceMillis(int64_t millis)
{
    // While the clock is not fixed this has no effect on nowMillis.
    g_millis.fetch_add(millis);
}

void DeviceClock::useSystemClock()
{
    g_fixed.store(false);
}

bool DeviceClock::isFixed()
{
    return g_fixed.load();
}

} // namespace engine
