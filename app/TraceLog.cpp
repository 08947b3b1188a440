/*
 * Writes the run's account to the stream it was given and flushes after each line. line and fail
 * first print the device entries not yet shown and then their own text, so the output keeps the
 * order of events. deviceSeen_ counts the entries already printed and carries over between calls.
 */
#include "app/TraceLog.h"

#include "android/DeviceTrace.h"
#include "core/Util.h"
#include "engine/base/Director.h"

#include <cstdio>

namespace desktop_app {

std::string TraceLog::stamp() const
{
    const engine::Director* director = engine::Director::peekInstance();
    // Without a director the stamp shows 0.000 seconds, so lines can be printed before one exists.
    const double seconds = director != nullptr ? director->getTotalTime() : 0.0;
    const Util::Date now(true);
    char text[64];
    std::snprintf(text, sizeof text, "[%8.3fs %04d-%02d-%02d %02d:%02d:%02d]", seconds, now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

void TraceLog::line(const std::string& topic, const std::string& text)
{
    // What the Android part did came first.
    drainDevice();
    print(topic, text);
}

void TraceLog::print(const std::string& topic, const std::string& text)
{
    // One line per thing: a text shown on two lines is joined with " / ".
    std::string flat = text;
    // "7:30\nAM" becomes "7:30 / AM". The replacement holds no line break, so the search can go on
    // from the same position.
    for (std::size_t at = flat.find('\n'); at != std::string::npos; at = flat.find('\n', at)) {
        flat.replace(at, 1, " / ");
    }
    out_ << stamp() << ' ' << topic << ": " << flat << '\n';
    out_.flush();
}

void TraceLog::fail(const std::string& topic, const std::string& text)
{
    ++failures_;
    line(topic, "FAILED: " + text);
}

void TraceLog::note(const std::string& text)
{
    out_ << text << '\n';
    out_.flush();
}

void TraceLog::drainDevice()
{
    const auto entries = android_desktop::DeviceTrace::entries();
    if (entries.size() < deviceSeen_) {
        deviceSeen_ = 0; // the record was cleared
    }
    for (; deviceSeen_ < entries.size(); ++deviceSeen_) {
        const auto& entry = entries[deviceSeen_];
        // Uses print and not line, because line calls this method and would start it again from
        // within.
        print("android", entry.detail.empty() ? entry.what : entry.what + ": " + entry.detail);
    }
}

} // namespace desktop_app
