#pragma once

#include <string>
#include <vector>

namespace android_desktop {

// What the desktop Android part did that a person would notice on a phone (the
// browser opening, the settings screen, an alarm ringing). Every entry is also
// logged under the tag "android".
class DeviceTrace {
public:
    struct Entry {
        std::string what;
        std::string detail;
        bool operator==(const Entry&) const = default;
    };

    static void record(const std::string& what, const std::string& detail = "");
    static std::vector<Entry> entries();
    static void clear();
};

} // namespace android_desktop
