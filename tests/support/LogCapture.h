#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace test_support {

// Captures everything logged while it lives (all levels), then restores the sink
// that was there before.
class LogCapture {
public:
    struct Entry {
        engine::LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Whether some message (or "tag: message") contains the text.
    bool contains(const std::string& text) const;
    std::size_t count(engine::LogLevel level) const;
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    engine::Log::Sink previous_;
};

} // namespace test_support
