/*
 * Runs an application object through launch, frames, background, foreground and destruction.
 * SampleApp sets up the view and first scene in its launch callback and logs the order of the
 * callbacks, while the tests read the effects back from the Director. Constructing an application
 * makes it the current instance, so a test needs no further registration before calling launch.
 */
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// An app shaped like the system's: creates its view when none exists, pauses the
// frame loop in the background and tells the screens through custom events.
class SampleApp : public Application {
public:
    ~SampleApp() override { log.push_back("destroyed"); }
    bool applicationDidFinishLaunching() override
    {
        Director* director = Director::getInstance();
        // A view that already exists is kept, so its name and frame size are not replaced.
        if (director->getOpenGLView() == nullptr) {
            director->setOpenGLView(GLView::create("main_view"));
        }
        director->setAnimationInterval(0.016666668f);
        director->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
        // The scene is only queued here; it becomes the running one with the first frame.
        director->runWithScene(Scene::create());
        log.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override
    {
        // The loop stops before the event goes out, so listeners already find the animation
        // halted. Coming back to the foreground likewise starts the loop first.
        Director::getInstance()->stopAnimation();
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CALL_EVENT_BACKGROUND");
    }
    void applicationWillEnterForeground() override
    {
        Director::getInstance()->startAnimation();
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CALL_EVENT_FOREGROUND");
    }
    void initGLContextAttrs() override
    {
        // The attributes have to be in place before a view is created, which is why the test
        // expects "attrs" ahead of "launch".
        GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
        log.push_back("attrs");
    }
    std::vector<std::string> log;
};

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SingletonRegistry::releaseAll();
        // The default frame size is static and outlives the singletons, so it is put back for the
        // next test.
        GLView::setDefaultFrameSize({640, 960});
    }
};

TEST_F(ApplicationTest, LaunchCallsSurfaceAttributesThenLaunchAndDrivesFrames)
{
    SampleApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    // Set before launch, because the view is created during it. The fixed width of 640 then gives
    // a height of 1920 * 640 / 1080 = 1137.78.
    app.setFrameSize({1080, 1920});
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(app.log, (std::vector<std::string>{"attrs", "launch"}));
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getViewName(), "main_view");
    EXPECT_NEAR(view->getVisibleSize().height, 1137.78f, 0.01f);

    app.stepFrame();
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    app.stepSeconds(1.0);
    // The single frame above plus 60 frames for one second make 61.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 61u);

    std::vector<std::string> events;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("CALL_EVENT_BACKGROUND", [&](EventCustom*) { events.push_back("bg"); });
    dispatcher->addCustomEventListener("CALL_EVENT_FOREGROUND", [&](EventCustom*) { events.push_back("fg"); });
    app.enterBackground();
    // Frames stepped in the background do not count, so the total stays at 61 and the one frame
    // after the return makes it 62.
    app.stepFrames(10);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 61u);
    app.enterForeground();
    app.stepFrame();
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 62u);
    EXPECT_EQ(events, (std::vector<std::string>{"bg", "fg"}));
}

TEST_F(ApplicationTest, DestroyedThroughTheBaseClass)
{
    bool destroyed = false;
    struct Watched : public SampleApp {
        explicit Watched(bool* flag) : flag_(flag) {}
        ~Watched() override { *flag_ = true; }
        // Points to a local of the test, so the result can still be read after the object is gone.
        bool* flag_;
    };
    Application* base = new Watched(&destroyed);
    EXPECT_EQ(Application::getInstance(), base);
    // Deleting through the base pointer must reach the derived destructor, and it also clears the
    // current instance.
    delete base;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application::getInstance(), nullptr);
}

} // namespace
