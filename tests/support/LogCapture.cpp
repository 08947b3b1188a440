/*
 * Replaces the engine's log sink with one that appends each entry to a vector, and puts the
 * earlier sink back on destruction. The sink holds this object's address, so nested captures must
 * end in reverse order of creation.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace test_support {

LogCapture::LogCapture()
{
    previous_ = engine::Log::setSink([this](engine::LogLevel level, const std::string& tag, const std::string& message) {
        entries_.push_back({level, tag, message});
    });
}

LogCapture::~LogCapture()
{
    engine::Log::setSink(previous_);
}

bool LogCapture::contains(const std::string& text) const
{
    return std::any_of(entries_.begin(), entries_.end(),
        [&](const Entry& e) { return (e.tag + ": " + e.message).find(text) != std::string::npos; });
}

std::size_t LogCapture::count(engine::LogLevel level) const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

} // namespace test_support
