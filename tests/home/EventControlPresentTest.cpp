// The present reaction on the home screen over the sample set: akari's 花束 (item 0)
// is a favourite (level 2, 5 points), her "良い" reaction says
// "わあ、これ欲しかったの！ありがとう！" and her "普通" one "ありがとう、大事にするね。".
#include "tests/home/MainSceneWorld.h"

#include "core/SoundManager.h"
#include "engine/audio/SoundPlayer.h"
#include "home/CharacterLayer.h"
#include "home/EventControlAlarm.h"
#include "home/EventControlBasic.h"
#include "home/EventControlPresent.h"
#include "home/MainDateLayer.h"
#include "home/PresentSelectLayer.h"
#include "save/SVFirstFlag.h"
#include "save/SVNewFlag.h"
#include "save/SVOption.h"
#include "save/SaveManager.h"
#include "tests/home/DownloadedPacks.h"
#include "tests/support/SnapshotFile.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/ScrollViewEx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace home_test {
namespace {

const char* const kGoodLine = "わあ、これ欲しかったの！ありがとう！";
const char* const kPlainLine = "ありがとう、大事にするね。";

class EventControlPresentTest : public MainSceneWorld {
protected:
    void SetUp() override
    {
        MainSceneWorld::SetUp();
        standInDownloadedPacks({"akari_base"});
        ASSERT_TRUE(SVFirstFlag::getInstance()->save("present_tutorial", true));
        ASSERT_TRUE(SVOption::getInstance()->setEventSkipEnable(true));
    }

    MainScene* react(const std::string& option)
    {
        const MainScene::_tagReturnInfo info{MainScene::RETURN_PRESENT, option};
        return open(&info);
    }
    EventControlPresent* control() const { return dynamic_cast<EventControlPresent*>(home->getEventControl()); }
    static void setFavorite(int value) { ASSERT_TRUE(SaveManager::getInstance()->setFavoriteValue(value, 0)); }
    // The one dialog on screen, without the buttons' captions.
    std::string dialogMessage()
    {
        DialogLayer* shown = harness().findFirst<DialogLayer>();
        return shown == nullptr ? "" : texts(shown).front();
    }
    void waitForTheEventEnd()
    {
        ASSERT_TRUE(harness().stepUntil([&] { return !home->eventPlayer->playing; }, 30.0));
        harness().stepSeconds(0.1);
    }
    // The home screen that follows the running one after its doors.
    MainScene* nextHome()
    {
        MainScene* from = home;
        harness().stepUntil([&] { return harness().scene() != from && !BaseScene::_changingScene; }, 5.0);
        home = dynamic_cast<MainScene*>(harness().scene());
        return home != from ? home : nullptr;
    }
    static int musicVolume() { return SoundManager::getInstance()->getSoundBGMVolume(); }
};

TEST_F(EventControlPresentTest, AGiftFromTheSubMenuLeavesForItsReactionKeepingTheMusic)
{
    ASSERT_TRUE(SaveManager::getInstance()->setPresentCount(0, 3));
    ASSERT_TRUE(SVNewFlag::getInstance()->setPresentItem(0, true));
    ASSERT_NE(open(), nullptr);
    NewIcon* badge = home->subMenuLayer->newIcons.at(static_cast<MainCommon::SubMenu>(0));
    ASSERT_TRUE(badge->isVisible());

    // The present button is the first of the sub-menu's row.
    std::vector<MenuEx*> row = harness().findAll<MenuEx>(home->subMenuLayer);
    ASSERT_EQ(row.size(), 3u);
    const auto leftmost = std::min_element(row.begin(), row.end(), [&](MenuEx* a, MenuEx* b) {
        return harness().screenBox(a).getMinX() < harness().screenBox(b).getMinX();
    });
    engine::SoundPlayer::getInstance()->clearEvents();
    harness().tapNode(*leftmost);
    harness().stepSeconds(0.3);
    auto* list = dynamic_cast<PresentSelectLayer*>(home->subWindow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(effectsPlayed().front().substr(0, 6), "se_02@");

    // The give button is the third button of the flowers' row.
    std::vector<MenuEx*> flowers;
    for (MenuEx* button : harness().findAll<MenuEx>(list->listView->getContainer())) {
        int id = -1;
        if (button->getOptionValue(&id) && id == 0) {
            flowers.push_back(button);
        }
    }
    ASSERT_EQ(flowers.size(), 4u);
    harness().tapNode(flowers[2]);
    harness().stepSeconds(0.3);
    ASSERT_NE(harness().findLabel("花束1個を「あかり」に贈ります。"), nullptr);
    const int volume = musicVolume();
    tapLabel("はい");
    harness().stepSeconds(0.5);
    EXPECT_FALSE(badge->isVisible()) << "the new marks are cleared as the list closes";
    EXPECT_TRUE(BaseScene::_changingScene);
    EXPECT_EQ(musicVolume(), volume) << "the music is kept through the doors";

    ASSERT_NE(nextHome(), nullptr);
    EventControlPresent* reaction = control();
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(reaction->returnParam, "0/2/1/5");
    EXPECT_EQ(SaveManager::getInstance()->getPresentCount(0), 2);
    EXPECT_EQ(SaveManager::getInstance()->getFavoriteValue(0), 5);
    EXPECT_TRUE(home->eventPlayer->playing);
    EXPECT_NE(harness().findLabel(kGoodLine), nullptr);
    EXPECT_FALSE(home->dateLayer->isVisible());
}

TEST_F(EventControlPresentTest, TheReactionOfTheLevelThenThePointsDialogThenAFreshHomeScreen)
{
    const struct {
        const char* option;
        int favorite;
        const char* line; // null: nothing plays
        const char* message;
    } cases[] = {
        {"2/2/3/20", 10, kGoodLine, "「触れ合う」ポイントが\n6つ溜まりました。"},
        {"0/0/1/5", 10, kPlainLine, "「触れ合う」ポイントが\n0つ溜まりました。"},
        {"1/1/2/15", 30, kPlainLine, "「触れ合う」ポイントが\n満タンになりました。"},
        // A level no reaction has: on at once as after its event.
        {"1/3/2/15", 10, nullptr, "「触れ合う」ポイントが\n3つ溜まりました。"},
        {"1/-1/2/15", 10, nullptr, "「触れ合う」ポイントが\n3つ溜まりました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        setFavorite(c.favorite);
        engine::SoundPlayer::getInstance()->clearEvents();
        ASSERT_NE(react(c.option), nullptr);
        ASSERT_NE(control(), nullptr);
        EXPECT_FALSE(home->dateLayer->isVisible());
        EXPECT_FALSE(home->getTabbar()->isVisible());
        if (c.line != nullptr) {
            EXPECT_TRUE(home->eventPlayer->playing);
            EXPECT_NE(harness().findLabel(c.line), nullptr);
            EXPECT_EQ(dialogMessage(), "") << "the dialog waits for the reaction";
            waitForTheEventEnd();
        } else {
            EXPECT_FALSE(home->eventPlayer->playing);
        }
        EXPECT_EQ(dialogMessage(), c.message);
        const std::vector<std::string> effects = effectsPlayed();
        EXPECT_NE(std::find_if(effects.begin(), effects.end(), [](const std::string& e) { return e.rfind("se_04@", 0) == 0; }),
                  effects.end());

        // Only the button closes it.
        harness().tap(engine::Vec2(10.0f, 10.0f));
        harness().stepSeconds(0.3);
        ASSERT_EQ(dialogMessage(), c.message);
        tapLabel("了解");
        harness().stepSeconds(0.3);
        EXPECT_EQ(musicVolume(), SVOption::getInstance()->getBGMVol()) << "the music is kept";
        ASSERT_NE(nextHome(), nullptr);
        EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
        EXPECT_TRUE(home->dateLayer->isVisible());
        EXPECT_FALSE(home->alarmHold);
    }
}

TEST_F(EventControlPresentTest, SkippingTheReactionShowsThePointsDialogAtOnce)
{
    setFavorite(10);
    ASSERT_NE(react("2/2/3/20"), nullptr);
    ASSERT_TRUE(home->eventPlayer->playing);
    harness().tapNode(home->getCharacterLayer()->getEventSkipButton());
    harness().stepSeconds(0.3);
    EXPECT_FALSE(home->eventPlayer->playing);
    EXPECT_EQ(dialogMessage(), "「触れ合う」ポイントが\n6つ溜まりました。");
}

TEST_F(EventControlPresentTest, TheReactionStandsWithoutTheHomeUiAndThePointsDialogCoversIt)
{
    setFavorite(10);
    ASSERT_NE(open(), nullptr);
    // The tab bar's back button at the bottom left, and the middle of the screen.
    const engine::Image ordinary = shoot("home_before_present");
    ASSERT_NE(react("2/2/3/20"), nullptr);
    harness().stepSeconds(0.5);
    const engine::Image reaction = shoot("home_present_reaction");
    EXPECT_FALSE(nearColour(test_support::pixelAt(reaction, 60, 920), test_support::pixelAt(ordinary, 60, 920), 10))
        << "the tab bar is hidden";
    waitForTheEventEnd();
    harness().stepSeconds(0.5);
    const engine::Image points = shoot("home_present_points");
    EXPECT_FALSE(nearColour(test_support::pixelAt(points, 320, 480), test_support::pixelAt(reaction, 320, 480), 10))
        << "the dialog stands in the middle";
    EXPECT_TRUE(hasInk(points, harness().findLabel("「触れ合う」ポイントが\n6つ溜まりました。")));
}

TEST_F(EventControlPresentTest, AnOptionThatIsNotFourWholeNumbersLeavesTheOrdinaryMode)
{
    for (const char* option : {"", "x", "1/2/3", "1/2/3/", "1//3/4", "1/2/3/4/5", "a/2/3/4", "1/2/3/4x", "1/ 2/3/4"}) {
        SCOPED_TRACE(option);
        ASSERT_NE(react(option), nullptr);
        EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
        EXPECT_TRUE(home->dateLayer->isVisible());
        EXPECT_FALSE(home->alarmHold);
        EXPECT_EQ(dialogMessage(), "");
    }
}

TEST_F(EventControlPresentTest, AnAlarmDuringTheReactionSlidesInTheBannerAndTheNextHomeAnswersIt)
{
    setFavorite(10);
    moveTo(3, 6, 59);
    setAlarm(0, 7, 0, 0);
    ASSERT_NE(react("2/2/3/20"), nullptr);
    ASSERT_TRUE(home->alarmHold);
    moveTo(3, 7, 0);
    harness().stepSeconds(0.2);
    EXPECT_NE(control(), nullptr) << "the reaction keeps its mode";
    EXPECT_TRUE(home->bannerShowing);
    EXPECT_NE(harness().findLabel("7:00 起床時間になりました"), nullptr);
    EXPECT_EQ(dialog(), nullptr) << "no alarm notice over the reaction";
    EXPECT_TRUE(home->eventPlayer->playing);

    waitForTheEventEnd();
    tapLabel("了解");
    ASSERT_NE(nextHome(), nullptr);
    harness().stepSeconds(0.3);
    EXPECT_NE(dynamic_cast<EventControlAlarm*>(home->getEventControl()), nullptr);
    EXPECT_NE(dialog(), nullptr) << "the alarm notice on the fresh home screen";
}

} // namespace
} // namespace home_test
