/*
 * Keeps a process-wide, mutex-guarded list of entries that record() appends to and also logs,
 * entries() copies out and clear() empties.
 */
#include "android/DeviceTrace.h"

#include "engine/base/Log.h"

#include <mutex>

namespace android_desktop {
namespace {

std::mutex g_mutex;
std::vector<DeviceTrace::Entry> g_entries;

} // namespace

void DeviceTrace::record(const std::string& what, const std::string& detail)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_entries.push_back({what, detail});
    }
    // Logged after the lock is released, so a slow log does not hold up other callers.
    engine::Log::info("android", detail.empty() ? what : what + ": " + detail);
}

std::vector<DeviceTrace::Entry> DeviceTrace::entries()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries;
}

void DeviceTrace::clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.clear();
}

} // namespace android_desktop
