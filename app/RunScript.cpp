/*
 * Turns the text of a script into a list of checked steps; nothing is carried out here. load reads
 * a file and hands its text to parse, which cuts it into lines and gives each one that is not
 * skipped to parseLine. That method chooses by the first word and passes commands whose argument
 * may hold spaces on to parseWordsLine. The reason for a refusal travels back through why, and
 * parse puts the line number and text in front of it. The new steps replace steps_ only after the
 * whole text has passed.
 */
#include "app/RunScript.h"

#include "core/Util.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop_app {
namespace {

// The whole text must be used up, so "12a" and "" both fail. A leading minus is accepted, which is
// why callers check the range themselves.
bool wholeNumber(const std::string& text, int* out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Digits at the given positions, as one number.
bool digitsAt(const std::string& text, std::size_t from, std::size_t count, int* out)
{
    // The caller must have checked that the text reaches from + count. Testing each character
    // first keeps out a sign such as in "-5", which wholeNumber alone would take.
    for (std::size_t i = from; i < from + count; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return wholeNumber(text.substr(from, count), out);
}

bool designPoint(const std::string& text, float* out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Writing the test as !(value >= 0.0) also refuses "nan", which strtod reads as a number and
    // which fails every comparison. "inf" is caught by the upper limit, and the limit itself is
    // allowed.
    if (end == text.c_str() || *end != '\0' || !(value >= 0.0) || value > RunScript::kMaxDesignPoint) {
        return false;
    }
    *out = static_cast<float>(value);
    return true;
}

bool parseClock(const std::string& text, int* hour, int* minute)
{
    // The length is tested first, so the fixed positions after it exist. "07:30" gives 7 and 30,
    // while "7:30" is refused for its four characters.
    return text.size() == 5 && text[2] == ':' && digitsAt(text, 0, 2, hour) && digitsAt(text, 3, 2, minute)
        && *hour <= 23 && *minute <= 59;
}

} // namespace

bool RunScript::parseLocalTime(const std::string& text, int64_t* millis)
{
    // "2024-05-01T07:30" has 16 characters and "2024-05-01T07:30:15" has 19. Any other length ends
    // the test before a position is read.
    if ((text.size() != 16 && text.size() != 19) || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || (text.size() == 19 && text[16] != ':')) {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digitsAt(text, 0, 4, &year) || !digitsAt(text, 5, 2, &month) || !digitsAt(text, 8, 2, &day)
        || !digitsAt(text, 11, 2, &hour) || !digitsAt(text, 14, 2, &minute)
        || (text.size() == 19 && !digitsAt(text, 17, 2, &second))) {
        return false;
    }
    // The day is checked only roughly here; 30 February gets through and is left to the comparison
    // below.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    const double seconds = Util::convDateToTime(year, month, day, hour, minute, second);
    // A day the month does not have comes back as another date.
    Util::Date check;
    check.setDate(seconds);
    // Only the date is compared. For 2023-02-30 no real date can match all three numbers, so the
    // text is refused.
    if (check.year != year || check.month != month || check.day != day) {
        return false;
    }
    *millis = static_cast<int64_t>(seconds) * 1000;
    return true;
}

bool RunScript::parseWordsLine(const std::string& command, const std::string& rest, Step* step, std::string* why)
{
    using Kind = Step::Kind;
    // Anything but the first two names counts as expect-text, so the caller must pass only the
    // three commands handled here.
    const Kind kind = command == "tap-button" ? Kind::TapButton
        : command == "expect-screen"          ? Kind::ExpectScreen
                                              : Kind::ExpectText;
    if (rest.empty()) {
        *why = "expected \"" + command + (kind == Kind::ExpectScreen ? " NAME\"" : " TEXT\"");
        return false;
    }
    step->kind = kind;
    step->words = rest;
    return true;
}

// Expects a trimmed line that is not empty. Only the fields of the command found are filled and
// the others keep their defaults. After a failure *step may be partly written, and parse then
// drops it.
bool RunScript::parseLine(const std::string& line, Step* step, std::string* why)
{
    std::istringstream words(line);
    std::string command;
    std::vector<std::string> args;
    words >> command;
    if (command == "tap-button" || command == "expect-screen" || command == "expect-text") {
        // A trimmed line starts with its command, so cutting off the command's length leaves the
        // argument with its inner spaces: "tap-button Set  alarm" keeps both spaces before
        // "alarm".
        return parseWordsLine(command, Util::stringTrim(line.substr(command.size())), step, why);
    }
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    // The count must match exactly, so surplus words are refused too. On a mismatch *why is
    // already set and the caller just returns false.
    auto arguments = [&](std::size_t count, const char* form) {
        if (args.size() != count) {
            *why = std::string("expected \"") + form + "\"";
            return false;
        }
        return true;
    };
    using Kind = Step::Kind;
    if (command == "wait") {
        if (!arguments(1, "wait SECONDS")) {
            return false;
        }
        char* end = nullptr;
        const double seconds = std::strtod(args[0].c_str(), &end);
        // The negated comparison refuses zero, negative numbers and "nan" together. The longest
        // wait, 86400 seconds, is still accepted.
        if (end == args[0].c_str() || *end != '\0' || !(seconds > 0.0) || seconds > kMaxWaitSeconds) {
            *why = "the seconds must be a number above 0 and at most " + std::to_string(int(kMaxWaitSeconds));
            return false;
        }
        step->kind = Kind::Wait;
        step->seconds = seconds;
        return true;
    }
    if (command == "time") {
        if (!arguments(1, "time YYYY-MM-DDTHH:MM[:SS]")) {
            return false;
        }
        if (!parseLocalTime(args[0], &step->millis)) {
            *why = "not a local date and time of the form YYYY-MM-DDTHH:MM[:SS]";
            return false;
        }
        step->kind = Kind::Time;
        return true;
    }
    if (command == "alarm") {
        if (!arguments(2, "alarm KIND HH:MM")) {
            return false;
        }
        if (!wholeNumber(args[0], &step->alarmKind) || step->alarmKind < 0 || step->alarmKind > 2) {
            *why = "the alarm kind is 0 (wake-up), 1 (going out) or 2 (bedtime)";
            return false;
        }
        if (!parseClock(args[1], &step->hour, &step->minute)) {
            *why = "the time must be HH:MM, 00:00 to 23:59";
            return false;
        }
        step->kind = Kind::Alarm;
        return true;
    }
    if (command == "background" || command == "foreground") {
        if (!arguments(0, command.c_str())) {
            return false;
        }
        step->kind = command == "background" ? Kind::Background : Kind::Foreground;
        return true;
    }
    if (command == "snapshot") {
        if (!arguments(1, "snapshot FILE.png")) {
            return false;
        }
        const std::string& path = args[0];
        const std::string suffix = ".png";
        // The length test refuses a bare ".png" and keeps the subtraction after it from wrapping
        // below zero. Case counts, so "a.PNG" is refused.
        if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
            *why = "the snapshot file name must end in .png";
            return false;
        }
        step->kind = Kind::Snapshot;
        step->path = path;
        return true;
    }
    if (command == "tap") {
        if (!arguments(2, "tap X Y")) {
            return false;
        }
        if (!designPoint(args[0], &step->x) || !designPoint(args[1], &step->y)) {
            *why = "X and Y are design points, 0 to " + std::to_string(int(kMaxDesignPoint));
            return false;
        }
        step->kind = Kind::Tap;
        return true;
    }
    if (command == "drag") {
        if (!arguments(4, "drag X1 Y1 X2 Y2")) {
            return false;
        }
        if (!designPoint(args[0], &step->x) || !designPoint(args[1], &step->y) || !designPoint(args[2], &step->toX) ||
            !designPoint(args[3], &step->toY)) {
            *why = "the points are design points, 0 to " + std::to_string(int(kMaxDesignPoint));
            return false;
        }
        step->kind = Kind::Drag;
        return true;
    }
    if (command == "back") {
        if (!arguments(0, "back")) {
            return false;
        }
        step->kind = Kind::Back;
        return true;
    }
    *why = "unknown command \"" + command
        + "\" (wait, time, alarm, background, foreground, snapshot, tap, tap-button, drag, back, "
          "expect-screen, expect-text)";
    return false;
}

bool RunScript::parse(const std::string& text, std::string* error)
{
    std::vector<Step> steps;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Counted before blank lines and comments are skipped, so the number in an error matches
        // the line in the script file.
        ++number;
        const std::string line = Util::stringTrim(raw);
        // The test sees the trimmed line, so an indented "#" starts a comment as well.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Step step;
        step.line = number;
        step.text = line;
        std::string why;
        if (!parseLine(line, &step, &why)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + " \"" + line + "\": " + why;
            }
            return false;
        }
        steps.push_back(std::move(step));
    }
    // A text with no commands gets here too: it succeeds and leaves an empty list.
    steps_ = std::move(steps);
    return true;
}

bool RunScript::load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read the script \"" + path + "\"";
        }
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on text, but str() still returns "", so it parses as a
    // script without steps.
    text << in.rdbuf();
    return parse(text.str(), error);
}

} // namespace desktop_app
