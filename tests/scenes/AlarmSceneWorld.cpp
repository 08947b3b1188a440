/*
 * Sets up screens on which alarms can ring under a clock the test controls. SetUp fixes the time,
 * starts the save and data managers, and installs recording builders for the home, menu and
 * login-bonus screens, so a scene change shows up as text in the shared call recorder. Tests then
 * set an alarm and call moveTo(), which shifts the clock and runs frames so the alarm can be
 * noticed. TearDown also restores the static alarm state of BaseScene, which would otherwise carry
 * over into the next test.
 */
#include "tests/scenes/AlarmSceneWorld.h"

#include "android/AppNativeAlarmAndroid.h"
#include "core/AppNativeAlarm.h"
#include "core/NTPManager.h"
#include "data/DataManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/DeviceClock.h"
#include "save/SVLoginBonus.h"
#include "save/SaveManager.h"
#include "scenes/SceneFactory.h"
#include "tests/support/LocalTime.h"
#include "ui/DialogLayer.h"

#include <ctime>

namespace scenes_test {

namespace {

// Points at the fixture's recorder between SetUp and TearDown only; the screens and builders below
// use it without a null check.
test_support::CallRecorder* g_calls = nullptr;

// The name is captured by value because the builder runs long after this call returns, while
// g_calls is read when it runs. With "home" and doors set it records "build home doors". The
// typeid is that of the exact class, hence a separate class for each screen.
template <class T>
SceneFactory::_tagScreen recorded(const std::string& name)
{
    return SceneFactory::_tagScreen{[name](bool doors) -> BaseScene* {
                                        g_calls->record("build " + name + (doors ? " doors" : " plain"));
                                        auto* screen = new T();
                                        (void)screen->initRecording(name, g_calls, doors, nullptr, true);
                                        screen->autorelease();
                                        return screen;
                                    },
                                    typeid(T)};
}

} // namespace

void AlarmScreen::sceneResume(engine::EventCustom* event)
{
    // Names BaseScene directly, so an override in RecordingScreen is stepped over.
    BaseScene::sceneResume(event);
}

void AlarmScreen::onAlarmSelectedPositive()
{
    g_calls->record(name() + " alarm positive");
}

void AlarmScreen::onClosedPageManual(PageManualLayer* manual)
{
    // Recorded before the base handling, so this entry precedes whatever that handling records.
    g_calls->record(name() + " manual closed");
    BaseScene::onClosedPageManual(manual);
}

void AlarmSceneWorld::SetUp()
{
    ScreenWorld::SetUp();
    // Fixed before the managers start, so that they already see the test's time.
    engine::DeviceClock::setFixedMillis(test_support::localMillis(2024, 6, 3, 6, 0));
    ASSERT_TRUE(SaveManager::getInstance()->init());
    ASSERT_TRUE(DataManager::getInstance()->init());
    AppNativeAlarm::getInstance();
    g_calls = &calls();
    SceneFactory::_mainScene = recorded<HomeScreen>("home");
    SceneFactory::_menuTopScene = recorded<MenuScreen>("menu");
    SceneFactory::_loginBonusScene = recorded<BonusScreen>("bonus");
    // A trusted now whose bonus dialog has been shown already.
    trustClock();
    ASSERT_TRUE(SVLoginBonus::getInstance()->setDialogKey(Util::Date(true)));
}

void AlarmSceneWorld::TearDown()
{
    SceneFactory::reset();
    BaseScene::_noticedFireType = -1;
    BaseScene::_noticedAlarm = false;
    BaseScene::_waitingSnoozeNotice = false;
    BaseScene::_resumeSnoozeNoticed = false;
    ScreenWorld::TearDown();
    android_desktop::AppNativeAlarmAndroid::shutdown();
    // Cleared last, since screens taken down above could still record a call.
    g_calls = nullptr;
}

void AlarmSceneWorld::setAlarm(int kind, int hour, int minute, int snooze, int weekMask)
{
    // The default mask 0x7F has seven bits set, one for each day of the week.
    EXPECT_TRUE(AppNativeAlarm::setAlarm(kind, hour, minute, snooze, "akari_008", weekMask, 0, 80));
}

void AlarmSceneWorld::moveTo(int day, int hour, int minute)
{
    // The day is one of June 2024, so moveTo(3, 7, 30) means 07:30 on 3 June. The clock may also
    // go backwards. The frames come after the change, so they run at the new time.
    engine::DeviceClock::setFixedMillis(test_support::localMillis(2024, 6, day, hour, minute));
    harness().stepSeconds(0.3);
}

DialogLayer* AlarmSceneWorld::dialog(int tag)
{
    // Null both when no node has the tag and when the node is not a dialog.
    return dynamic_cast<DialogLayer*>(harness().findByTag(tag));
}

std::vector<std::string> AlarmSceneWorld::texts(DialogLayer* dialog)
{
    std::vector<std::string> found;
    for (engine::Label* label : harness().findAll<engine::Label>(dialog)) {
        if (!label->getString().empty()) {
            found.push_back(label->getString());
        }
    }
    return found;
}

int AlarmSceneWorld::voicesPlayed()
{
    int count = 0;
    for (const auto& event : engine::SoundPlayer::getInstance()->events()) {
        // Other sounds are told apart by their path. The count covers all recorded events, so it
        // grows over a test.
        if (event.kind == engine::AudioEvent::Kind::Play && event.path.find("byQ6UD2ClO") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

std::string AlarmSceneWorld::dateHeaderNow()
{
    // Whole seconds in UTC, as the header's GMT suffix demands: a clock at 1709590089000 gives
    // "Mon, 04 Mar 2024 22:08:09 GMT".
    const std::time_t now = static_cast<std::time_t>(engine::DeviceClock::nowMillis() / 1000);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

void AlarmSceneWorld::trustClock()
{
    EXPECT_TRUE(NTPManager::getInstance()->setNTPDateFromDateFormat(dateHeaderNow()));
}

} // namespace scenes_test
