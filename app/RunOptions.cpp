/*
 * Turns the command line into the settings of one run and picks the folder it may write to. parse
 * goes through the arguments once and stops at the first bad one, so options before it are already
 * stored when it returns false. giveFirstStartItsOwnFolder has to come after parse, because it
 * decides by the script path and writable folder that parse filled in. Both report failure through
 * *error without a null check, so the caller must pass a string.
 */
#include "app/RunOptions.h"

#include "app/RunScript.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace desktop_app {
namespace {

// "WxH" in whole pixels, each side 1 to 16384.
bool parseFrame(const std::string& text, engine::Size* frame)
{
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int sides[2] = {0, 0};
    // Views into text, so nothing is copied. An "x" at the very end gives an empty second part,
    // which the loop refuses.
    const std::string_view parts[2] = {std::string_view(text).substr(0, x), std::string_view(text).substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        auto [ptr, ec] = std::from_chars(parts[i].data(), end, sides[i]);
        // from_chars stops at the first character that is no digit, so "1080x1920x2" fails here:
        // its second part "1920x2" leaves ptr short of end. A number too large for int sets ec.
        // *frame is written only once both sides have passed.
        if (parts[i].empty() || ec != std::errc() || ptr != end || sides[i] < 1 || sides[i] > 16384) {
            return false;
        }
    }
    *frame = engine::Size(static_cast<float>(sides[0]), static_cast<float>(sides[1]));
    return true;
}

} // namespace

RunOptions::RunOptions() : resources(CHARACLOCK_RESOURCE_DIR), content(CHARACLOCK_SERVER_DIR)
{
}

bool RunOptions::parse(int argc, const char* const* argv, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            // Parsing goes on after this, so a bad argument later in the line still makes the call
            // fail.
            help = true;
            continue;
        }
        // Unknown names are refused before a value is looked for, so the last else below can only
        // mean --now.
        if (arg != "--writable" && arg != "--frame" && arg != "--script" && arg != "--now"
            && arg != "--resources") {
            *error = "unknown argument \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            *error = arg + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--script --frame" makes
        // "--frame" the script path. When an option is repeated, the last value wins.
        const std::string value = argv[++i];
        if (arg == "--writable" || arg == "--resources") {
            if (value.empty()) {
                *error = arg + " needs a directory";
                return false;
            }
            (arg == "--writable" ? writable : resources) = value;
        } else if (arg == "--frame") {
            if (!parseFrame(value, &frame)) {
                *error = "--frame takes WIDTHxHEIGHT in pixels, for example 1080x1920";
                return false;
            }
        } else if (arg == "--script") {
            scriptPath = value;
        } else {
            int64_t millis = 0;
            if (!RunScript::parseLocalTime(value, &millis)) {
                *error = "--now takes a local time YYYY-MM-DDTHH:MM[:SS]";
                return false;
            }
            // Set only after a successful parse, so an empty startMillis means that no start time
            // was given.
            startMillis = millis;
        }
    }
    return true;
}

bool RunOptions::giveFirstStartItsOwnFolder(const std::string& parent, std::string* error)
{
    // A script or a folder named by the user leaves writable as it is.
    if (!scriptPath.empty() || !writable.empty()) {
        return true;
    }
    std::string pattern = parent;
    if (!pattern.empty() && pattern.back() != '/') {
        pattern += '/';
    }
    pattern += "characlock-first-start-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        *error = "cannot make a fresh writable folder in " + parent;
        return false;
    }
    writable = name.data();
    return true;
}

std::string RunOptions::usage()
{
    return "usage: characlock [--writable DIR] [--frame WxH] [--script FILE] [--now YYYY-MM-DDTHH:MM[:SS]]\n"
           "                  [--resources DIR]\n"
           "Boots the system headless on the sample resources at 60 frames per virtual second and\n"
           "prints what a person would see and hear. Without --script it plays a new user's first\n"
           "start, in a fresh folder under the temporary directory unless --writable is given.\n"
           "The script holds one input per line:\n"
           "  wait SECONDS | time YYYY-MM-DDTHH:MM[:SS] | alarm KIND HH:MM | background | foreground\n"
           "Exit code: 0 done, 1 a step failed, 2 bad arguments or script.\n";
}

} // namespace desktop_app
