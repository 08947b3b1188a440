// The door scene change, watched on the virtual clock as a person would see it.
#include "tests/ui/ScreenWorld.h"

#include "core/SoundManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "ui/MenuEx.h"

namespace {

using ui_test::RecordingScreen;

// Drives a change from one recording screen to another and looks at it at chosen moments: where
// the doors stand, whether the loading text is up, what the screens have logged and how loud the
// music is. changeScene starts the change and BaseScene::_changingScene stays true until a change
// with doors has ended, so the tests wait on that flag or on the loading text through
// secondsUntil. The expected times are sums of the 0.5 s door slides and the 0.01 s pauses between
// the steps.
class BaseSceneChangeTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        engine::DeviceClock::setFixedMillis(1'700'000'000'000);
        // Fine frames, so that the 0.01 s pauses can be told apart.
        engine::Director::getInstance()->setAnimationInterval(0.005f);
    }
    bool loadingShown()
    {
        for (engine::Label* label : harness().findAll<engine::Label>()) {
            if (label->getString() == "読み込み中") {
                return true;
            }
        }
        return false;
    }
    // Seconds until `done`, stepping frames; -1 if it did not happen within 2 s.
    double secondsUntil(const std::function<bool()>& done)
    {
        // The result counts from this call, so a caller that has already stepped time adds it
        // itself, as in 0.25 + closed.
        const double start = harness().elapsedSeconds();
        return harness().stepUntil(done, 2.0) ? harness().elapsedSeconds() - start : -1.0;
    }
    // Index 0 is the left door and 1 the right one: closed they stand at 160 and 480, opened at
    // -160 and 800.
    static float doorX(BaseScene* screen, int index) { return screen->getDoors().at(index).door->getPositionX(); }
};

TEST_F(BaseSceneChangeTest, DoorsCloseTheNextScreenIsBuiltAndItsDoorsOpen)
{
    RecordingScreen* home = runScreen("home");
    ASSERT_EQ(home->getDoors().size(), 2u);
    EXPECT_FALSE(home->getDoors()[0].door->isVisible());

    // The second argument asks for doors, the third keeps the music playing instead of fading it.
    ASSERT_TRUE(home->changeScene(factory("next"), true, false));
    EXPECT_TRUE(BaseScene::_changingScene);
    EXPECT_EQ(log(), "home leaving");
    EXPECT_NE(home->getTouchBlock(), nullptr);
    harness().stepSeconds(0.25);
    // Halfway: each door has come half its width in from its side.
    EXPECT_NEAR(doorX(home, 0), 0.0f, 4.0f);
    // The right door goes from 800 to 480, so halfway is 640. At an even speed a frame moves it
    // 3.2, which the tolerance of 4 lets through.
    EXPECT_NEAR(doorX(home, 1), 640.0f, 4.0f);
    // A change under way turns down further requests, with or without doors; the log below still
    // holds a single "home leaving".
    EXPECT_FALSE(home->changeScene(factory("other"), true, false));
    EXPECT_FALSE(home->changeScene(factory("other"), false, false));

    const double closed = secondsUntil([&] { return loadingShown(); });
    EXPECT_NEAR(0.25 + closed, 0.5, 0.01);
    EXPECT_FLOAT_EQ(doorX(home, 0), 160.0f);
    EXPECT_FLOAT_EQ(doorX(home, 1), 480.0f);
    EXPECT_EQ(log(), "home leaving");

    const double built = secondsUntil([&] { return calls().count("build next doors") == 1; });
    // The new screen is built one pause after the doors have shut; 0.006 allows for one frame
    // either way.
    EXPECT_NEAR(built, 0.01, 0.006);
    // The built screen becomes the running scene at the next frame, so it cannot be looked up
    // before this step.
    harness().stepFrame();
    auto* next = dynamic_cast<RecordingScreen*>(harness().scene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "next");
    // Behind its closed doors the new screen waits with its entry.
    EXPECT_TRUE(next->getDoors()[0].door->isVisible());
    // The new screen's doors stand exactly where the old screen's doors closed, so the swap behind
    // them does not show.
    EXPECT_FLOAT_EQ(doorX(next, 0), 160.0f);
    EXPECT_TRUE(BaseScene::_changingScene);

    const double opened = secondsUntil([&] { return !BaseScene::_changingScene; });
    EXPECT_NEAR(opened, 0.01 + 0.5 + 0.01, 0.012);
    EXPECT_FLOAT_EQ(doorX(next, 0), -160.0f);
    EXPECT_FLOAT_EQ(doorX(next, 1), 800.0f);
    EXPECT_EQ(next->getTouchBlock(), nullptr);
    // Half a second more gives a repeated entry or a second "next changed" time to turn up in the
    // log.
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "home leaving, build next doors, next enter, next entered, next changed");
}

TEST_F(BaseSceneChangeTest, TheDoorsMeetInTheMiddleWithTheirHandlesThere)
{
    RecordingScreen* home = runScreen("home");
    const auto& doors = home->getDoors();
    EXPECT_EQ(doors[0].home, engine::Vec2(160.0f, 480.0f));
    EXPECT_EQ(doors[1].home, engine::Vec2(480.0f, 480.0f));
    EXPECT_EQ(doors[0].door->getLocalZOrder(), 9998);
    // Takes the handle to be the door's last child. Its position is in the door's own space and
    // has to be converted before it can be compared with the middle of the screen.
    auto handleX = [](engine::Node* door) {
        engine::Node* handle = door->getChildren().back();
        return door->convertToWorldSpace(handle->getPosition()).x;
    };
    EXPECT_FLOAT_EQ(handleX(doors[0].door), 320.0f - 36.0f);
    EXPECT_FLOAT_EQ(handleX(doors[1].door), 320.0f + 36.0f);
}

TEST_F(BaseSceneChangeTest, TouchesDuringAChangeReachNoScreen)
{
    RecordingScreen* home = runScreen("home");
    ASSERT_TRUE(home->changeScene(factory("next"), true, false));
    int taps = 0;
    // The limit of 200 ends the loop if the change never finishes; the assertion after it tells
    // that case from a normal end.
    while (BaseScene::_changingScene && taps < 200) {
        harness().tap({100.0f, 100.0f});
        harness().stepSeconds(0.02);
        ++taps;
    }
    ASSERT_FALSE(BaseScene::_changingScene);
    // The change lasts about 1.03 s, so steps of 0.02 s leave room for some 50 taps; more than 40
    // shows that the touches covered it.
    EXPECT_GT(taps, 40);
    EXPECT_EQ(calls().withPrefix("home touch").size() + calls().withPrefix("next touch").size(), 0u);
    harness().tap({100.0f, 100.0f});
    EXPECT_EQ(calls().withPrefix("next touch").size(), 2u);
}

TEST_F(BaseSceneChangeTest, WithoutDoorsTheSwapIsImmediate)
{
    RecordingScreen* home = runScreen("home");
    ASSERT_TRUE(home->changeScene(factory("next"), false, false));
    EXPECT_FALSE(BaseScene::_changingScene);
    // The factory has already run inside changeScene, while the entry of the new screen waits for
    // the next frame.
    EXPECT_EQ(log(), "home leaving, build next plain");
    harness().stepFrame();
    EXPECT_EQ(log(), "home leaving, build next plain, next enter, next entered, next changed");
    EXPECT_FALSE(static_cast<RecordingScreen*>(harness().scene())->getDoors()[0].door->isVisible());

    // The plain form of the change.
    calls().clear();
    auto* next = static_cast<RecordingScreen*>(harness().scene());
    // This factory takes no argument and makes the screen directly, so no "build" record appears
    // in the log.
    ASSERT_TRUE(next->customChangeScene([this]() -> BaseScene* { return makeScreen("third", false); }, false, true));
    harness().stepFrame();
    EXPECT_EQ(log(), "next leaving, third enter, third entered, third changed");
    auto* third = static_cast<RecordingScreen*>(harness().scene());
    EXPECT_FALSE(third->changeScene(nullptr, true, false));
    EXPECT_FALSE(third->customChangeScene(nullptr, false, false));
}

TEST_F(BaseSceneChangeTest, ANextScreenThatCannotBeBuiltReopensTheDoorsHere)
{
    RecordingScreen* home = runScreen("home", false, "bgm_home");
    ASSERT_EQ(SoundManager::getInstance()->getSoundBGMVolume(), 80);
    // The answer is true although the build will fail, because with doors the factory runs after
    // they have shut.
    ASSERT_TRUE(home->changeScene([](bool) -> BaseScene* { return nullptr; }, true, false));
    const double reopened = secondsUntil([&] { return !BaseScene::_changingScene; });
    EXPECT_NEAR(reopened, 0.5 + 0.01 + 0.01 + 0.5 + 0.01, 0.02);
    EXPECT_EQ(harness().scene(), home);
    EXPECT_EQ(home->getTouchBlock(), nullptr);
    EXPECT_FALSE(loadingShown());
    EXPECT_FLOAT_EQ(doorX(home, 0), -160.0f);
    // The fade reaches 0 after 0.4 s, before the doors have shut, so 80 here means that the volume
    // was put back.
    EXPECT_EQ(SoundManager::getInstance()->getSoundBGMVolume(), 80);
    EXPECT_TRUE(harness().log().contains("could not be built"));
    // The screen never left: no second entry; touches and changes work again.
    EXPECT_EQ(log(), "home leaving");
    harness().tap({100.0f, 100.0f});
    EXPECT_EQ(calls().count("home touch began"), 1u);
    EXPECT_TRUE(home->changeScene(factory("next"), false, false));

    // Without doors nothing happens and the caller hears so.
    RecordingScreen* again = runScreen("again");
    EXPECT_FALSE(again->changeScene([](bool) -> BaseScene* { return nullptr; }, false, false));
}

TEST_F(BaseSceneChangeTest, TheMusicFadesLinearlyOver400Milliseconds)
{
    RecordingScreen* home = runScreen("home", false, "bgm_home");
    SoundManager* sound = SoundManager::getInstance();
    ASSERT_EQ(sound->getSoundBGMVolume(), 80);
    ASSERT_TRUE(home->changeScene(factory("next", "bgm_title"), true, false));
    harness().stepSeconds(0.1);
    // From 80 to 0 in 400 ms is 20 for each 100 ms, hence 60, 40 and 0 at the three checks; one
    // frame makes a difference of 1.
    EXPECT_NEAR(sound->getSoundBGMVolume(), 60, 2);
    harness().stepSeconds(0.1);
    EXPECT_NEAR(sound->getSoundBGMVolume(), 40, 2);
    harness().stepSeconds(0.2);
    EXPECT_EQ(sound->getSoundBGMVolume(), 0);
    // The next screen's music starts at the option volume.
    ASSERT_GT(secondsUntil([&] { return !BaseScene::_changingScene; }), 0.0);
    EXPECT_EQ(sound->getSoundBGMVolume(), 80);
}

TEST_F(BaseSceneChangeTest, KeepingTheMusicSkipsTheFade)
{
    RecordingScreen* home = runScreen("home", false, "bgm_home");
    ASSERT_TRUE(home->changeScene(factory("next", "bgm_home"), true, true));
    harness().stepSeconds(0.3);
    // With a fade the volume would be down to about 20 by now.
    EXPECT_EQ(SoundManager::getInstance()->getSoundBGMVolume(), 80);
}

} // namespace
