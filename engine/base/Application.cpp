/*
 * Keeps track of the current application object and plays the platform's part: it forwards launch,
 * pause and resume to the app's callbacks and drives frames through the director. The frame size
 * must be set before launch, since it becomes the default for new views.
 */
#include "engine/base/Application.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {
namespace {
Application* g_application = nullptr;
}

Application::Application() : versionName_(CHARACLOCK_VERSION_NAME)
{
    if (g_application != nullptr) {
        Log::warning("Application", "a second application object replaces the first as the instance");
    }
    g_application = this;
}

Application::~Application()
{
    // An older object destroyed after being replaced must not clear the newer one.
    if (g_application == this) {
        g_application = nullptr;
    }
}

void Application::initGLContextAttrs()
{
}

Application* Application::getInstance()
{
    return g_application;
}

void Application::setFrameSize(const Size& frameSize)
{
    GLView::setDefaultFrameSize(frameSize);
}

bool Application::launch()
{
    // The attributes must be in place before the launch callback, which may create the view.
    initGLContextAttrs();
    launched_ = applicationDidFinishLaunching();
    return launched_;
}

void Application::stepFrame()
{
    Director::getInstance()->mainLoop();
}

void Application::stepFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        stepFrame();
    }
}

void Application::stepSeconds(double seconds)
{
    const double interval = Director::getInstance()->getAnimationInterval();
    // Part frames round up, and the small slack keeps rounding noise from adding one. With an
    // interval of 0.25, 1.0 second gives 4 frames and 1.1 seconds gives 5.
    const auto frames = static_cast<int>(std::ceil(seconds / interval - 1e-6));
    stepFrames(frames);
}

void Application::enterBackground()
{
    applicationDidEnterBackground();
}

void Application::enterForeground()
{
    applicationWillEnterForeground();
}

} // namespace engine
