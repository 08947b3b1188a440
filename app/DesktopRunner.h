#pragma once

#include "app/RunOptions.h"
#include "app/RunScript.h"
#include "app/TraceLog.h"
#include "core/AppNativeAlarm.h"
#include "engine/base/Types.h"

#include <functional>
#include <memory>
#include <ostream>
#include <picojson.h>
#include <string>

namespace android_desktop {
class ContentServer;
} // namespace android_desktop

namespace desktop_app {

// Prints the alarm notices that reach the system through its native entry
// points, in place of the screens that will take them.
class DesktopAlarmListener : public AlarmCallback {
public:
    explicit DesktopAlarmListener(TraceLog& trace) : trace_(trace) {}
    void onAlarm(int kind, std::string voice, bool flag) override;
    void onReceiveResumeAlarm() override;

private:
    TraceLog& trace_; // owned by the runner, which outlives the listener
};

// The desktop run: boots the system's services headless in launch order as far
// as they are built, shows what a person would see and hear so far, then plays
// the script on the virtual clock (60 frames per second).
class DesktopRunner {
public:
    static constexpr float kFrameInterval = 0.016666668f;
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;
    // The longest a voice may take to end before the run gives up on it.
    static constexpr double kVoiceTimeoutSeconds = 60.0;

    DesktopRunner(RunOptions options, std::ostream& out);
    // Releases everything the run created, in the reverse order of the launch.
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // The whole run; the process exit code (0 done, 1 a step failed).
    int run(const RunScript& script);

    // The screen variant 0-4 of a frame size, from its height-to-width ratio in
    // single precision compared against the double thresholds.
    static int screenVariant(const engine::Size& frame);

private:
    bool prepare();
    bool boot();
    void showState();
    void showLoginBonus();
    void startHomeMusic();
    void playBootEvent();
    void playEventVoices(const picojson::object& row);
    bool runStep(const RunScript::Step& step);
    void registerAlarm(int kind, int hour, int minute);
    void setBackground(bool background);
    // Runs the widget kit's sample screen, the screen until the real ones are built.
    void showSampleScreen();
    // Writes the running scene's whole screen to a PNG file; a failed step without one.
    void takeSnapshot(const std::string& path);

    void stepFrame();
    void stepSeconds(double seconds);
    // Steps until done() holds; false when it did not within the time.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);

    RunOptions options_;
    TraceLog trace_;
    std::unique_ptr<android_desktop::ContentServer> contentServer_;
    DesktopAlarmListener alarmListener_;
    bool background_ = false;
    bool booted_ = false;
};

} // namespace desktop_app
