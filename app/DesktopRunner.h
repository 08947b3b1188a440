#pragma once

#include "app/RunOptions.h"
#include "app/RunScript.h"
#include "app/TraceLog.h"
#include "engine/base/Ref.h"
#include "engine/base/Scene.h"
#include "engine/base/Types.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace android_desktop {
class ContentServer;
} // namespace android_desktop

namespace desktop_app {

// The desktop run: plays the platform's part (the resource root, the writable
// directory, the desktop Android part, the content server), starts the system
// through its application object, plays the script on the virtual clock (60
// frames per second) and prints what a person would see and hear.
class DesktopRunner {
public:
    // The script a run without one plays: the first start of a new user, as far as
    // the screens are built: consent, the setup download, the title call, a tap on
    // the title, the birthday picker's set button and its confirmation, the bonus,
    // then the home screen.
    static constexpr const char* kFirstStartScript = "wait 1\n"
                                                     "expect-screen SplashScene\n"
                                                     "tap-button 同意してアプリをはじめる\n"
                                                     "tap-button 開始\n"
                                                     "expect-screen TitleScene\n"
                                                     "wait 4\n"
                                                     "tap 320 500\n"
                                                     "wait 1\n"
                                                     "tap 320 845\n"
                                                     "wait 1\n"
                                                     "tap-button はい\n"
                                                     "expect-screen LoginBonusScene\n"
                                                     "wait 9\n"
                                                     "expect-screen MainScene\n"
                                                     "wait 2\n";

    DesktopRunner(RunOptions options, std::ostream& out);
    // Releases everything the run created.
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // The whole run; the process exit code (0 done, 1 a step failed).
    int run(const RunScript& script);

private:
    bool prepare();
    void traceTo(bool on);
    bool launch();
    void showLaunch();
    void showState();
    void showLoginBonus();
    bool runStep(const RunScript::Step& step);
    void registerAlarm(int kind, int hour, int minute);
    void setBackground(bool background);

    // What the person does and checks on the screen.
    void tap(const engine::Vec2& design);
    void drag(const engine::Vec2& from, const engine::Vec2& to);
    static engine::Vec2 framePixel(const engine::Vec2& design);
    // tap-button and expect-screen wait for what they look for, a few virtual
    // seconds at most.
    void tapButton(const std::string& caption);
    void pressBack();
    void expectScreen(const std::string& name);
    void expectText(const std::string& text);
    // Writes the running scene's whole screen to a PNG file; a failed step without one.
    void takeSnapshot(const std::string& path);

    // One frame, then the screen entered and what the Android part did.
    void stepFrame();
    void stepFrames(int count);
    void stepSeconds(double seconds);
    void watchScreen();
    // Steps frames until `shown` holds; false when it did not within the wait.
    bool awaitShown(const std::function<bool()>& shown);
    void traceDownload(const std::string& text);

    RunOptions options_;
    TraceLog trace_;
    std::unique_ptr<android_desktop::ContentServer> contentServer_;
    engine::RefPtr<engine::Scene> shownScene_;
    std::string screen_;
    int progressTenth_ = -1; // the last download progress shown, in tenths
};

} // namespace desktop_app
