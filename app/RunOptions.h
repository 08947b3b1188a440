#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace desktop_app {

// What the desktop run is told on its command line.
class RunOptions {
public:
    // The app's own resources; relative search paths are taken from here.
    std::string resources;
    // What the loopback content server serves (the build makes it from
    // resources/server/).
    std::string content;
    // Where the app stores its files; "" means the engine's default (the user's
    // data directory).
    std::string writable;
    // The screen in pixels.
    engine::Size frame{1080.0f, 1920.0f};
    // Inputs played after the launch; "" for none.
    std::string scriptPath;
    // The device clock at start (epoch milliseconds); the system clock's now without it.
    std::optional<int64_t> startMillis;
    bool help = false;

    RunOptions();

    // False with the reason in *error for an unknown or malformed argument.
    bool parse(int argc, const char* const* argv, std::string* error);
    // The run without a script plays a new user's first start. Without a folder of
    // its own it gets a fresh one under `parent`, so that a second run does not meet
    // the first one's save file. False with the reason in *error when none can be made.
    bool giveFirstStartItsOwnFolder(const std::string& parent, std::string* error);
    static std::string usage();
};

} // namespace desktop_app
