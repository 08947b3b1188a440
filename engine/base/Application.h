#pragma once

#include "engine/base/Types.h"

#include <string>

namespace engine {

// The base of the app object. The platform glue calls four callbacks: the surface
// attributes before the drawing surface exists, the launch once it exists, and the
// background and foreground callbacks when the app is paused and resumed.
//
// On the desktop and in tests the glue is this class itself: `launch` plays the
// start-up, `stepFrame` and friends drive the frame loop on the virtual clock (the
// director's animation interval, 1/60 s by default), `enterBackground` and
// `enterForeground` play the pause and resume.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launch callback: set up the view and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Surface-attributes callback: hand the attributes to GLView::setGLContextAttrs.
    virtual void initGLContextAttrs();

    // The one application object, or null.
    static Application* getInstance();

    // The screen a view created during launch gets, in pixels (GLView's default
    // frame size); call before `launch`.
    void setFrameSize(const Size& frameSize);
    // Surface attributes, then the launch callback; its result.
    bool launch();
    bool isLaunched() const { return launched_; }
    void stepFrame();
    void stepFrames(int count);
    // Whole frames covering the given virtual time (rounded up).
    void stepSeconds(double seconds);
    void enterBackground();
    void enterForeground();

    // The installed app's version name, "x.y.z" (on a phone the package's version
    // name). The desktop build's setting CHARACLOCK_VERSION_NAME until changed.
    const std::string& getVersionName() const { return versionName_; }
    void setVersionName(const std::string& versionName) { versionName_ = versionName; }

private:
    bool launched_ = false;
    std::string versionName_;
};

} // namespace engine
