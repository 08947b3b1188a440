#pragma once

#include <string>

namespace android_desktop {

// Desktop stand-in of the Android class AppNativeFIRAndroid: every analytics
// event is appended as one JSON line to "analytics_log.jsonl" in the writable
// directory, with its parameter string split into named values.
class AppNativeFIRAndroid {
public:
    static constexpr const char* kClassName = "AppNativeFIRAndroid";
    static constexpr const char* kLogFile = "analytics_log.jsonl";

    static bool registerClass();

    static std::string logPath();
    // Appends one line; false when the log cannot be written.
    static bool appendEvent(const std::string& kind, const std::string& name, const std::string& parameters);
};

} // namespace android_desktop
