// The application object on the sample resources with the desktop Android part:
// the launch, the pause and resume, and what it releases.
#include "android/AndroidDesktop.h"
#include "android/AppNativeAlarmAndroid.h"
#include "android/AppNativeSoundAndroid.h"
#include "android/DeviceTrace.h"
#include "core/AppNativeAlarm.h"
#include "core/AppNativeSound.h"
#include "core/CharaclockApplication.h"
#include "core/FirstScene.h"
#include "core/SSPlatformHooks.h"
#include "data/DataManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "scenes/SplashScene.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SystemSingletons.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::GLView;

constexpr int64_t kMorning = 1714600800000; // 2024-05-02 07:00 in Tokyo

// Runs the whole application in the test process. Setting up and releasing are separate helpers,
// so that a test can end one run and start another on the same writable folder, like a restart of
// the app.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override { prepareWorld(); }
    void TearDown() override { releaseWorld(); }

    // Sets the paths, the clock and the desktop Android part. This has to come before launch,
    // which already reads resources and calls the bridges.
    void prepareWorld()
    {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(test_support::resourceDir());
        files->setWritablePath(dir.str());
        engine::DeviceClock::setFixedMillis(kMorning);
        ASSERT_TRUE(android_desktop::registerAll());
    }

    // Everything but the files in the writable directory, as when the process ends.
    void releaseWorld()
    {
        // The background state is static and would outlast the application object, so a paused
        // application is resumed while there is still one to resume.
        if (CharaclockApplication::isInBackground()) {
            heldApplication()->applicationWillEnterForeground();
        }
        // The application goes first, since its destructor releases the bridges; the singletons
        // and the desktop Android classes follow.
        releaseHeldApplication();
        test_support::releaseSystemSingletons();
        android_desktop::AppNativeSoundAndroid::shutdown();
        android_desktop::AppNativeAlarmAndroid::shutdown();
        // The trace collects the device calls of a whole run. Clearing it here lets a second
        // launch in the same test be counted alone.
        android_desktop::DeviceTrace::clear();
        SSResetTextureSlots();
        Director::destroyInstance();
        // The default frame is static too, so a size chosen by one test would otherwise reach the
        // next one.
        GLView::setDefaultFrameSize({640, 960});
    }

    // Starts the application as the platform would and steps one frame, after which a scene is
    // running. The frame size has to be set before launch, because launch creates the view and
    // picks the screen variant from it. The returned object stays owned by the startup code.
    CharaclockApplication* launch(engine::Size frame = {1080, 1920})
    {
        appStartupEntry(nullptr);
        CharaclockApplication* app = heldApplication();
        app->setFrameSize(frame);
        EXPECT_TRUE(app->launch());
        app->stepFrame();
        return app;
    }

    // Belongs to the fixture and not to a run, so save files survive releaseWorld and are there
    // for a second launch.
    test_support::TempDir dir;
};

TEST_F(LaunchTest, ScreenVariantFollowsTheSinglePrecisionRatio)
{
    struct Case {
        float w, h;
        int variant;
    };
    // The variant depends on height divided by width, and its numbers do not follow the order of
    // the ratios. From tall to wide they run 4, 0, 1, 2, 3: 2340/1080 is about 2.17 and gives 4,
    // 2280/1080 is about 2.11 and gives 0, 1024/640 is 1.6 and gives 1, 960/640 is 1.5 and gives
    // 2, and 1024/768 is about 1.33 and gives 3.
    const Case cases[] = {
        {640, 1136, 0}, {640, 1024, 1},  {640, 960, 2},   {640, 853, 3},   {640, 1386, 4},  {1080, 1920, 0},
        {1080, 2160, 0}, {1080, 2280, 0}, {1080, 2340, 4}, {800, 1280, 1},  {768, 1024, 3},
        // At the thresholds: 1770/1000 is 1.7699999809 in single precision, below 1.77.
        {1000, 1770, 1}, {100, 216, 4},   {100, 159, 1},   {100, 149, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharaclockApplication::screenVariant({c.w, c.h}), c.variant) << c.w << "x" << c.h;
    }
}

TEST_F(LaunchTest, LaunchCreatesTheViewSetsTheFrameLoopAndRunsTheFirstScene)
{
    // Switched on beforehand, so that finding it off later proves that launch did it.
    Director::getInstance()->setDisplayStats(true);
    ASSERT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    launch({1080, 2340});

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), CharaclockApplication::kViewName);
    EXPECT_EQ(view->getFrameSize().width, 1080.0f);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(view->getDesignResolutionSize().width, 640.0f);
    // With the width fixed at 640 the height follows the frame: 640 * 2340 / 1080 is about 1386.7.
    EXPECT_NEAR(view->getVisibleSize().height, 640.0f * 2340.0f / 1080.0f, 0.01f);
    EXPECT_EQ(DataManager::_displayMode, 4);
    // One sixtieth of a second in single precision, compared exactly.
    EXPECT_EQ(director->getAnimationInterval(), 0.016666668f);
    EXPECT_FALSE(director->isDisplayStats());
    const engine::GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // The resource root comes first and the folders follow in this order; comparing the vectors
    // checks the order as well as the contents.
    std::vector<std::string> expected{test_support::resourceDir()};
    for (const char* path : {"image/", "image/in_bg/", "image/in_character/", "json/", "json/scene/", "json/script/",
                             "json/download/", "sample/", "text/", "text/about/"}) {
        expected.push_back(test_support::resourceDir() + path);
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);

    EXPECT_GT(android_desktop::AppNativeAlarmAndroid::scheduler().holidays().size(), 0u)
        << "the alarm bridge handed the holiday table over";
    // Peeking does not create the bridge, so a non-null result means that launch made it.
    EXPECT_NE(AppNativeSound::peekInstance(), nullptr);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<SplashScene*>(director->getRunningScene()), nullptr) << "the splash runs first";
}

TEST_F(LaunchTest, AViewTheGlueMadeIsKept)
{
    // The two sizes lead to different variants: 1136/640 is 1.775 and gives 0, while the frame
    // passed to launch would give 4.
    GLView* glue = GLView::createWithFrameSize("glue_view", {640, 1136});
    Director::getInstance()->setOpenGLView(glue);
    launch({1080, 2340});
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), glue);
    EXPECT_EQ(DataManager::_displayMode, 0) << "the variant of the glue's view, not of the default frame";
}

TEST_F(LaunchTest, ABootOfAReturningUserCarriesItsIdAndKeepsItsCharacter)
{
    launch();
    const std::string id = SaveManager::getInstance()->getUserID();
    ASSERT_EQ(id.size(), 40u);
    // The user chose another character, which is only valid with its event table.
    ASSERT_TRUE(SaveManager::getInstance()->setNowCharaID(1));
    // Writes the choice to the folder that both runs share; the second launch can learn of it only
    // from there.
    ASSERT_TRUE(SaveManager::getInstance()->writeSaveData());
    // Ends the first run by hand. TearDown releases the second one later.
    releaseWorld();

    prepareWorld();
    // Capturing starts after the first run, so only messages of the second launch are searched.
    test_support::LogCapture log;
    launch();
    EXPECT_EQ(SaveManager::getInstance()->getUserID(), id);
    EXPECT_EQ(DataManager::getInstance()->nowCharaID, 1);
    EXPECT_FALSE(log.contains("refused")) << "the event tables were there when the save data made it current";
    std::vector<std::string> boots;
    for (const auto& entry : android_desktop::DeviceTrace::entries()) {
        if (entry.detail.find("appli_boot_date") != std::string::npos) {
            boots.push_back(entry.detail);
        }
    }
    // The first run's boot event was cleared with the trace, so exactly one is left, and it must
    // carry the id made in the first run.
    ASSERT_EQ(boots.size(), 1u);
    EXPECT_NE(boots[0].find("user_id:" + id), std::string::npos) << boots[0];
}

TEST_F(LaunchTest, EachPausePostsOneBackgroundAndEachResumeAfterItOneForeground)
{
    CharaclockApplication* app = launch();
    Director* director = Director::getInstance();
    // The listeners refer to this local vector, so the test has to end in the foreground:
    // otherwise the resume in releaseWorld would post an event after the vector is gone.
    std::vector<std::string> events;
    director->getEventDispatcher()->addCustomEventListener(CharaclockApplication::kBackgroundEvent,
                                                           [&](engine::EventCustom*) { events.push_back("bg"); });
    director->getEventDispatcher()->addCustomEventListener(CharaclockApplication::kForegroundEvent,
                                                           [&](engine::EventCustom*) { events.push_back("fg"); });

    // A resume without a pause before it must post nothing and leave the animation running.
    app->enterForeground();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(director->isAnimating());

    app->enterBackground();
    app->enterBackground();
    EXPECT_EQ(events, (std::vector<std::string>{"bg"}));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(CharaclockApplication::isInBackground());
    // Steps taken while paused must not raise the frame count.
    const uint64_t frames = director->getTotalFrames();
    app->stepFrames(5);
    EXPECT_EQ(director->getTotalFrames(), frames);

    app->enterForeground();
    app->enterForeground();
    EXPECT_EQ(events, (std::vector<std::string>{"bg", "fg"}));
    EXPECT_TRUE(director->isAnimating());
    // One step adds one frame, so the five steps skipped during the pause are not made up.
    app->stepFrame();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(LaunchTest, TheKeptObjectIsReplacedAndItsDestructorReleasesTheBridges)
{
    launch();
    CharaclockApplication* first = heldApplication();
    // A second start replaces the kept object without launching the new one, so the sound bridge
    // released with the old object stays absent.
    appStartupEntry(nullptr);
    // The old pointer is only compared here; it must not be followed after the replacement.
    EXPECT_NE(heldApplication(), first);
    EXPECT_EQ(engine::Application::getInstance(), heldApplication());
    EXPECT_EQ(AppNativeSound::peekInstance(), nullptr);

    // A new alarm bridge is made, and tells the Android part again.
    test_support::FakeAndroidClass alarm("AppNativeAlarmAndroid");
    alarm.on("initAppCall", "(Ljava/lang/String;)V", engine::PlatformValue());
    AppNativeAlarm::getInstance();
    EXPECT_EQ(alarm.count("initAppCall"), 1u);
}

} // namespace
