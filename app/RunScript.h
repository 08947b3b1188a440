#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop_app {

// The inputs a desktop run plays after the launch, one per line:
//   wait SECONDS          let the frame loop run (virtual time)
//   time YYYY-MM-DDTHH:MM[:SS]   set the device clock (local time)
//   alarm KIND HH:MM      register alarm KIND (0 wake-up, 1 going out, 2 bedtime), every day
//   background | foreground   the app is paused / resumed
//   snapshot FILE.png     write the whole screen as it is now to a PNG file
//   tap X Y               a finger taps the screen at design point X, Y (origin top-left,
//                         y down, as in the layouts and the snapshots)
//   tap-button TEXT       taps the button captioned TEXT on the top screen or dialog
//   drag X1 Y1 X2 Y2      a finger moves from one design point to the other and lifts
//   back                  the back key
//   expect-screen NAME    the run fails unless the screen NAME is showing
//   expect-text TEXT      the run fails unless a text containing TEXT is shown
// Blank lines and lines starting with "#" are skipped.
class RunScript {
public:
    struct Step {
        enum class Kind {
            Wait, Time, Alarm, Background, Foreground, Snapshot, Tap, TapButton, Drag, Back, ExpectScreen, ExpectText
        };
        Kind kind = Kind::Wait;
        int line = 0;
        std::string text; // the line as written, trimmed
        double seconds = 0.0;
        int64_t millis = 0;
        int alarmKind = 0;
        int hour = 0;
        int minute = 0;
        std::string path; // snapshot: the PNG file, as written
        float x = 0.0f;   // tap: design points from the top-left corner
        float y = 0.0f;
        float toX = 0.0f; // drag: where the finger lifts
        float toY = 0.0f;
        std::string words; // tap-button, expect-screen, expect-text: the rest of the line
    };

    // The longest wait one line may ask for.
    static constexpr double kMaxWaitSeconds = 24.0 * 60.0 * 60.0;
    // Taps beyond this are off any screen.
    static constexpr double kMaxDesignPoint = 4096.0;

    // Replaces the steps; false, steps unchanged, with the first bad line in *error.
    bool parse(const std::string& text, std::string* error);
    bool load(const std::string& path, std::string* error);

    [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }

    // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" in local time to epoch milliseconds;
    // false for text that is not such a date or names a day that does not exist.
    static bool parseLocalTime(const std::string& text, int64_t* millis);

private:
    static bool parseLine(const std::string& line, Step* step, std::string* why);
    // Commands whose argument is the rest of the line, spaces included.
    static bool parseWordsLine(const std::string& command, const std::string& rest, Step* step, std::string* why);

    std::vector<Step> steps_;
};

} // namespace desktop_app
