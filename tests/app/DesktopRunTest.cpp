// The desktop executable on the sample resources, run as a person runs it.
#include "app/DesktopRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// What one launch left behind. The code stays -1 when the process could not be started or did not
// exit normally, which matches none of the codes 0, 1 and 2 that the tests expect.
struct RunResult {
    int code = -1;
    std::string out;
};

// Launches the built app as a child process for each run() call and judges it by exit code and log
// text. Googletest makes a new fixture, and so a new directory, for each test, while several run()
// calls within one test share that directory and act as later launches by the same user.
class DesktopRunTest : public ::testing::Test {
protected:
    // Runs the app with the writable directory of the test and the arguments;
    // the script (when not empty) is written beside it first. Stderr is dropped
    // unless asked for.
    RunResult run(const std::string& args, const std::string& script = "", bool withErrors = false)
    {
        // The command goes through a shell. Single quotes keep paths with spaces whole, but args
        // is pasted in as it is, so callers quote the values inside it themselves.
        std::string command = std::string("'") + CHARACLOCK_APP_PATH + "' --writable '" + writable() + "' " + args;
        // Without a script the option is left out altogether and the app plays its built-in first
        // start. Tests that name a script file in args also depend on this, as they would
        // otherwise pass --script twice.
        if (!script.empty()) {
            const std::string path = dir.str() + "script.txt";
            std::ofstream(path) << script;
            command += " --script '" + path + "'";
        }
        RunResult result;
        // The pipe carries standard output only. Appending 2>&1 sends error messages into the same
        // pipe, which is how a test gets to see complaints about arguments.
        FILE* pipe = ::popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot start " << command;
            return result;
        }
        char buffer[4096];
        // Reads up to 4096 bytes at a time until fread returns 0, at the end of the output. The
        // pipe is drained before pclose, because a child with more to say than the pipe can hold
        // would block while we wait for it.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            result.out.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
        // and WEXITSTATUS turns it back into 1. A child ended by a signal has no exit code and is
        // reported as -1.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // The trailing slash matters, since file names are appended directly. The directory is a level
    // below the test's own, which keeps the app's data apart from script.txt and the snapshots;
    // nothing here creates it beforehand.
    std::string writable() const { return dir.str() + "data/"; }

    // Each text is found after the one before it.
    static void expectInOrder(const std::string& out, const std::vector<std::string>& texts)
    {
        // Start of the part not yet matched. It moves past each hit, so a text listed twice, such
        // as "screen: entered MainScene", needs two separate occurrences; other output in between
        // is allowed.
        std::size_t at = 0;
        for (const std::string& text : texts) {
            const std::size_t found = out.find(text, at);
            // An ASSERT in a helper leaves only the helper. The calling test carries on after a
            // mismatch, and its later checks still run.
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: \"" << text << "\"\n" << out;
            at = found + text.size();
        }
    }

    // The user id the boot analytics event carried.
    static std::string userId(const std::string& out)
    {
        // The id runs from the key to the next colon: "user_id:ab12:x" gives "ab12". When the key
        // is absent the result is empty, which the length check of the first test catches.
        const std::string key = "user_id:";
        const std::size_t at = out.find(key);
        return at == std::string::npos ? "" : out.substr(at + key.size(), out.find(':', at + key.size()) - at - key.size());
    }

    test_support::TempDir dir;
};

TEST_F(DesktopRunTest, BootsInLaunchOrderRingsAnAlarmAndTheNextRunReusesTheSaveFile)
{
    // The alarm is set for 07:30, the clock is then put at 07:29:59, and waiting two seconds
    // carries it over 07:30:00. In the log the 1080x1920 frame becomes 640x1138, because the width
    // is fixed at 640 and 1920 * 640 / 1080 rounds to 1138.
    const RunResult first = run("--now 2024-05-02T07:00 --frame 1080x1920",
                          "# wake-up alarm, then the clock passes it\n"
                          "alarm 0 07:30\n"
                          "time 2024-05-02T07:29:59\n"
                          "wait 2\n");
    ASSERT_EQ(first.code, 0) << first.out;
    expectInOrder(first.out, {
        "desktop Android part registered",
        "server: content server at http://127.0.0.1:",
        "no save file yet",
        "save: save file written",
        "android: analytics event: user appli_boot_date:2024/05/02",
        "view \"main_view\" 1080x1920 px, design 640x1138 (fixed width), screen variant 0 (640x1136)",
        "11 search paths",
        "alarm bridge: holiday table handed to the Android part",
        "JSON tables loaded",
        "save data ready: version ",
        "home: character 0 akari",
        "login bonus: due today, card day 1 of 7",
        "wake-up alarm (kind 0) off",
        "screen: entered SplashScene",
        "alarm: wake-up alarm (kind 0) at 07:30, voice \"akari_",
        "handed to the Android part",
        "07:30:00] android: alarm rang: kind 0",
        "07:30:00] alarm: wake-up alarm (kind 0) reached the system",
        "0 failed steps",
    });
    // expectInOrder proves only that texts are present, so the absence of failures needs a search
    // of its own.
    EXPECT_EQ(first.out.find("FAILED"), std::string::npos) << first.out;
    EXPECT_TRUE(std::filesystem::exists(writable() + "Vmnc7mi9X7I7fdsj.bin"));
    const std::string id = userId(first.out);
    EXPECT_EQ(id.size(), 40u) << first.out;

    // Evening of the same logical day: the save file, its user and the alarm come back.
    const RunResult second = run("--now 2024-05-02T20:00", "wait 2\n");
    ASSERT_EQ(second.code, 0) << second.out;
    expectInOrder(second.out, {
        "save file found: " + writable() + "Vmnc7mi9X7I7fdsj.bin",
        "user_id:" + id + ":",
        "save data ready",
        "wake-up alarm (kind 0) on at 07:30",
    });
    EXPECT_EQ(second.out.find("no save file yet"), std::string::npos);
}

TEST_F(DesktopRunTest, SnapshotLinesWriteTheWholeScreenAsItIsThen)
{
    // The shots directory does not exist yet; taking the snapshot has to create it.
    const std::string first = dir.str() + "shots/first.png";
    const std::string later = dir.str() + "shots/later.png";
    // The second snapshot is taken after the app went to the background, when the frame loop has
    // stopped. It must still yield a complete picture.
    const RunResult r = run("--now 2024-05-02T07:00 --frame 640x960",
                            "snapshot " + first + "\nwait 1\nbackground\nsnapshot " + later + "\n");
    ASSERT_EQ(r.code, 0) << r.out;
    expectInOrder(r.out, {
        "screen: entered SplashScene",
        "script: line 1: snapshot " + first,
        "snapshot: the screen (640x960 design points) written to " + first,
        "snapshot: the screen (640x960 design points) written to " + later,
        "0 failed steps",
    });
    for (const std::string& path : {first, later}) {
        std::ifstream in(path, std::ios::binary);
        std::string head(24, '\0');
        ASSERT_TRUE(in.read(head.data(), 24)) << path;
        // Byte 0 of a PNG file is the non-text value 0x89, so the letters are compared from byte 1
        // on.
        EXPECT_EQ(head.substr(1, 3), "PNG");
        // IHDR: width and height, big-endian, at bytes 16 and 20.
        auto word = [&](std::size_t at) {
            // Each byte is made unsigned first, since char may be signed. 640 is stored as 00 00
            // 02 80, and a signed 0x80 would spread ones over the higher bytes and spoil the sum.
            return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16)
                | (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
        };
        EXPECT_EQ(word(16), 640u);
        EXPECT_EQ(word(20), 960u);
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a drawn screen, not an empty canvas";
    }

    // A file that cannot be written fails the step.
    const RunResult blocked = run("--now 2024-05-02T07:00", "snapshot /proc/none/x.png\n");
    EXPECT_EQ(blocked.code, 1) << blocked.out;
    EXPECT_NE(blocked.out.find("FAILED"), std::string::npos) << blocked.out;
}

TEST_F(DesktopRunTest, FailedStepsAndBadInputGiveNonZeroCodes)
{
    struct Case {
        const char* name;
        std::string args;
        std::string script;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"no resources", "--resources '" + dir.str() + "none'", "", 1, "FAILED: no resource directory"},
        {"bad script line", "", "wait 1\nsnooze 5\n", 2, "line 2 \"snooze 5\": unknown command"},
        {"bad option", "--frame 1080", "", 2, "--frame takes WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages about the arguments go to stderr.
        const RunResult r = run(c.args, c.script, true);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
        // The log of a run contains "desktop run"; its absence shows that the app gave up before
        // starting one.
        if (c.code == 2) {
            EXPECT_EQ(r.out.find("desktop run"), std::string::npos) << "nothing ran:\n" << r.out;
        }
    }
}

TEST_F(DesktopRunTest, WithoutAScriptTheFirstStartRunsAndEndsCleanly)
{
    // No script is passed, so the taps in the log come from the built-in one. It takes a new user
    // from the terms dialog through download, title and login bonus to the home screen, and ends
    // with its own check that MainScene was reached.
    const RunResult r = run("--now 2024-05-02T07:00");
    ASSERT_EQ(r.code, 0) << r.out;
    expectInOrder(r.out, {"no save file yet",
                          "dialog: 「このアプリを使用するには",
                          "screen: entered SplashScene",
                          "input: tap \"同意してアプリをはじめる\"",
                          "screen: entered SetupDownloadScene",
                          "input: tap \"開始\"",
                          "download: done",
                          "voice: \"akari_001\" of character 0",
                          "screen: entered TitleScene",
                          "music: \"bgm_title\" playing",
                          "dialog: 「誕生日に設定しますか？ /  / 1月1日",
                          "input: tap \"はい\"",
                          "screen: entered LoginBonusScene",
                          "screen: entered MainScene",
                          "expect: the screen is MainScene",
                          "0 failed steps"});
}

TEST_F(DesktopRunTest, APersonTapsPressesBackPausesAndChecksTheScreen)
{
    const RunResult r = run("--now 2024-05-02T07:00 --frame 640x960",
                            "wait 1\n"
                            "tap-button 利用規約\n"
                            "wait 1\n"
                            "tap 320 903\n"
                            "wait 1\n"
                            "back\n"
                            "background\nbackground\nwait 1\nforeground\nforeground\n"
                            "expect-screen SplashScene\n"
                            "expect-text 「利用規約」に同意\n");
    ASSERT_EQ(r.code, 0) << r.out;
    expectInOrder(r.out, {
        "input: tap \"利用規約\" at ",
        "script: line 4: tap 320 903",
        "dialog: 「このアプリを使用するには",
        "script: line 6: back",
        "app: CALL_EVENT_BACKGROUND posted",
        "app: to the background; frame loop stopped",
        "app: already in the background, nothing posted; frame loop stopped",
        "app: CALL_EVENT_FOREGROUND posted",
        "app: to the foreground; frame loop running",
        "app: already in the foreground, nothing posted; frame loop running",
        "expect: the screen is SplashScene",
        "expect: shown: \"このアプリを使用するには / 「利用規約」に同意していただく / ",
        "0 failed steps",
    });
    // Counts the occurrences of a text. The ordered search above would also pass if an event were
    // posted twice; an exact count of 1 rules that out.
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.out.find(text); at != std::string::npos; at = r.out.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("CALL_EVENT_BACKGROUND posted"), 1u);
    EXPECT_EQ(count("CALL_EVENT_FOREGROUND posted"), 1u);

    struct Case {
        const char* script;
        const char* failure;
    };
    const Case failing[] = {
        {"expect-screen MainScene\n", "expect: FAILED: the screen is SplashScene, not MainScene"},
        {"expect-text 存在しない\n", "expect: FAILED: no text with \"存在しない\" is shown on SplashScene"},
        {"tap-button 閉じる\n", "input: FAILED: no button captioned \"閉じる\" on SplashScene"},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.script);
        const RunResult f = run("--now 2024-05-02T07:00", std::string(c.script) + "wait 1\n");
        EXPECT_EQ(f.code, 1) << f.out;
        expectInOrder(f.out, {c.failure, "run: stopped at script line 1"});
    }
}

TEST_F(DesktopRunTest, AReturningUsersAlarmComesDueAndReachesTheSystem)
{
    // The script only sets the alarm and does not go through the first start, so the next launch
    // stays on SplashScene; the alarm must come due there all the same.
    ASSERT_EQ(run("--now 2024-05-02T07:00", "alarm 0 07:30\n").code, 0);
    // Starts ten seconds before the alarm, and fifteen seconds of waiting end at 07:30:05. The
    // alarm was set the day before, so it has to survive both the restart and the change of date.
    const RunResult next = run("--now 2024-05-03T07:29:50", "wait 15\n");
    ASSERT_EQ(next.code, 0) << next.out;
    expectInOrder(next.out, {
        "save file found",
        "wake-up alarm (kind 0) on at 07:30",
        "screen: entered SplashScene",
        "07:30:00] android: alarm rang: kind 0",
        "07:30:00] alarm: wake-up alarm (kind 0) reached the system",
        "0 failed steps",
    });
}

} // namespace

namespace {

// A user who went through the first start comes back the next morning after the wake-up
// alarm has rung: the app, opened by the alarm, goes from the splash straight home, and
// the alarm's notice appears there.
TEST_F(DesktopRunTest, AReturningUserOpenedByTheAlarmGoesHomeAndSeesItsNotice)
{
    // The built-in first start, then the wake-up alarm set on the home screen.
    const std::string firstStart = std::string(desktop_app::DesktopRunner::kFirstStartScript) + "alarm 0 07:30\n";
    const RunResult first = run("--now 2024-05-02T07:00", firstStart);
    ASSERT_EQ(first.code, 0) << first.out;
    // The clock starts at 07:31, a minute after the alarm was due, so the ring is reported at
    // launch instead of while waiting. The first step expects MainScene with no tap before it: the
    // app must get past splash and download by itself. The wait then leaves time for the notice to
    // open.
    const RunResult next = run("--now 2024-05-03T07:31", "expect-screen MainScene\n"
                                                          "wait 2\n"
                                                          "expect-text 起床時間になりました\n");
    ASSERT_EQ(next.code, 0) << next.out;
    expectInOrder(next.out, {"save file found", "android: alarm rang: kind 0",
                             "alarm: wake-up alarm (kind 0) reached the system", "screen: entered SplashScene",
                             "screen: entered SetupDownloadScene", "screen: entered MainScene",
                             "dialog: 「起床時間になりました", "0 failed steps"});
}

} // namespace

namespace {

// The present run kept with the sources: from the first start to the home screen's
// sub-menu, the present list, a gift, her reaction and its points, then home again.
TEST_F(DesktopRunTest, ThePresentScriptGivesTheBonusFlowersAndWatchesTheReaction)
{
    const std::string script = test_support::resourceDir() + "scripts/present.txt";
    // The script file goes in through args, and the script parameter stays empty. The bouquet from
    // the first day's login bonus is the gift handed over, so this run needs a new user and must
    // not follow another launch in the same directory.
    const RunResult r = run("--now 2024-05-02T07:00 --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    expectInOrder(r.out, {"login bonus: due today, card day 1 of 7, 花束",
                          "screen: entered MainScene",
                          "expect: shown: \"贈る物を選んでください\"",
                          "dialog: 「花束1個を「あかり」に贈ります。」 [はい] [いいえ]",
                          "input: tap \"はい\"",
                          "save: save file written",
                          "screen: entered MainScene",
                          "voice: \"akari_024\" of character 0",
                          "expect: shown: \"わあ、これ欲しかったの！ありがとう！\"",
                          "dialog: 「「触れ合う」ポイントが / 0つ溜まりました。」 [了解]",
                          "input: tap \"了解\"",
                          "screen: entered MainScene",
                          "0 failed steps"});
}

// The conversation run of resources/scripts/: an hour after the first start the user
// opens the topic list, picks the self-introduction, asks a question, hears the
// answer and closes the conversation.
TEST_F(DesktopRunTest, TheConversationScriptAsksAQuestionAndClosesTheConversation)
{
    // Completes the first start and leaves its save file, which the conversation an hour later
    // builds on.
    ASSERT_EQ(run("--now 2024-05-02T07:00").code, 0);
    const std::string script = test_support::resourceDir() + "scripts/converse.txt";
    const RunResult r = run("--now 2024-05-02T08:00 --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    expectInOrder(r.out, {"screen: entered MainScene",
                          "input: tap \"了解\"",
                          "script: line 16: tap 520 950",
                          "expect: shown: \"あかりとどんな話をしますか？\"",
                          "dialog: 「「自己紹介」を選択します。 / よろしいですか？」 [はい] [いいえ]",
                          "input: tap \"はい\"",
                          "music: \"bgm_chara\" playing",
                          "screen: entered MainScene",
                          "voice: \"akari_042\" of character 0",
                          "tap 580 70",
                          "music: \"bgm_home\" playing",
                          "screen: entered MainScene",
                          "0 failed steps"});
}

} // namespace
