/*
 * Starts the app and follows it into and out of the background. Launch prepares the view, the
 * screen variant, the search paths and the platform hooks, then creates the managers, loads their
 * data and runs the first scene. The background and foreground callbacks flip a process-wide flag,
 * stop or start the frame loop and dispatch an event to listeners. The start-up entry keeps the
 * application object in a process-wide pointer, and its destructor releases the alarm and voice
 * instances that launch created.
 */
#include "core/CharaclockApplication.h"

#include "core/AppNativeAlarm.h"
#include "core/AppNativeSound.h"
#include "core/FirebaseManager.h"
#include "core/FirstScene.h"
#include "core/ResourceSearchPaths.h"
#include "core/SSPlatformHooks.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/animation/AnimationKit.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"

#include <memory>

namespace {

// Kept outside the object so that the static query works without one; replacing the application
// object does not reset it.
bool g_inBackground = false;
std::unique_ptr<CharaclockApplication> g_application;

} // namespace

CharaclockApplication::~CharaclockApplication()
{
    AppNativeAlarm::releaseInstance();
    AppNativeSound::releaseInstance();
}

void CharaclockApplication::initGLContextAttrs()
{
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

int CharaclockApplication::screenVariant(const engine::Size& frame)
{
    // The ratio is taken in single precision on purpose: 1000 x 1770 falls below 1.77.
    const float ratio = frame.height / frame.width;
    const double wide = ratio;
    // Tested from the tallest screen down, so the first match wins; the variant numbers do not
    // follow the ratio. 1080 x 2400 gives 2.22 and variant 4, 1080 x 1920 gives 1.78 and 0, 800 x
    // 1280 gives 1.6 and 1, 640 x 960 gives 1.5 and 2, 768 x 1024 gives 1.33 and 3.
    if (wide >= 2.16) {
        return 4;
    }
    if (wide >= 1.77) {
        return 0;
    }
    if (wide >= 1.59) {
        return 1;
    }
    if (wide >= 1.49) {
        return 2;
    }
    return 3;
}

bool CharaclockApplication::isInBackground()
{
    return g_inBackground;
}

bool CharaclockApplication::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create(kViewName));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    FirebaseManager::init();

    engine::GLView* view = director->getOpenGLView();
    // Taken from the frame, not from the design size, which is the same for every variant; the
    // difference between screens is kept in _displayMode.
    const int variant = screenVariant(view->getFrameSize());
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_WIDTH);
    DataManager::_displayMode = variant;

    auto* files = engine::FileUtils::getInstance();
    for (const std::string& path : resourceSearchPaths()) {
        files->addSearchPath(path);
    }
    engine::AnimationKit::initPlatform();
    SSInstallPlatformHooks();

    // Called only so that the instances exist. The voice stop callback merely peeks for its
    // instance and drops the event when there is none.
    AppNativeAlarm::getInstance();
    AppNativeSound::getInstance();
    JsonTableManager::getInstance();
    SaveManager* save = SaveManager::getInstance();
    // The event tables first: the save data's start-up makes a character current,
    // which needs its event table.
    (void)DataManager::getInstance()->init();
    (void)save->init();
    FirebaseManager::sendAppliBoot();

    engine::Scene* first = createFirstScene();
    // A missing first scene is logged, but launch still reports success.
    if (first == nullptr) {
        engine::Log::error("CharaclockApplication", "the first scene could not be built");
    } else {
        director->runWithScene(first);
    }
    return true;
}

void CharaclockApplication::applicationDidEnterBackground()
{
    // A repeated background callback does nothing, so listeners get one event for each change.
    if (g_inBackground) {
        return;
    }
    // Set before the event goes out, so a listener that asks isInBackground() gets the new state.
    g_inBackground = true;
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->getEventDispatcher()->dispatchCustomEvent(kBackgroundEvent);
}

void CharaclockApplication::applicationWillEnterForeground()
{
    // A foreground callback with no background before it, as may come at launch, must not start
    // the loop again or send the event.
    if (!g_inBackground) {
        return;
    }
    g_inBackground = false;
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->getEventDispatcher()->dispatchCustomEvent(kForegroundEvent);
}

void appStartupEntry(void* env)
{
    (void)env;
    engine::Log::debug("main", "appStartupEntry");
    // On a second call the new object is built first; the old one's destructor runs after that and
    // releases the alarm and voice instances.
    g_application = std::make_unique<CharaclockApplication>();
}

CharaclockApplication* heldApplication()
{
    return g_application.get();
}

void releaseHeldApplication()
{
    g_application.reset();
}
