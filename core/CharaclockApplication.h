#pragma once

#include "engine/base/Application.h"
#include "engine/base/Types.h"

// The application object: brings the system up inside the engine and pauses and
// resumes the frame loop with the app. It has no state of its own; the in-background
// flag belongs to the process.
class CharaclockApplication : public engine::Application {
public:
    // The name of the view the launch creates when the glue has made none.
    static constexpr const char* kViewName = "main_view";
    static constexpr float kFrameInterval = 0.016666668f;
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;
    static constexpr const char* kBackgroundEvent = "CALL_EVENT_BACKGROUND";
    static constexpr const char* kForegroundEvent = "CALL_EVENT_FOREGROUND";

    CharaclockApplication() = default;
    // Releases the alarm bridge, then the voice bridge.
    ~CharaclockApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The screen variant 0-4 of a frame size: its height-to-width ratio in single
    // precision against the double thresholds 2.16, 1.77, 1.59 and 1.49.
    static int screenVariant(const engine::Size& frame);
    // Whether the app is in the background (a background callback acted and no
    // foreground callback has come since).
    static bool isInBackground();
};

// The native library's start-up entry, called once when the library is loaded and
// before any other callback (`env` is not used): makes the application object and
// keeps it. A second call replaces the object kept before.
void appStartupEntry(void* env);
// The application object the start-up entry keeps, or null.
CharaclockApplication* heldApplication();
// Deletes the kept application object (the end of the desktop run, a test's tear-down).
void releaseHeldApplication();
