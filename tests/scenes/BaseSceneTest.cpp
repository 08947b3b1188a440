// The base screen's other duties: registrations, touches, app events, the shared
// background, and pushing and popping screens through a fade.
#include "tests/ui/ScreenWorld.h"

#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "engine/base/Director.h"
#include "engine/base/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "ui/SpriteEx.h"

namespace {

using ui_test::RecordingScreen;

// Checks what a screen does besides changing scenes, by running recording screens and reading the
// order of their log entries. Being built makes a screen the receiver of alarm and permission
// callbacks, and being destroyed clears them if they still point to it. While running, it takes
// touches, app events and keys; pushed or popped, it logs enter, entered and changed, with a fade
// lying between the first and the other two.
class BaseSceneTest : public ui_test::ScreenWorld {};

TEST_F(BaseSceneTest, TheScreenBuiltLastReceivesAndEachLetsGoOnlyOfItself)
{
    RecordingScreen* first = makeScreen("first", false);
    // These screens are never run, so the test holds its own reference to each and decides with
    // release() when it goes.
    first->retain();
    EXPECT_EQ(AppNativeAlarm::getAlarmCallback(), first);
    EXPECT_EQ(AppNativePlatform::getPermissionCallback(), first);
    RecordingScreen* second = makeScreen("second", false);
    second->retain();
    first->release(); // not the receiver any more: leaves the registrations alone
    // A frame is stepped before the check so that references left to autorelease are dropped as
    // well.
    harness().stepFrame();
    EXPECT_EQ(AppNativeAlarm::getAlarmCallback(), second);
    EXPECT_EQ(AppNativePlatform::getPermissionCallback(), second);
    second->release();
    harness().stepFrame();
    EXPECT_EQ(AppNativeAlarm::getAlarmCallback(), nullptr);
    EXPECT_EQ(AppNativePlatform::getPermissionCallback(), nullptr);
}

TEST_F(BaseSceneTest, AScreenWithoutATouchCallbackSwallowsEverything)
{
    RecordingScreen* screen = RecordingScreen::create("quiet", &calls(), false, nullptr, false);
    harness().runScene(screen);
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        calls().record("below");
        return true;
    };
    // Priority 1 places this listener behind the screen's own, so it would record just those
    // touches that the screen let through.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    calls().clear();
    harness().tap({300.0f, 300.0f});
    EXPECT_EQ(log(), "");
}

TEST_F(BaseSceneTest, AppEventsAndKeysReachTheVirtualSlots)
{
    runScreen("home");
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("CALL_EVENT_BACKGROUND");
    dispatcher->dispatchCustomEvent("CALL_EVENT_FOREGROUND");
    harness().backKey();
    EXPECT_EQ(log(), "home suspend, home resume, home key");
}

TEST_F(BaseSceneTest, TheBackgroundFillsTheHeightCentred)
{
    picojson::object element = ui_test::element(R"({"image": "bg.png", "disp_w": 640, "disp_h": 1136})");
    putPicture("bg.png", 64, 113);
    putPicture("bg_other.png", 32, 32);
    // The cast gives both entries of the list one type, which the loop needs. nullptr takes the
    // element's own picture, a name replaces it.
    for (const char* picture : {static_cast<const char*>(nullptr), "bg_other.png"}) {
        SCOPED_TRACE(picture != nullptr ? picture : "element's picture");
        SpriteEx* bg = BaseScene::createBG(element, picture);
        ASSERT_NE(bg, nullptr);
        // The height of 1136 is scaled to 960, so the width becomes 640 * 960 / 1136 = 540.8 and
        // the margin on each side (640 - 540.8) / 2 = 49.6. The 32 x 32 picture gives the same
        // size, as the element's measures count and not the picture's.
        EXPECT_NEAR(bg->layoutRect.size.width, 540.8f, 1.0f);
        EXPECT_FLOAT_EQ(bg->layoutRect.size.height, 960.0f);
        EXPECT_NEAR(bg->layoutRect.origin.x, 49.6f, 1.0f);
        EXPECT_NEAR(bg->getBoundingBox().size.width, 540.8f, 1.0f);
        EXPECT_NEAR(bg->getBoundingBox().size.height, 960.0f, 0.5f);
    }
}

// Pushing and popping through a fade, frame by frame: each screen comes in once
// and hears the end of its transition once.
TEST_F(BaseSceneTest, PushAndPopWithAFadeEnterEachScreenOnce)
{
    RecordingScreen* below = runScreen("below");
    RecordingScreen* above = makeScreen("above", false);
    BaseScene::pushScene(above, 0.2f);
    harness().stepFrame();
    // During the fade the transition is the running scene. The new screen has entered but hears
    // "entered" and "changed" when the fade ends.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(harness().scene()), nullptr);
    EXPECT_EQ(log(), "above enter");
    harness().stepSeconds(0.3);
    EXPECT_EQ(harness().scene(), above);
    EXPECT_EQ(log(), "above enter, above entered, above changed");
    EXPECT_EQ(engine::Director::getInstance()->getSceneStack().size(), 2u);

    calls().clear();
    BaseScene::popScene(0.2f);
    // Goes on well past the 0.2 s fade, so that a second entry of the screen below would show in
    // the log.
    for (int frame = 0; frame < 60; ++frame) {
        harness().stepFrame();
    }
    EXPECT_EQ(harness().scene(), below);
    EXPECT_EQ(log(), "below enter, below entered, below changed");
    EXPECT_EQ(engine::Director::getInstance()->getSceneStack().size(), 1u);
    EXPECT_TRUE(below->isVisible());
    EXPECT_EQ(BaseScene::getActiveScene(), below);

    // Without a fade the screen below is back at the next frame.
    calls().clear();
    // With a duration of 0 there is no transition in between, and a single frame brings enter,
    // entered and changed together.
    BaseScene::pushScene(makeScreen("again", false), 0.0f);
    harness().stepFrame();
    BaseScene::popScene(0.0f);
    harness().stepFrame();
    EXPECT_EQ(log(), "again enter, again entered, again changed, below enter, below entered, below changed");
}

} // namespace
