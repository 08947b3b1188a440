#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// One logger for the engine and the system. Messages go to stderr unless a sink is
// installed (tests install one to capture what was logged).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

    static void write(LogLevel level, const std::string& tag, const std::string& message);
    static void debug(const std::string& tag, const std::string& message) { write(LogLevel::Debug, tag, message); }
    static void info(const std::string& tag, const std::string& message) { write(LogLevel::Info, tag, message); }
    static void warning(const std::string& tag, const std::string& message) { write(LogLevel::Warning, tag, message); }
    static void error(const std::string& tag, const std::string& message) { write(LogLevel::Error, tag, message); }

    // Replaces the sink; an empty function restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);
    // Messages below this level are dropped (default: Info, or Debug when CHARACLOCK_LOG_DEBUG is set).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();
};

} // namespace engine
