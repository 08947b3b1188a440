#pragma once

#include <functional>
#include <string>
#include <vector>

// What a person would see and hear, told to whoever watches the app run (the
// desktop run prints it; on a phone nothing watches and every call does nothing).
// Main thread only.
class AppTrace {
public:
    // topic ("dialog", "music", "voice", "download", "alarm", "screen") and one line of text.
    using Sink = std::function<void(const std::string& topic, const std::string& text)>;

    // Replaces the watcher; an empty sink stops watching.
    static void setSink(Sink sink);
    static void emit(const std::string& topic, const std::string& text);
    // A message dialog as it opens: its text and its button captions, first first.
    static void dialog(const std::string& text, const std::vector<std::string>& buttons);
};
