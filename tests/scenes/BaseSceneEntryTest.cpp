// The entry sequence of a screen: alarm re-registration, the daily login-bonus
// dialog on the home and menu screens, the first-time manual, onChangedScene; and
// the costume-unlock dialog and the change of the home character.
#include "tests/scenes/AlarmSceneWorld.h"

#include "core/AppNativeAlarm.h"
#include "core/NTPManager.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/PlatformCall.h"
#include "save/SVFirstFlag.h"
#include "save/SVLoginBonus.h"
#include "save/SVSituation.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "scenes/SceneFactory.h"
#include "tests/support/LoopbackServer.h"
#include "tests/ui/PagerTouches.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using scenes_test::AlarmScreen;
using scenes_test::HomeScreen;
using scenes_test::MenuScreen;

// Takes screens through their entry and reads the outcome from the call log, the dialogs on show,
// the registered alarms and the save data. Most tests first prepare what the entry looks at, such
// as a bonus that is due, a registered alarm or a noted one, and then run the screen. That state
// lives in singletons and static fields of BaseScene, so loops over cases set it up again on each
// pass. The "changed" record closes an entry and is held back while the bonus dialog or a
// first-time manual is open.
constexpr const char* kBonusText = "1日1回のログインボーナスを\n獲得します。";
// The seven low bits alone make a repeating alarm in these tests; bit 9 on top makes it a
// one-shot: 0x7F | 0x200 = 0x27F.
constexpr int kOneShot = 0x7F | (1 << 9);

// Adds nothing to HomeScreen, so that its type is the one difference: the bonus dialog goes by the
// exact class.
class HomeSubclassScreen : public HomeScreen {};

class BaseSceneEntryTest : public scenes_test::AlarmSceneWorld {
protected:
    // The bonus dialog was last shown on the day before.
    static void bonusDue()
    {
        Util::Date yesterday(true);
        yesterday.setDate(yesterday.toTime() - 86400.0);
        // An assertion that fails here leaves this helper alone; the test that called it runs on,
        // marked as failed.
        ASSERT_TRUE(SVLoginBonus::getInstance()->setDialogKey(yesterday));
    }
    long count(const std::string& what)
    {
        // Compares whole records, so "home changed" does not count a longer record that begins the
        // same way.
        const auto& all = calls().calls();
        return std::count(all.begin(), all.end(), what);
    }
    // Whether the voice is that of a wake-up notice event of the group for akari.
    static bool wakeNoticeVoice(const std::string& voice, int group)
    {
        // List 0 is that of akari. A row counts when the trigger, the group number and the sound
        // of its first event all fit, so a voice taken from one event and a group from another do
        // not pass.
        for (const picojson::value& value : *DataManager::getInstance()->eventManager.getEventList(0)) {
            const picojson::object& row = value.get<picojson::object>();
            const auto& names = row.at("イベント名").get<picojson::object>();
            const auto trigger = names.find("アラーム通知時（おはよう）");
            const auto number = row.find("グループ番号");
            // Both find results are compared with end() before they are used, and the order of the
            // conditions keeps it so. Rows without a trigger or group are passed over.
            if (trigger != names.end() && trigger->second.get<std::string>() == "通知した瞬間"
                && number != row.end() && static_cast<int>(number->second.get<double>()) == group
                && row.at("events").get<picojson::array>()[0].get<picojson::object>().at("sound").get<std::string>()
                    == voice) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BaseSceneEntryTest, OnChangedSceneRunsOnceForEachEntry)
{
    AlarmScreen* tab = run("tab");
    ASSERT_TRUE(tab->changeScene(SceneFactory::_menuTopScene.create, true, false));
    // The change with doors takes about 1 s; the rest of the 2 s would bring out a second call.
    harness().stepSeconds(2.0);
    EXPECT_EQ(count("menu changed"), 1);
    // The second change goes without doors, so both ways of entering are counted.
    ASSERT_TRUE(BaseScene::getActiveScene()->changeScene(SceneFactory::_mainScene.create, false, true));
    harness().stepSeconds(1.0);
    EXPECT_EQ(count("home changed"), 1);
    EXPECT_EQ(log(), "tab leaving, build menu doors, menu enter, menu entered, menu changed, menu leaving, "
                     "build home plain, home enter, home entered, home changed");
}

TEST_F(BaseSceneEntryTest, TheBonusDialogShowsOncePerBonusDayOnTheExactHomeAndMenuScreens)
{
    struct Case {
        const char* name;
        std::function<AlarmScreen*()> enter;
        // Whether the dialog is expected; the open state, the day's mark and the "changed" count
        // all follow from it.
        bool offered;
    };
    const Case cases[] = {
        {"home", [this] { return run<HomeScreen>("home", true); }, true},
        {"a subclass of home", [this] { return run<HomeSubclassScreen>("sub", true); }, false},
        {"another screen", [this] { return run("tab", true); }, false},
        {"menu", [this] { return run<MenuScreen>("menu", true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing the dialog marks the day as done, so without this the menu case would find
        // nothing due after the home case.
        bonusDue();
        calls().clear();
        AlarmScreen* screen = c.enter();
        EXPECT_EQ(harness().findLabel(kBonusText) != nullptr, c.offered);
        EXPECT_EQ(screen->isLoginBonusDialogOpen(), c.offered);
        // The day is marked when the dialog is shown, before any button is pressed.
        EXPECT_EQ(SVLoginBonus::getInstance()->showedDialogKey(Util::Date(true)), c.offered);
        // An open dialog holds onChangedScene back; a screen that is offered none goes straight on
        // to it.
        EXPECT_EQ(count(screen->name() + " changed"), c.offered ? 0 : 1);
    }
    // The menu case comes last in the table, and its dialog is the one still open for the tap
    // below. A case added after it would take that dialog away.
    harness().stepSeconds(0.3);
    calls().clear();

    // The menu's dialog leads on to the bonus screen and grants the bonus.
    ASSERT_TRUE(harness().tapLabel("獲得する"));
    harness().stepSeconds(2.0);
    // There is no "menu changed" here: pressing the button leaves the menu without ending its
    // entry first.
    EXPECT_EQ(log(), "menu leaving, build bonus doors, bonus enter, bonus entered, bonus changed");
    EXPECT_FALSE(LoginBonusManager::getInstance()->canBeLoginBonus(Util::Date(true)));

    // The same bonus day again: nothing.
    run<HomeScreen>("home");
    harness().stepSeconds(0.5);
    EXPECT_EQ(harness().findLabel(kBonusText), nullptr);
}

TEST_F(BaseSceneEntryTest, WithAnAlarmNotedNoBonusDialogAndTheNoticeClosesAnOpenOne)
{
    bonusDue();
    // A fire type of 0 or more means that an alarm has been noted, -1 that none has.
    BaseScene::_noticedFireType = 0;
    run<HomeScreen>("home");
    EXPECT_EQ(harness().findLabel(kBonusText), nullptr);
    EXPECT_NE(dialog(), nullptr);

    // The noted alarm is kept in the two static fields and in AppNativeAlarm. All are reset so
    // that the next entry has no alarm before it and can offer the bonus.
    BaseScene::_noticedFireType = -1;
    BaseScene::_noticedAlarm = false;
    AppNativeAlarm::resetAlarmFireType();
    HomeScreen* home = run<HomeScreen>("home");
    ASSERT_NE(harness().findLabel(kBonusText), nullptr);
    setAlarm(0, 7, 0, 0);
    // Brings the clock to the ring time while the bonus dialog is open; the frames after it let
    // the notice take its place.
    moveTo(3, 7, 0);
    harness().stepSeconds(0.3);
    EXPECT_EQ(harness().findLabel(kBonusText), nullptr);
    EXPECT_FALSE(home->isLoginBonusDialogOpen());
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(BaseSceneEntryTest, TheBonusCheckFetchesTheServerDateOnceWhenItHasNone)
{
    struct Case {
        const char* name;
        // nullptr stands for the current date, an empty string for an answer without a date.
        const char* dateHeader;
        bool offered;
    };
    const Case cases[] = {{"a date", nullptr, true}, {"no date header", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All zeros in both dates stand for a server date that has not been fetched yet, which
        // makes the entry ask for one.
        SaveManager::getInstance()->getSaveData()["ntp_info"] = engine::Value(engine::ValueMap{
            {"ntp_date", engine::Value("0/0/0/0/0/0")}, {"local_date", engine::Value("0/0/0/0/0/0")}});
        bonusDue();
        test_support::LoopbackServer server;
        server.get("/production/data/get_date.json", 200, "{}", "application/json");
        server.setDateHeader(c.dateHeader != nullptr ? c.dateHeader : dateHeaderNow());
        ASSERT_TRUE(server.start());
        const std::string savedBase = Util::getServerBaseURL();
        Util::setServerBaseURL(server.url(""));

        run<HomeScreen>("home");
        EXPECT_NE(IndicatorLayer::getIndicator(), nullptr);
        // The worker is waited for in real time, then frames are stepped so that the answer
        // reaches the screen. The second round gives a repeated request time to arrive, so that
        // the hit count below would show it.
        ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
        harness().stepSeconds(0.5);
        ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(5)));
        harness().stepSeconds(0.5);
        // One request in both cases: an answer without a date does not lead to another try.
        EXPECT_EQ(server.hits("/production/data/get_date.json"), 1);
        EXPECT_EQ(harness().findLabel(kBonusText) != nullptr, c.offered);
        EXPECT_EQ(log(), c.offered ? "" : "home changed");
        // The base URL is global, so it is put back before the next pass, and the clock is made
        // trusted again.
        Util::setServerBaseURL(savedBase);
        trustClock();
    }
}

TEST_F(BaseSceneEntryTest, AFirstTimeManualShowsOnceAndItsFlagIsSavedAtOnce)
{
    picojson::object* manual = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE, "main_top");
    ASSERT_NE(manual, nullptr);
    const std::string saveFile = SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName;
    // With the old file gone, its presence after the entry proves that the entry itself wrote it.
    std::filesystem::remove(saveFile);
    auto enter = [&] {
        auto* tab = new AlarmScreen();
        EXPECT_TRUE(tab->initRecording("tab", &calls(), false, nullptr, true));
        tab->autorelease();
        // Has to come before runScene, because the entry decides there whether to show the manual.
        // Both entries use the same flag name, which is what keeps the second one quiet.
        tab->setFirstManual(manual, "home_tutorial");
        calls().clear();
        harness().runScene(tab);
        harness().stepSeconds(0.3);
    };

    enter();
    auto* shown = harness().findFirst<PageManualLayer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isMustRead());
    // The flag is set and saved as soon as the manual opens, not when it is closed, so a manual
    // broken off halfway still counts as shown.
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("home_tutorial"));
    EXPECT_TRUE(std::filesystem::exists(saveFile));
    EXPECT_EQ(log(), "tab enter, tab entered");

    // The manual is a must-read one, so its pages are turned before the close button is tapped;
    // the number of flicks goes with the pages of "main_top".
    ui_test::flickPages(harness(), 560.0f, -1.0f, 540.0f);
    ui_test::flickPages(harness(), 560.0f, -1.0f, 540.0f);
    harness().tapNode(shown->getCloseButton());
    harness().stepSeconds(0.3);
    EXPECT_EQ(log(), "tab enter, tab entered, tab manual closed, tab changed");

    enter();
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
    EXPECT_EQ(log(), "tab enter, tab entered, tab changed");
}

TEST_F(BaseSceneEntryTest, WithoutABaseScreenOnTopTheEntryIsNeitherHomeNorMenu)
{
    bonusDue();
    harness().runNewScene();
    auto* home = new HomeScreen();
    ASSERT_TRUE(home->initRecording("home", &calls(), false, nullptr, true));
    home->autorelease();
    // Called directly on a screen that is not running. It is an exact HomeScreen with a bonus due,
    // yet gets no dialog, as the check goes by the screen on top.
    home->changedScene();
    EXPECT_EQ(log(), "home changed");
    EXPECT_EQ(harness().findLabel(kBonusText), nullptr);
}

TEST_F(BaseSceneEntryTest, EntryRegistersTheAlarmsAgainWithTheVoiceOfTheirNextRingDate)
{
    // A repeating alarm takes the event voice and group of its next ring date.
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "placeholder", 0x7F, 9, 80));
    AlarmScreen* skipping = nullptr;
    {
        auto* screen = new AlarmScreen();
        ASSERT_TRUE(screen->initRecording("title", &calls(), false, nullptr, true));
        screen->autorelease();
        // Set before the screen runs, since the alarms are registered again during the entry; with
        // the skip on, the placeholder stays.
        screen->setAutoSetSkip(true);
        harness().runScene(screen);
        skipping = screen;
    }
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0), "placeholder") << skipping->name() << " skips it";
    run("tab");
    EXPECT_TRUE(wakeNoticeVoice(AppNativeAlarm::getAlarmVoice(0), AppNativeAlarm::getAlarmGroupNum(0)))
        << AppNativeAlarm::getAlarmVoice(0) << " / " << AppNativeAlarm::getAlarmGroupNum(0);
    EXPECT_EQ(AppNativeAlarm::getAlarmSnooze(0), 5);

    // A next ring date the Android part cannot give: the event of today.
    ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "placeholder", 0x7F, 9, 80));
    // Replaces the platform method with one that returns an empty string, so no next ring date can
    // be read from it and the voice has to come from today's event.
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        "jp/characlock/app/AppNativeAlarmAndroid", "getAlarmHowManyDate", "(IIIZZZ)Ljava/lang/String;",
        [](const std::vector<engine::PlatformValue>&) { return engine::PlatformValue(std::string()); }));
    run("tab");
    EXPECT_TRUE(wakeNoticeVoice(AppNativeAlarm::getAlarmVoice(0), AppNativeAlarm::getAlarmGroupNum(0)))
        << AppNativeAlarm::getAlarmVoice(0) << " / " << AppNativeAlarm::getAlarmGroupNum(0);
}

TEST_F(BaseSceneEntryTest, EntryCancelsAOneShotAlarmWhoseTimeHasPassed)
{
    setAlarm(0, 7, 30, 0, kOneShot);
    setAlarm(2, 23, 0, 0, kOneShot);
    // 7:31 is past the 7:30 alarm in slot 0 but well before 23:00, so slot 2 has to stay
    // registered.
    moveTo(3, 7, 31); // rings with no screen to hear it
    run("tab");
    EXPECT_FALSE(AppNativeAlarm::isSetAlarm(0));
    EXPECT_TRUE(AppNativeAlarm::isSetAlarm(2));
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(2), "akari_008");
}

TEST_F(BaseSceneEntryTest, ChangingTheCharacterRegistersTheSetAlarmsWithItsVoices)
{
    struct Case {
        const char* name;
        int weekMask;
        int chara;
        bool changed;
        const char* voicePrefix;
    };
    const Case cases[] = {
        {"repeating", 0x7F, 1, true, "tsubame_"},
        {"one-shot still ahead", kOneShot, 2, true, "shion_"},
        {"unknown character", 0x7F, 99, false, "akari_"},
    };
    const std::string saveFile = SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from character 0, so that the result does not depend on the case before
        // it.
        ASSERT_TRUE(DataManager::getInstance()->setNowChara(0, 0));
        setAlarm(0, 7, 30, 0, c.weekMask);
        std::filesystem::remove(saveFile);
        AlarmScreen* screen = run("chara");
        EXPECT_EQ(screen->changeChara(c.chara), c.changed);
        EXPECT_EQ(DataManager::getInstance()->nowCharaID, c.changed ? c.chara : 0);
        // An unknown character changes nothing: the answer is false, character 0 stays, the save
        // file is not written and the alarm keeps an akari voice.
        EXPECT_EQ(std::filesystem::exists(saveFile), c.changed);
        EXPECT_TRUE(AppNativeAlarm::isSetAlarm(0));
        // rfind from position 0 can match at the start alone, so a result of 0 means that the
        // voice begins with the prefix.
        EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0).rfind(c.voicePrefix, 0), 0u) << AppNativeAlarm::getAlarmVoice(0);
    }
}

TEST_F(BaseSceneEntryTest, ANewDaysSituationOnReturnRegistersTheAlarmsAgainUnlessOneIsNoted)
{
    for (int noted : {-1, 0}) {
        SCOPED_TRACE(noted);
        run("tab");
        Util::Date yesterday(true);
        yesterday.setDate(yesterday.toTime() - 86400.0);
        ASSERT_TRUE(SVSituation::getInstance()->setDate(yesterday, 0));
        // Registered after the screen has entered, because the entry would itself replace the
        // placeholder. What changes it now is the return to the foreground.
        ASSERT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 0, "placeholder", 0x7F, 9, 80));
        BaseScene::_noticedFireType = noted;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CALL_EVENT_FOREGROUND");
        EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0) == "placeholder", noted >= 0);
        // The return has already used up the day's new situation, also when a noted alarm kept the
        // alarms from being registered again.
        EXPECT_FALSE(BaseScene::getActiveScene()->checkSituation()) << "once a day";
    }
}

TEST_F(BaseSceneEntryTest, TheCostumeUnlockDialogNamesTheCharactersAndWhereToGo)
{
    // With no character unlocked there is no dialog, so a caller has to expect nullptr.
    EXPECT_EQ(BaseScene::createUnlockCostumeDialog({}, 5), nullptr);
    struct Case {
        std::vector<int> ids;
        std::vector<std::string> texts;
    };
    const std::string head = "以下、キャラクターの衣装が解放されました！\n\n";
    // One character leads to 人物設定, where the costume is changed; with several, the player is sent
    // to 人物選択 to pick one first.
    const Case cases[] = {
        {{1},
         {head + "・「" + JsonDataConversion::getCharaIDToTitle(1) + "」\n\n衣装変更する場合は「人物設定」画面へ移動します。",
          "人物設定へ", "後で"}},
        {{0, 2},
         {head + "・「" + JsonDataConversion::getCharaIDToTitle(0) + "」\n・「" + JsonDataConversion::getCharaIDToTitle(2)
              + "」\n\n衣装変更する場合は「人物選択」画面へ移動します。\nキャラクターを選択、衣装を変更してください。",
          "人物選択へ", "後で"}},
    };
    for (const Case& c : cases) {
        DialogLayer* unlock = BaseScene::createUnlockCostumeDialog(c.ids, 5);
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->getDialogId(), 5);
        // The dialog is handed over built but not yet shown; showing it is up to the caller.
        EXPECT_FALSE(unlock->isShown());
        EXPECT_EQ(texts(unlock), c.texts);
    }
}

} // namespace
