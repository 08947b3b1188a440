/*
 * Sends each message either to an installed sink or, filtered by level, to stderr. Sink and level
 * are function statics made on first use, so logging also works during static initialization, and
 * one mutex guards both.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

// The environment is read once, on the first call; a level set later replaces it.
LogLevel& currentMinimum()
{
    static LogLevel level = std::getenv("CHARACLOCK_LOG_DEBUG") ? LogLevel::Debug : LogLevel::Info;
    return level;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, const std::string& tag, const std::string& message)
{
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // Copied so that the call happens outside the lock: a sink may then log or replace itself
        // without deadlocking on this non-recursive mutex.
        sink = currentSink();
        // A capturing sink sees everything; the level only filters stderr.
        if (!sink && level < currentMinimum()) {
            return;
        }
    }
    if (sink) {
        sink(level, tag, message);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(logMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void Log::setMinimumLevel(LogLevel level)
{
    std::lock_guard<std::mutex> lock(logMutex());
    currentMinimum() = level;
}

LogLevel Log::minimumLevel()
{
    std::lock_guard<std::mutex> lock(logMutex());
    return currentMinimum();
}

} // namespace engine
