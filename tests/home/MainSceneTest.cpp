/*
 * Checks how the home screen is put together, which event control leads it, and how taps, alarms
 * and jumps reach that control. A return request, made of an event number and an option, goes in
 * through create, updateEventControl or a jump; it selects an installed mode, or the ordinary
 * control when no mode fits or the mode's init fails. Tests that need modes call installModes()
 * before making the request. The call log is shared by modes and controls, so tests clear it just
 * before the step they judge.
 */
#include "tests/home/MainSceneWorld.h"

#include "data/DataManager.h"
#include "engine/base/Director.h"
#include "home/CharacterLayer.h"
#include "home/EventControlAlarm.h"
#include "home/EventControlBasic.h"
#include "home/MainDateLayer.h"
#include "save/SaveManager.h"
#include "scenes/BaseScene.h"
#include "scenes/MenuTabbarSceneManager.h"
#include "scenes/SceneFactory.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace home_test {
namespace {

using MainSceneTest = MainSceneWorld;

TEST_F(MainSceneTest, BuildsItsLayersInTheirOrderWithTheOrdinaryControl)
{
    ASSERT_NE(open(), nullptr);
    // From back to front: background 0, character 1, gauge and sub-menu together at 2, clock 3,
    // and the tab bar above them all at 10.
    ASSERT_NE(home->bgSprite, nullptr);
    EXPECT_EQ(home->bgSprite->getLocalZOrder(), 0);
    ASSERT_NE(home->getCharacterLayer(), nullptr);
    EXPECT_EQ(home->getCharacterLayer()->getLocalZOrder(), 1);
    ASSERT_NE(home->favoriteLayer, nullptr);
    EXPECT_EQ(home->favoriteLayer->getLocalZOrder(), 2);
    ASSERT_NE(home->subMenuLayer, nullptr);
    EXPECT_EQ(home->subMenuLayer->getLocalZOrder(), 2);
    ASSERT_NE(home->dateLayer, nullptr);
    EXPECT_EQ(home->dateLayer->getLocalZOrder(), 3);
    ASSERT_NE(home->getTabbar(), nullptr);
    EXPECT_EQ(home->getTabbar()->getLocalZOrder(), 10);
    EXPECT_EQ(home->getTabbar()->getTag(), 11000);
    EXPECT_TRUE(home->eventPlayer);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    EXPECT_GE(home->bgNumber, 0);
}

TEST_F(MainSceneTest, MusicFollowsTheTimeOfDay)
{
    const struct {
        int hour, minute;
        const char* music;
    } cases[] = {{4, 59, "bgm_home_night"}, {5, 0, "bgm_home"}, {15, 59, "bgm_home"},
                 {16, 0, "bgm_home_noon"}, {18, 59, "bgm_home_noon"}, {19, 0, "bgm_home_night"}};
    // The minutes on both sides of each change are tried: day music starts at 5:00, noon music at
    // 16:00 and night music at 19:00, which lasts past midnight until 4:59.
    for (const auto& c : cases) {
        setClock(c.hour, c.minute);
        EXPECT_STREQ(MainScene::getTopBGMName(), c.music) << c.hour << ":" << c.minute;
    }
}

TEST_F(MainSceneTest, RequestTableChoosesTheControlOfEachMode)
{
    installModes();
    const struct {
        int event;
        const char* option;
        const char* init; // "" for the ordinary control
    } cases[] = {{-1, "", ""},           {0, "", ""},
                 {1, "7", "mode1 init 7|0"}, {2, "0/act", "mode2 init 0/act"},
                 {3, "1/2/3/4", "mode3 init 1/2/3/4"}, {4, "", "mode4 init "},
                 {5, "1", "mode5 init 1"}, {6, "x", ""}};
    // Events -1, 0 and 6 have no mode here, so they must log no init and get the ordinary control.
    // The others must log exactly one init, with their option handed on.
    for (const auto& c : cases) {
        calls().clear();
        const MainScene::_tagReturnInfo info{c.event, c.option};
        MainScene* screen = MainScene::create(false, &info);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(log(), c.init) << c.event;
        const bool basic = dynamic_cast<EventControlBasic*>(screen->getEventControl()) != nullptr;
        EXPECT_EQ(basic, std::string(c.init).empty()) << c.event;
        // The request stays on the control even when the ordinary one takes over. It can still be
        // read because this screen was only created, and the ordinary control clears it once its
        // screen is ready.
        EXPECT_EQ(screen->getEventControl()->returnKind, c.event);
        EXPECT_EQ(screen->getEventControl()->returnParam, c.option);
    }
}

TEST_F(MainSceneTest, ControlOfTheSameClassIsKeptAndAFailedInitFallsBackToTheOrdinaryControl)
{
    installModes();
    ASSERT_NE(open(), nullptr);
    EventControl* basic = home->getEventControl();
    // Without a request the ordinary control is wanted again. It is already in place, so the same
    // object stays and the call still succeeds.
    EXPECT_TRUE(home->updateEventControl(false, false, nullptr));
    EXPECT_EQ(home->getEventControl(), basic);

    const MainScene::_tagReturnInfo converse{1, "7"};
    EXPECT_TRUE(home->updateEventControl(false, false, &converse));
    EventControl* mode = home->getEventControl();
    EXPECT_EQ(dynamic_cast<EventControlBasic*>(mode), nullptr);
    calls().clear();
    // The same mode asked for twice keeps its object and is not set up again, so whatever it has
    // under way is not started over.
    EXPECT_TRUE(home->updateEventControl(false, false, &converse));
    EXPECT_EQ(home->getEventControl(), mode);
    EXPECT_EQ(log(), ""); // no second init

    // From here a mode's init fails. Going from mode 1 to mode 3 must then end in the ordinary
    // control, neither keeping the old mode nor leaving the screen without a control.
    RecordingControl::failInit = true;
    const MainScene::_tagReturnInfo present{3, "1/1/1/5"};
    EXPECT_TRUE(home->updateEventControl(false, false, &present));
    ASSERT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    // The request is still used once: the ordinary control clears it when the screen is ready.
    EXPECT_FALSE(home->getEventControl()->onChangedScene());
    EXPECT_EQ(home->getEventControl()->returnKind, -1);
}

TEST_F(MainSceneTest, AlarmSwitchesTheOrdinaryControlButABlockedModeKeepsItsControl)
{
    installModes();
    ASSERT_NE(open(), nullptr);
    home->onAlarm(1, "akari_008", false);
    harness().stepSeconds(0.05);
    EXPECT_NE(dynamic_cast<EventControlAlarm*>(home->getEventControl()), nullptr);
    // This value is static and outlives the screen, so it is put back before the next one opens.
    BaseScene::_noticedFireType = -1;

    const MainScene::_tagReturnInfo gallery{2, "0/act"};
    ASSERT_NE(open(&gallery), nullptr);
    // While this is set, an alarm does not replace the control; it is handed to the mode, which
    // logs it as "mode2 alarm 2".
    home->alarmHold = true;
    calls().clear();
    home->onAlarm(2, "akari_008", false);
    harness().stepSeconds(0.05);
    EXPECT_NE(dynamic_cast<ModeControl<2>*>(home->getEventControl()), nullptr);
    EXPECT_NE(log().find("mode2 alarm 2"), std::string::npos) << log();
}

TEST_F(MainSceneTest, JumpSceneAcceptsOnlyEventNumbersZeroToFive)
{
    ASSERT_NE(open(), nullptr);
    // The whole text must be one number in range. "3x" and " 3" are here because a lenient
    // conversion such as atoi would read both as 3.
    for (const char* bad : {"abc", "", "6", "-1", "3x", " 3"}) {
        EXPECT_FALSE(home->jumpScene(MainScene::JUMP_MAIN, {bad}, true)) << '"' << bad << '"';
        // A refused jump must not leave a scene change marked as under way.
        EXPECT_FALSE(BaseScene::_changingScene);
    }
    EXPECT_FALSE(home->jumpScene(MainScene::JUMP_MAIN, {}, true));
    for (int n = 0; n <= 5; ++n) {
        // Builds the target without switching to it, so all six numbers can be tried from one open
        // screen.
        BaseScene* next = MainScene::createJumpScene(MainScene::JUMP_MAIN, {std::to_string(n)});
        ASSERT_NE(next, nullptr) << n;
        EventControl* control = static_cast<MainScene*>(next)->getEventControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->returnKind, n);
        EXPECT_EQ(control->returnParam, ""); // a missing option is empty
    }
    EXPECT_TRUE(home->jumpScene(MainScene::JUMP_MAIN, MainScene::getOptionReturnEvent(MainScene::RETURN_SKINSHIP_READY), true));
    EXPECT_TRUE(BaseScene::_changingScene);
    // Lets the change of scene finish. The new screen is then ready, and its ordinary control has
    // already cleared the request to -1.
    harness().stepSeconds(2.0);
    auto* next = dynamic_cast<MainScene*>(harness().scene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, home);
    EXPECT_EQ(next->getEventControl()->returnKind, -1); // used once by the ordinary control
}

TEST_F(MainSceneTest, TouchesReachTheControlOnlyAsTaps)
{
    ASSERT_NE(open(), nullptr);
    useRecordingControl();
    CharacterLayer* chara = home->getCharacterLayer();
    ASSERT_NE(chara, nullptr);
    // The character's middle, clear of the sub-menu and the gauge.
    const engine::Vec2 body(320.0f, 420.0f);
    // Makes sure the point really lies on the character, so the log below depends on the gesture
    // alone.
    ASSERT_TRUE(chara->collisionCharacter(body));
    calls().clear();

    harness().tap(body);
    EXPECT_EQ(log(), "control character, control touch ended");
    calls().clear();
    // A move of 30 is no longer a tap and must log nothing, while 29 still counts as one.
    harness().drag(body, body + engine::Vec2(30.0f, 0.0f));
    EXPECT_EQ(log(), "");
    // The end of the shorter drag must lie on the character too, so that only the distance
    // separates the two results.
    ASSERT_TRUE(chara->collisionCharacter(body + engine::Vec2(29.0f, 0.0f)));
    harness().drag(body, body + engine::Vec2(29.0f, 0.0f));
    EXPECT_EQ(log(), "control character, control touch ended");
}

TEST_F(MainSceneTest, DuringACrossFadeOnlyTheTouchEndReachesTheControl)
{
    ASSERT_NE(open(), nullptr);
    useRecordingControl();
    CharacterLayer* chara = home->getCharacterLayer();
    ASSERT_NE(chara, nullptr);
    // Asks for whichever pose is not showing, so that a cross-fade really begins.
    ASSERT_TRUE(chara->change(chara->nowPose == "pose02" ? "pose01" : "pose02", "1"));
    calls().clear();
    // The point still hits the character during the fade, so the missing "control character" entry
    // comes from the fade and not from a tap beside the body.
    ASSERT_TRUE(chara->collisionCharacter(engine::Vec2(320.0f, 420.0f)));
    harness().tap(engine::Vec2(320.0f, 420.0f));
    EXPECT_EQ(log(), "control touch ended");
}

TEST_F(MainSceneTest, TabTapStopsTheEventWithoutReportingIt)
{
    ASSERT_NE(open(), nullptr);
    useRecordingControl();
    picojson::object* touch = DataManager::getInstance()->eventManager.getEvent(std::string("タッチ時"));
    ASSERT_NE(touch, nullptr);
    ASSERT_TRUE(home->eventPlayer->startEvent(touch, 0, false));
    // Cleared after the start, so the log holds only what the tab tap and the time after it bring.
    calls().clear();
    home->onSelectedMenuTabbar(MenuTabbarLayer::Menu{3});
    // Long enough for a late end report to show up; stopping by a tab must not send one.
    harness().stepSeconds(5.0);
    EXPECT_FALSE(home->eventPlayer->playing);
    EXPECT_EQ(log().find("finished"), std::string::npos) << log();
}

} // namespace
} // namespace home_test

namespace home_test {
namespace {

TEST_F(MainSceneTest, TheBaseScreenAndTheHomeTabLeadToTheHomeScreen)
{
    // Puts the factory's own entries back, so the home entry used next builds the real screen.
    SceneFactory::reset();
    BaseScene* made = SceneFactory::_mainScene.create(false);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(SceneFactory::_mainScene.is(made));

    const MenuTabbarSceneManager::_tagTarget* tab = MenuTabbarSceneManager::getInstance()->getTarget(1);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(tab->createScene(false)), nullptr);
    // The same tab entry answers differently for 17:00 and 9:00, so the music name must be worked
    // out at each call and not kept from when the tab was looked up.
    setClock(17, 0);
    EXPECT_EQ(tab->getTopBGMName(), "bgm_home_noon");
    setClock(9, 0);
    EXPECT_EQ(tab->getTopBGMName(), "bgm_home");
}

TEST_F(MainSceneTest, TheTouchGameButtonLeavesOnlyWithAFullGaugeAndOtherwiseSaysHowToFillIt)
{
    installModes();
    const int chara = DataManager::getInstance()->nowCharaID;
    // 29 is the last value below a full gauge and 30 the first that fills it. The points are saved
    // before open(), so each screen starts with them.
    for (const int favourite : {29, 30}) {
        ASSERT_TRUE(SaveManager::getInstance()->setFavoriteValue(favourite, chara));
        ASSERT_NE(open(), nullptr);
        // Kept only to compare addresses; after a change of scene the old screen may no longer
        // exist.
        MainScene* before = home;
        calls().clear();
        // The touch-game button stands in the middle of the sub-menu's row.
        std::vector<MenuEx*> row = harness().findAll<MenuEx>(home->subMenuLayer);
        ASSERT_EQ(row.size(), 3u);
        // The search does not promise an order by position, so the three buttons are sorted by
        // their left edges; index 1 is then the middle one.
        std::sort(row.begin(), row.end(), [&](MenuEx* a, MenuEx* b) {
            return harness().screenBox(a).getMinX() < harness().screenBox(b).getMinX();
        });
        harness().tapNode(row[1]);
        // Covers either outcome: the dialog opening at 29 points, or the whole change of scene at
        // 30.
        harness().stepSeconds(3.0);
        if (favourite < 30) {
            EXPECT_EQ(harness().director()->getRunningScene(), before);
            auto* dialog = harness().findFirst<DialogLayer>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->getDialogId(), MainScene::DIALOG_FEW_POINTS);
            EXPECT_NE(harness().findLabel(
                          "「触れ合う」ポイントが足りません。「触れ合う」をプレイする為には贈り物を贈って「触れ合う」ポイントを溜めて満タンにしてください。"),
                      nullptr);
        } else {
            EXPECT_NE(harness().director()->getRunningScene(), before);
            // Mode 4's init in the log shows that the new screen opened with the touch game's
            // request and is not just another home screen.
            EXPECT_NE(log().find("mode4 init"), std::string::npos) << log();
        }
    }
}

} // namespace
} // namespace home_test
