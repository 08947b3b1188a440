/*
 * Writes each analytics call as one JSON object per line to a log file in the writable directory.
 * The two registered methods differ only in the kind they pass to appendEvent(), which stores the
 * raw parameter string next to its split form, so nothing is lost when an item does not split
 * cleanly.
 */
#include "android/AppNativeFIRAndroid.h"

#include "android/AndroidClass.h"
#include "android/DeviceTrace.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"

#include <picojson.h>

#include <cstdio>
#include <vector>

namespace android_desktop {
namespace {

using Args = std::vector<engine::PlatformValue>;
using engine::PlatformValue;

// "name:value:s@name:value:s" as the analytics service's named parameters; an
// item without a name or type is kept under its position.
picojson::object splitParameters(const std::string& parameters)
{
    // "page:top:s@x" gives page = "top" and item1 = "x". When a name occurs twice, the later value
    // replaces the earlier one.
    picojson::object values;
    if (parameters.empty()) {
        return values;
    }
    std::size_t start = 0;
    int index = 0;
    // The <= lets a string that ends in "@" yield one last empty item. Without a trailing "@",
    // start ends up one past the size and the loop stops.
    while (start <= parameters.size()) {
        std::size_t end = parameters.find('@', start);
        if (end == std::string::npos) {
            end = parameters.size();
        }
        const std::string item = parameters.substr(start, end - start);
        const std::size_t first = item.find(':');
        const std::size_t last = item.rfind(':');
        // Needs a name and two separate colons. Cutting at the first and last colon lets a value
        // contain colons: "t:10:30:s" gives t = "10:30".
        if (first != std::string::npos && last > first && first > 0) {
            values[item.substr(0, first)] = picojson::value(item.substr(first + 1, last - first - 1));
        } else {
            values["item" + std::to_string(index)] = picojson::value(item);
        }
        ++index;
        start = end + 1;
    }
    return values;
}

} // namespace

std::string AppNativeFIRAndroid::logPath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + kLogFile;
}

bool AppNativeFIRAndroid::appendEvent(const std::string& kind, const std::string& name, const std::string& parameters)
{
    picojson::object line;
    // JSON numbers are doubles here, which hold a millisecond time exactly up to 2^53.
    line["time"] = picojson::value(static_cast<double>(engine::DeviceClock::nowMillis()));
    line["kind"] = picojson::value(kind);
    line["name"] = picojson::value(name);
    line["raw"] = picojson::value(parameters);
    line["params"] = picojson::value(splitParameters(parameters));
    // Line breaks inside strings are escaped by the serializer, so the newline added here is the
    // only one and each event stays on its own line.
    const std::string text = picojson::value(line).serialize() + "\n";

    engine::FileUtils::getInstance()->createDirectory(engine::FileUtils::getInstance()->getWritablePath());
    // Append mode keeps earlier events and creates the file when it is missing.
    std::FILE* file = std::fopen(logPath().c_str(), "ab");
    if (file == nullptr) {
        engine::Log::error("AppNativeFIRAndroid", "cannot open " + logPath());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fwrite may only have filled a buffer, so a full disk can first show when fclose flushes it.
    // Both results count.
    const bool closed = std::fclose(file) == 0;
    DeviceTrace::record("analytics " + kind, name + " " + parameters);
    return ok && closed;
}

bool AppNativeFIRAndroid::registerClass()
{
    AndroidClass c(kClassName);
    c.method("sendUserBehave", "(Ljava/lang/String;Ljava/lang/String;)V",
             [](const Args& a) {
                 // The bridge method is void, so a failed write is not reported to the caller.
                 appendEvent("event", a[0].asStringOrEmpty(), a[1].asStringOrEmpty());
                 return PlatformValue();
             })
        .method("sendScreenName", "(Ljava/lang/String;Ljava/lang/String;)V", [](const Args& a) {
            appendEvent("screen", a[0].asStringOrEmpty(), a[1].asStringOrEmpty());
            return PlatformValue();
        });
    return c.ok();
}

} // namespace android_desktop
