/*
 * Checks how the home screen changes its background picture, runs the alarm banner and works
 * through its queue of notices. Tests that depend on the start-up queue save their flags before
 * open(), because the queue is filled while the screen opens; the banner takes the noted alarm
 * when it is started, so that is set afterwards. From there the tests step time and read the
 * scene's own fields, labels and dialogs. Closing one notice leads to the next, so a test must
 * leave time between the tap and the following check.
 */
#include "tests/home/MainSceneWorld.h"

#include "core/AppNativePlatform.h"
#include "data/DataManager.h"
#include "engine/base/Director.h"
#include "engine/platform/PlatformCall.h"
#include "engine/text/Label.h"
#include "home/EventControlBasic.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVSituation.h"
#include "scenes/BaseScene.h"
#include "scenes/SceneFactory.h"
#include "ui/DialogLayer.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

using MainSceneBackgroundTest = MainSceneWorld;

TEST_F(MainSceneBackgroundTest, FirstPictureShowsAtOnceAndLaterOnesFadeOverOneSecond)
{
    ASSERT_NE(open(), nullptr);
    const int first = home->bgNumber;
    ASSERT_GE(first, 0);
    EXPECT_EQ(home->bgFadeSprite, nullptr);
    // The number already shown and a negative number are both refused, and neither may start a
    // fade.
    EXPECT_FALSE(home->updateBG(first));
    EXPECT_FALSE(home->updateBG(-1));
    EXPECT_EQ(home->bgFadeSprite, nullptr);

    ASSERT_TRUE(home->updateBG(first + 1));
    EXPECT_EQ(home->bgNumber, first + 1);
    // The new number counts at once, while the old picture lies over the new one and fades out.
    // That is why the overlay carries the first number and starts fully opaque.
    SpriteEx* overlay = home->bgFadeSprite;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(home->bgFadeNumber, first);
    EXPECT_EQ(overlay->getLocalZOrder(), 0);
    EXPECT_EQ(overlay->getOpacity(), 255);
    harness().stepSeconds(0.5);
    // Half of the one-second fade leaves about 255 / 2, or 128; the margin of 8 allows for the
    // frame steps.
    EXPECT_NEAR(overlay->getOpacity(), 128, 8);
    // At 0.95 s the overlay is still there; the next step reaches 1.05 s, by which time it must be
    // removed and its number set back to -1.
    harness().stepSeconds(0.45);
    EXPECT_EQ(home->bgFadeSprite, overlay);
    harness().stepSeconds(0.1);
    EXPECT_EQ(home->bgFadeSprite, nullptr);
    EXPECT_EQ(home->bgFadeNumber, -1);
}

TEST_F(MainSceneBackgroundTest, BackgroundFollowsTheTimeOfDayAndAnUnknownGroupFallsBack)
{
    // The sample table: akari's group 0 shows 1, 2, 3 by day, evening and night.
    const struct {
        int hour;
        int group;
        int number;
    } cases[] = {{9, 0, 1}, {17, 0, 2}, {23, 0, 3}, {9, 1, 4}, {9, 42, 1}};
    // The number is worked out from the clock and the saved group at each call, so no screen has
    // to be open. Group 42 is not in the table and gets group 0's day picture, 1.
    for (const auto& c : cases) {
        setClock(c.hour, 0);
        ASSERT_TRUE(SVSituation::getInstance()->setGroup(c.group, DataManager::getInstance()->nowCharaID));
        EXPECT_EQ(EventControlBasic::currentBGNum(), c.number) << c.hour << " group " << c.group;
    }
}

TEST_F(MainSceneBackgroundTest, BannerSlidesInStaysAndLeavesAndRefusesASecondStart)
{
    setAlarm(0, 7, 5, 0);
    ASSERT_NE(open(), nullptr);
    // Picks the alarm stored above as number 0, whose 7:05 opens the banner's text.
    BaseScene::_noticedFireType = 0;
    ASSERT_TRUE(home->startInterruptBanner());
    engine::Label* label = harness().findLabel("7:05 起床時間になりました");
    ASSERT_NE(label, nullptr);
    const float visibleHeight = 960.0f;
    EXPECT_GT(label->getPositionY(), visibleHeight); // starts above the top edge
    EXPECT_EQ(label->getLocalZOrder(), 4);
    harness().stepSeconds(0.6);
    EXPECT_LT(label->getPositionY(), visibleHeight);
    // The steps add up to 3.4 s here, with the banner still in view, and to 4.1 s after the next
    // one, when its label must be gone.
    harness().stepSeconds(2.8);
    EXPECT_LT(label->getPositionY(), visibleHeight); // still in after 3.4 s
    // Refused while one banner is up; once it has left, a start is accepted again.
    EXPECT_FALSE(home->startInterruptBanner());
    harness().stepSeconds(0.7);
    EXPECT_EQ(harness().findLabel("7:05 起床時間になりました"), nullptr);
    EXPECT_FALSE(home->bannerShowing);
    EXPECT_TRUE(home->startInterruptBanner());
}

TEST_F(MainSceneBackgroundTest, BannerLeavesOutATimeTheAlarmStoreDoesNotKnow)
{
    ASSERT_NE(open(), nullptr);
    // A store that has no hour for the alarm answers -1.
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        AppNativePlatform::androidClassPath("AppNativeAlarmAndroid"), "getAlarmHour", "(I)I",
        [](const std::vector<engine::PlatformValue>&) { return engine::PlatformValue(-1); }));
    BaseScene::_noticedFireType = 2;
    ASSERT_TRUE(home->startInterruptBanner());
    // With no hour to show, the label is the bare sentence, with no time or space before it.
    EXPECT_NE(harness().findLabel("就寝時間になりました"), nullptr);
}

TEST_F(MainSceneBackgroundTest, BannerWithoutANotedAlarmShowsNothing)
{
    ASSERT_NE(open(), nullptr);
    // True means only that the start was not refused; with no noted alarm no banner comes up.
    EXPECT_TRUE(home->startInterruptBanner());
    EXPECT_FALSE(home->bannerShowing);
}

TEST_F(MainSceneBackgroundTest, ResetNoticeComesBeforeTheCostumeNoticeAndEachClosesIntoTheNext)
{
    // Each of these two saved values puts one notice into the queue when the screen opens.
    ASSERT_TRUE(SVFirstFlag::getInstance()->set("android_set_alarm", false));
    ASSERT_TRUE(SVCostume::getInstance()->setNoticeCostume(1));
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(home->alertQueue, (std::vector<MainScene::Dialog>{MainScene::DIALOG_ALARM_RESET,
                                                                MainScene::DIALOG_UNLOCK_COSTUME}));
    auto* reset = harness().findFirst<DialogLayer>();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getTag(), 3);
    // A touch beside this notice must not close it, so it has to be answered with its button.
    EXPECT_FALSE(reset->closeOnTouchOutside);
    // The second label is tried only if the first cannot be tapped, so either button text will do.
    ASSERT_TRUE(harness().tapLabel("了解") || harness().tapLabel("OK"));
    harness().stepSeconds(1.0);
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("android_set_alarm"));
    auto* costume = harness().findFirst<DialogLayer>();
    ASSERT_NE(costume, nullptr);
    EXPECT_EQ(costume->getTag(), 2);
    ASSERT_TRUE(harness().tapLabel("後で"));
    harness().stepSeconds(1.0);
    std::vector<int> ids;
    // No unlocked costume may be left, whether the store answers false or gives an empty list.
    EXPECT_FALSE(SVCostume::getInstance()->getNoticeCostume(&ids) && !ids.empty());
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
    EXPECT_TRUE(home->alertQueue.empty());
}

TEST_F(MainSceneBackgroundTest, CostumeNoticeThatFindsNoCostumesMovesOn)
{
    ASSERT_NE(open(), nullptr);
    // The queue is filled by hand with no costume notice saved. The first entry then has nothing
    // to show, and the same call must drop it and open the next.
    home->alertQueue = {MainScene::DIALOG_UNLOCK_COSTUME, MainScene::DIALOG_ALARM_RESET};
    EXPECT_TRUE(home->checkShowAlert());
    auto* shown = harness().findFirst<DialogLayer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTag(), 3);
    // The entry of the open dialog stays in the queue while the dialog is up.
    EXPECT_EQ(home->alertQueue, std::vector<MainScene::Dialog>{MainScene::DIALOG_ALARM_RESET});
}

TEST_F(MainSceneBackgroundTest, CostumeNoticeOpensTheSettingsOfTheCharactersItNames)
{
    SceneFactory::_charaSettingScene = [this](bool doors, int chara, int costume) -> BaseScene* {
        return ui_test::RecordingScreen::create("settings " + std::to_string(chara) + " " + std::to_string(costume),
                                                &calls(), doors);
    };
    SceneFactory::_charaTopScene.create = [this](bool doors) -> BaseScene* {
        return ui_test::RecordingScreen::create("charas", &calls(), doors);
    };
    const struct {
        std::vector<int> unlocked;
        const char* button;
        const char* screen; // "" stays home
    } cases[] = {
        {{1}, "人物設定へ", "settings 1 -1"},
        {{1, 2}, "人物選択へ", "charas"},
        {{1}, "後で", ""},
    };
    // One named character leads straight to its settings, with -1 for the costume; two lead to the
    // choice of characters; the last button stays home. Every answer must use up the saved
    // notices, or they would add to the next case.
    for (const auto& c : cases) {
        for (int chara : c.unlocked) {
            ASSERT_TRUE(SVCostume::getInstance()->setNoticeCostume(chara));
        }
        ASSERT_NE(open(), nullptr);
        harness().stepSeconds(0.5);
        calls().clear();
        ASSERT_TRUE(harness().tapLabel(c.button)) << c.button;
        harness().stepSeconds(2.0);
        auto* now = dynamic_cast<ui_test::RecordingScreen*>(harness().director()->getRunningScene());
        // The home screen is no RecordingScreen, so the cast gives null there and the name becomes
        // "", which is what the last case expects.
        EXPECT_EQ(now != nullptr ? now->name() : std::string(), c.screen) << c.button;
        std::vector<int> left;
        EXPECT_FALSE(SVCostume::getInstance()->getNoticeCostume(&left) && !left.empty()) << c.button;
    }
}

TEST_F(MainSceneBackgroundTest, CostumeNoticeStaysHomeWhereTheSettingsAreNotBuilt)
{
    // Without a function to build the settings, the button can only close the notice, and home
    // must remain the running scene.
    SceneFactory::_charaSettingScene = nullptr;
    ASSERT_TRUE(SVCostume::getInstance()->setNoticeCostume(1));
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(harness().tapLabel("人物設定へ"));
    harness().stepSeconds(2.0);
    EXPECT_EQ(harness().director()->getRunningScene(), home);
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
}

} // namespace
} // namespace home_test
