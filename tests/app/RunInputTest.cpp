// The rules of the run's inputs.
#include "app/RunOptions.h"
#include "app/RunScript.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using desktop_app::RunOptions;
using desktop_app::RunScript;

// The first two lines of the script give no step, so nine lines yield seven steps.
TEST(RunScriptTest, ReadsEveryCommandSkippingCommentsAndBlankLines)
{
    RunScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# morning\n\nwait 2.5\n  time 2024-05-02T07:30  \nalarm 2 23:05\nbackground\nforeground\n"
                             "time 2024-02-29T00:00:59\nsnapshot shots/home.png\n",
                             &error))
        << error;
    using Kind = RunScript::Step::Kind;
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, Kind::Time);
    EXPECT_EQ(steps[1].millis, test_support::localMillis(2024, 5, 2, 7, 30));
    // The text is the script line with its outer spaces removed, without any rewriting of the
    // date.
    EXPECT_EQ(steps[1].text, "time 2024-05-02T07:30");
    EXPECT_EQ(steps[2].kind, Kind::Alarm);
    EXPECT_EQ(steps[2].alarmKind, 2);
    EXPECT_EQ(steps[2].hour, 23);
    EXPECT_EQ(steps[2].minute, 5);
    EXPECT_EQ(steps[3].kind, Kind::Background);
    EXPECT_EQ(steps[4].kind, Kind::Foreground);
    // Seconds are optional in a time. The helper stops at minutes, so the 59 seconds are added as
    // 59000 ms. 29 February passes here because 2024 is a leap year; the same day in 2023 is
    // refused further down.
    EXPECT_EQ(steps[5].millis, test_support::localMillis(2024, 2, 29, 0, 0) + 59000);
    EXPECT_EQ(steps[6].kind, Kind::Snapshot);
    EXPECT_EQ(steps[6].path, "shots/home.png");
}

TEST(RunScriptTest, ReadsWhatAPersonDoesAndChecks)
{
    RunScript script;
    std::string error;
    ASSERT_TRUE(script.parse("tap 320 480.5\ntap-button  はい \ntap-button OK to go\nback\nexpect-screen MainScene\n"
                             "expect-text 今日も いい天気\nswipe 500 400.5 100 420\n",
                             &error))
        << error;
    using Kind = RunScript::Step::Kind;
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, Kind::Tap);
    EXPECT_EQ(steps[0].x, 320.0f);
    EXPECT_EQ(steps[0].y, 480.5f);
    EXPECT_EQ(steps[1].kind, Kind::TapButton);
    // The two spaces before the caption and the one after it are dropped, while spaces inside a
    // caption or an expected text stay.
    EXPECT_EQ(steps[1].words, "はい");
    EXPECT_EQ(steps[2].words, "OK to go") << "a caption may hold spaces";
    EXPECT_EQ(steps[3].kind, Kind::Back);
    EXPECT_EQ(steps[4].kind, Kind::ExpectScreen);
    EXPECT_EQ(steps[4].words, "MainScene");
    EXPECT_EQ(steps[5].kind, Kind::ExpectText);
    EXPECT_EQ(steps[5].words, "今日も いい天気");
    EXPECT_EQ(steps[6].kind, Kind::Swipe);
    // The four numbers are the start point followed by the end point: 500, 400.5 to 100, 420.
    EXPECT_EQ(engine::Vec2(steps[6].x, steps[6].y), engine::Vec2(500.0f, 400.5f));
    EXPECT_EQ(engine::Vec2(steps[6].x2, steps[6].y2), engine::Vec2(100.0f, 420.0f));
}

TEST(RunScriptTest, RefusesBadLinesNamingThemAndKeepsTheStepsItHad)
{
    // Each entry breaks one rule: a missing, extra, signed or out-of-range number, a date that is
    // not in the calendar, an hour without its leading zero, an unknown command, or a file name
    // that is not a single .png with a stem. "wait 86401" is one second more than a day, and
    // "tap-buttonはい" lacks the space that ends the command word.
    const std::vector<std::string> bad = {
        "wait", "wait 0", "wait -1", "wait 2s", "wait 86401", "time 2024-05-02 07:30", "time 2023-02-29T07:30",
        "time 2024-04-31T07:30", "time 2024-05-02T24:00", "time +024-05-02T07:30", "alarm 3 07:30", "alarm 0 7:30",
        "alarm 0 07:60", "alarm x 07:30", "background now", "snooze 5",
        "snapshot", "snapshot a.jpg", "snapshot .png", "snapshot a.png b.png",
        "tap 1", "tap -1 2", "tap x 2", "tap 1 2 3", "tap 5000 2", "tap-button", "back now", "expect-screen",
        "expect-text", "tap-buttonはい", "swipe 1 2 3", "swipe 1 2 3 x", "swipe 1 2 3 -4", "swipe 1 2 3 4 5",
    };
    RunScript script;
    std::string error;
    // A good script goes in first, so that there is a step to lose when the later ones fail.
    ASSERT_TRUE(script.parse("wait 1\n", &error));
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        error.clear();
        // The bad line follows a good one. If a failed parse appended what it had read so far, the
        // count below would be 2 instead of 1.
        EXPECT_FALSE(script.parse("wait 1\n" + line + "\n", &error));
        EXPECT_EQ(error.rfind("line 2 \"" + line + "\": ", 0), 0u) << error;
        EXPECT_EQ(script.steps().size(), 1u);
    }
    EXPECT_FALSE(script.load("/nonexistent/script.txt", &error));
}

TEST(RunOptionsTest, FrameWritableAndStartTime)
{
    RunOptions options;
    std::string error;
    // The program name takes the first place, so the count of 7 is that name and three pairs of
    // option and value.
    const char* argv[] = {"characlock", "--frame", "640x960", "--writable", "/tmp/x", "--now", "2024-05-02T07:00"};
    ASSERT_TRUE(options.parse(7, argv, &error)) << error;
    EXPECT_EQ(options.frame.width, 640.0f);
    EXPECT_EQ(options.frame.height, 960.0f);
    EXPECT_EQ(options.writable, "/tmp/x");
    EXPECT_EQ(options.startMillis, test_support::localMillis(2024, 5, 2, 7, 0));

    // Refused are a zero or missing side, a third number, a separator other than x, and a side
    // that is too large.
    for (const char* frame : {"0x960", "640x", "x960", "640x960x1", "640*960", "99999x1"}) {
        // Fresh options for every frame keep one failed parse from affecting the next.
        RunOptions other;
        const char* args[] = {"characlock", "--frame", frame};
        EXPECT_FALSE(other.parse(3, args, &error)) << frame;
    }
    RunOptions missing;
    const char* args[] = {"characlock", "--script"};
    EXPECT_FALSE(missing.parse(2, args, &error));
    EXPECT_EQ(error, "--script needs a value");
}

// Each run without a script is a new user's first start, so each gets a folder of its
// own; a given folder or a script keeps the folder the user chose.
TEST(RunOptionsTest, AFirstStartWithoutAFolderGetsAFreshOneEachTime)
{
    test_support::TempDir parent;
    std::string error;
    RunOptions first;
    RunOptions second;
    // The parent is passed in both forms that TempDir offers, and either must lead to a folder
    // directly inside it.
    ASSERT_TRUE(first.giveFirstStartItsOwnFolder(parent.str(), &error)) << error;
    ASSERT_TRUE(second.giveFirstStartItsOwnFolder(parent.path().string(), &error)) << error;
    EXPECT_NE(first.writable, second.writable);
    for (const RunOptions* options : {&first, &second}) {
        EXPECT_EQ(std::filesystem::path(options->writable).parent_path(), parent.path());
        // The folder must already exist, and be empty, when the call returns.
        EXPECT_TRUE(std::filesystem::is_directory(options->writable));
        EXPECT_TRUE(std::filesystem::is_empty(options->writable));
    }

    RunOptions chosen;
    chosen.writable = "/tmp/mine";
    RunOptions scripted;
    scripted.scriptPath = "run.txt";
    // Either a set folder or a set script path is enough for the call to succeed without changing
    // anything. For the scripted run the folder simply keeps its initial value.
    for (RunOptions* options : {&chosen, &scripted}) {
        const std::string before = options->writable;
        EXPECT_TRUE(options->giveFirstStartItsOwnFolder(parent.str(), &error));
        EXPECT_EQ(options->writable, before);
    }

    // A missing parent is not created. The call fails and leaves the folder empty, so no path that
    // does not exist is left behind for the run.
    RunOptions nowhere;
    EXPECT_FALSE(nowhere.giveFirstStartItsOwnFolder((parent.path() / "missing").string(), &error));
    EXPECT_TRUE(nowhere.writable.empty());
}

} // namespace
