#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace desktop_app {

// The desktop run's account of what a person would see and hear, one line per
// thing, stamped with the virtual seconds of the frame loop and the device's
// local time. Failed steps are counted for the exit code.
class TraceLog {
public:
    explicit TraceLog(std::ostream& out) : out_(out) {}

    // Prints what the Android part did since the last line first.
    void line(const std::string& topic, const std::string& text);
    // A failed step: printed and counted.
    void fail(const std::string& topic, const std::string& text);
    // A plain line without stamp (headings).
    void note(const std::string& text);

    [[nodiscard]] int failures() const { return failures_; }

    // Prints what the desktop Android part did since the last call.
    void drainDevice();

private:
    std::string stamp() const;
    void print(const std::string& topic, const std::string& text);

    std::ostream& out_;
    std::size_t deviceSeen_ = 0;
    int failures_ = 0;
};

} // namespace desktop_app
