// The gallery replay on the home screen over the sample set: akari's "event_012" is
// her wake-up event after the alarm ("ちゃんと起きられたね。"); at 06:00 her situation
// 1 shows picture 7 for the wake-up trigger and situation 2 picture 7 every day.
#include "tests/home/MainSceneWorld.h"

#include "core/SoundManager.h"
#include "home/CharacterLayer.h"
#include "home/EventControlAlarm.h"
#include "home/EventControlBasic.h"
#include "home/EventControlGallery.h"
#include "home/MainDateLayer.h"
#include "save/SVOption.h"
#include "scenes/SceneFactory.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

class EventControlGalleryTest : public MainSceneWorld {
protected:
    void SetUp() override
    {
        MainSceneWorld::SetUp();
        ASSERT_TRUE(SVOption::getInstance()->setEventSkipEnable(true));
        SceneFactory::_charaSettingScene = [this](bool doors, int chara, int situation) -> BaseScene* {
            calls().record("settings " + std::to_string(chara) + " gallery " + std::to_string(situation));
            return factory("settings")(doors);
        };
    }

    MainScene* replay(const std::string& option)
    {
        const MainScene::_tagReturnInfo info{MainScene::RETURN_GALLERY, option};
        return open(&info);
    }
    EventControlGallery* control() const { return dynamic_cast<EventControlGallery*>(home->getEventControl()); }
    void waitForTheScreenChange()
    {
        engine::Scene* from = harness().scene();
        harness().stepUntil([&] { return harness().scene() != from && !BaseScene::_changingScene; }, 5.0);
    }
    static int musicVolume() { return SoundManager::getInstance()->getSoundBGMVolume(); }
};

TEST_F(EventControlGalleryTest, TheReplayShowsItsSituationsAlarmBackgroundAndTheSkipLeadsBackToTheGallery)
{
    ASSERT_NE(replay("1/event_012"), nullptr);
    EventControlGallery* gallery = control();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->situation, 1);
    EXPECT_EQ(gallery->actionName, "event_012");
    EXPECT_EQ(home->bgNumber, 7);
    EXPECT_NE(EventControlAlarm::getBGNum(0), 7) << "her own situation's wake-up picture is another";
    EXPECT_FALSE(home->dateLayer->isVisible());
    EXPECT_FALSE(home->getTabbar()->isVisible());
    EXPECT_TRUE(home->alarmHold);
    EXPECT_TRUE(home->eventPlayer->playing);
    EXPECT_NE(harness().findLabel("ちゃんと起きられたね。"), nullptr);

    MenuEx* skip = home->getCharacterLayer()->getEventSkipButton();
    ASSERT_TRUE(skip->isVisible());
    calls().clear();
    harness().tapNode(skip);
    harness().stepSeconds(0.3);
    EXPECT_FALSE(home->eventPlayer->playing);
    EXPECT_LT(musicVolume(), SVOption::getInstance()->getBGMVol()) << "the music fades on the way to the gallery";
    waitForTheScreenChange();
    EXPECT_EQ(calls().joined(", ").rfind("settings 0 gallery 1, build settings doors", 0), 0u) << log();
}

TEST_F(EventControlGalleryTest, AReplayWithoutItsEventGoesOnAsIfItHadEnded)
{
    ASSERT_NE(replay("2/event_999"), nullptr);
    ASSERT_NE(control(), nullptr);
    EXPECT_FALSE(home->eventPlayer->playing);
    EXPECT_EQ(home->bgNumber, 7) << "situation 2's everyday picture";
    waitForTheScreenChange();
    EXPECT_EQ(calls().joined(", ").rfind("settings 0 gallery 2", 0), 0u) << log();

    // Without the settings screen to go back to, a fresh home screen takes over.
    SceneFactory::_charaSettingScene = nullptr;
    ASSERT_NE(replay("2/event_999"), nullptr);
    waitForTheScreenChange();
    auto* next = dynamic_cast<MainScene*>(harness().scene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(next->getEventControl()), nullptr);
    EXPECT_TRUE(next->dateLayer->isVisible());
}

TEST_F(EventControlGalleryTest, AnOptionOtherThanASituationAndAnActionIsRefused)
{
    for (const char* option : {"", "x", "-1/a", "1/", "/event_012", "1a/event_012", "+1/event_012"}) {
        SCOPED_TRACE(option);
        ASSERT_NE(replay(option), nullptr);
        EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
        EXPECT_TRUE(home->dateLayer->isVisible());
        EXPECT_FALSE(home->alarmHold);
    }
}

TEST_F(EventControlGalleryTest, AnAlarmDuringTheReplaySlidesInTheBannerAndEndsInAFreshHomeScreenKeepingTheMusic)
{
    moveTo(3, 6, 59);
    setAlarm(0, 7, 0, 0);
    ASSERT_NE(replay("1/event_012"), nullptr);
    moveTo(3, 7, 0);
    harness().stepSeconds(0.2);
    ASSERT_NE(control(), nullptr) << "the replay keeps its mode";
    EXPECT_TRUE(control()->alarmInterrupted);
    EXPECT_TRUE(home->bannerShowing);
    EXPECT_NE(harness().findLabel("7:00 起床時間になりました"), nullptr);
    EXPECT_EQ(dialog(), nullptr) << "no alarm notice over the replay";
    EXPECT_TRUE(home->eventPlayer->playing) << "the replay goes on";

    calls().clear();
    ASSERT_TRUE(harness().stepUntil([&] { return !home->eventPlayer->playing; }, 30.0));
    harness().stepSeconds(0.3);
    EXPECT_EQ(musicVolume(), SVOption::getInstance()->getBGMVol()) << "the music is kept";
    waitForTheScreenChange();
    EXPECT_EQ(log().find("settings"), std::string::npos) << log();
    auto* next = dynamic_cast<MainScene*>(harness().scene());
    ASSERT_NE(next, nullptr);
    harness().stepSeconds(0.3);
    EXPECT_NE(dynamic_cast<EventControlAlarm*>(next->getEventControl()), nullptr);
    EXPECT_NE(dialog(), nullptr) << "the alarm notice on the fresh home screen";
}

} // namespace
} // namespace home_test
