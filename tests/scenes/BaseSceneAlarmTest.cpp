// The alarm notice on any screen, driven by the desktop alarm store ringing as the
// device clock passes the alarm time.
#include "tests/scenes/AlarmSceneWorld.h"

#include "core/AppNativeAlarm.h"
#include "core/SoundManager.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/PlatformCall.h"
#include "data/JsonTableManager.h"
#include "tests/support/SnapshotFile.h"
#include "ui/DialogLayer.h"
#include "ui/PageManualLayer.h"
#include "ui/SpriteEx.h"

namespace {

using scenes_test::AlarmScreen;
using scenes_test::HomeScreen;
using Texts = std::vector<std::string>;

// Adds the steps the alarm tests share: faked Android answers, a stay in the background and a
// snoozed alarm.
class BaseSceneAlarmTest : public scenes_test::AlarmSceneWorld {
protected:
    // The Android part answers this method with a fixed value from now on.
    static void androidAnswers(const char* method, const char* signature, engine::PlatformValue value)
    {
        // The handler holds its own copy of the value and ignores its arguments. The value's type
        // has to fit the signature: a boolean for "(II)Z", an integer for "()I".
        ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
            "jp/characlock/app/AppNativeAlarmAndroid", method, signature,
            [value](const std::vector<engine::PlatformValue>&) { return value; }));
    }
    void appEvent(const char* name)
    {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    }
    // The app goes to the background, the clock moves on, the app comes back.
    void awayUntil(int hour, int minute)
    {
        // The director is stopped before the clock moves and started again before the foreground
        // event, so the screen handles its return with the director running.
        appEvent("CALL_EVENT_BACKGROUND");
        harness().director()->stopAnimation();
        moveTo(3, hour, minute);
        harness().director()->startAnimation();
        appEvent("CALL_EVENT_FOREGROUND");
        harness().stepSeconds(0.3);
    }
    // Counts every dialog in the scene, the snooze waiting dialog included, so 1 also proves that
    // no second dialog lies underneath.
    int notices() { return static_cast<int>(harness().findAll<DialogLayer>().size()); }
    // The wake-up alarm with a 10-minute snooze rings at 07:30 and is answered "もう少し…".
    void snoozeAtHalfPastSeven()
    {
        // Leaves the clock at 07:30 with the waiting dialog open and the snooze due at 07:40.
        run("tab");
        setAlarm(0, 7, 30, 10);
        moveTo(3, 7, 30);
        tapLabel("もう少し…");
        harness().stepSeconds(0.3);
    }
};

// The texts are compared as a whole and in order. Without a snooze there is no message and no
// second button, so two entries remain instead of four.
struct NoticeCase {
    const char* name;
    int kind;
    int snooze;
    Texts texts; // title, message, buttons
};

// Makes GoogleTest print the case by its name instead of dumping its bytes.
void PrintTo(const NoticeCase& c, std::ostream* out)
{
    *out << c.name;
}

class AlarmNoticeTextTest : public BaseSceneAlarmTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(AlarmNoticeTextTest, TheNoticeFollowsTheKindAndTheSnoozeTime)
{
    const NoticeCase& c = GetParam();
    run("tab");
    setAlarm(c.kind, 7, 30, c.snooze);
    moveTo(3, 7, 30);
    DialogLayer* notice = dialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 9997);
    EXPECT_EQ(notice->getParent(), harness().scene());
    // A tap beside the notice must not dismiss it; it has to be answered with a button.
    EXPECT_FALSE(notice->closeOnTouchOutside);
    EXPECT_EQ(texts(notice), c.texts);
    EXPECT_EQ(BaseScene::_noticedFireType, c.kind);
    EXPECT_EQ(voicesPlayed(), 1);
}

// The snooze minutes appear in the message, so 10 gives "10分後". For going out, a snooze changes
// the title too, not just the message and buttons. The case names become part of the test names
// and may therefore hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AlarmNoticeTextTest,
    ::testing::Values(
        NoticeCase{"WakeUpWithoutSnooze", 0, 0, {"起床時間になりました", "起きる"}},
        NoticeCase{"WakeUpWithSnooze", 0, 10,
                   {"起床時間になりました", "※「もう少し…」を選択すると、\n10分後にアラームが届きます", "起きる",
                    "もう少し…"}},
        NoticeCase{"GoingOutWithoutSnooze", 1, 0, {"外出時間になりました", "準備万端！"}},
        NoticeCase{"GoingOutWithSnooze", 1, 5,
                   {"支度はできましたか？", "※「まだ」を選択すると、\n5分後にアラームが届きます", "準備万端！", "まだ"}},
        NoticeCase{"BedtimeWithSnooze", 2, 15,
                   {"就寝時間になりました", "※「まだ寝ない」を選択すると、\n15分後にアラームが届きます", "おやすみ",
                    "まだ寝ない"}}),
    [](const ::testing::TestParamInfo<NoticeCase>& param) { return std::string(param.param.name); });

TEST_F(BaseSceneAlarmTest, TwoCallbacksGiveOneNoticeAndTheVoiceAgainOnlyAfterItEnded)
{
    run("tab");
    setAlarm(0, 7, 30, 0);
    moveTo(3, 7, 30);
    // Calls the native entry point directly, as a second ring of an alarm whose notice is already
    // open and whose voice is still playing. Neither may be doubled.
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(0, "akari_008", 0);
    harness().stepSeconds(0.1);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(voicesPlayed(), 1);
    // Frames run until the voice has ended, for 30 seconds at most. The same callback then speaks
    // again, raising the count to 2, but still adds no dialog.
    ASSERT_TRUE(harness().stepUntil([] { return !BaseScene::getActiveScene()->isAlarmVoicePlaying(); }, 30.0));
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(0, "akari_008", 0);
    harness().stepSeconds(0.1);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(voicesPlayed(), 2);
}

TEST_F(BaseSceneAlarmTest, AVoiceThatCannotPlayLeavesTheNextAlarmFreeToSpeak)
{
    AlarmScreen* screen = run("tab");
    // Goes past the setAlarm helper, which always uses a voice that exists. The notice must open
    // even though nothing can be played.
    EXPECT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 0, "no_such_voice", 0x7F, 0, 80));
    moveTo(3, 7, 30);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(screen->isAlarmVoicePlaying());
    EXPECT_EQ(voicesPlayed(), 0);
    setAlarm(0, 7, 31, 0);
    moveTo(3, 7, 31);
    // Had the failed voice been left marked as playing, the alarm at 07:31 would stay silent and
    // this count would be 0.
    EXPECT_EQ(voicesPlayed(), 1);
    EXPECT_EQ(notices(), 1);
}

TEST_F(BaseSceneAlarmTest, ThePositiveAnswerGoesHomeFromAnyOtherScreen)
{
    struct Case {
        bool onHome;
        const char* log;
    };
    // Away from home the answer changes the scene, with doors, and the home screen runs through
    // its entry. On the home screen no scene is built; the screen itself is told of the answer.
    for (const Case& c : {Case{false, "tab leaving, build home doors, home enter, home entered, home changed"},
                          Case{true, "home alarm positive"}}) {
        SCOPED_TRACE(c.onHome ? "home" : "tab");
        // Both passes run in one fixture, so the static notice state and the stored fire type of
        // the first have to be cleared before the second can ring.
        BaseScene::_noticedAlarm = false;
        AppNativeAlarm::resetAlarmFireType();
        BaseScene::_noticedFireType = -1;
        if (c.onHome) {
            run<HomeScreen>("home");
        } else {
            run("tab");
        }
        setAlarm(0, 7, 30, 0);
        moveTo(3, 7, 30);
        // Taken after the ring, because the count may include the first pass; only a voice started
        // by the answer would change it.
        const int voices = voicesPlayed();
        tapLabel("起きる");
        harness().stepSeconds(1.5);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(notices(), 0);
        EXPECT_EQ(voicesPlayed(), voices) << "the voice is stopped, not played again";
        // Puts the clock back before 07:30, so that the alarm of the next pass lies ahead again.
        moveTo(3, 6, 0);
    }
}

TEST_F(BaseSceneAlarmTest, TheSnoozeAnswerWaitsAndTheSnoozeRingsTheNoticeAgain)
{
    snoozeAtHalfPastSeven();
    DialogLayer* waiting = dialog(19999);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getLocalZOrder(), 9997);
    EXPECT_EQ(texts(waiting), (Texts{"待機中です…", "10分後にアラームが届きます", "起きる"}));
    EXPECT_TRUE(AppNativeAlarm::isSetSnoozeAlarm(0));
    EXPECT_TRUE(BaseScene::_waitingSnoozeNotice);
    // An empty log shows that choosing the snooze neither left the screen nor counted as the
    // positive answer.
    EXPECT_EQ(log(), "");

    // 07:30 plus the 10-minute snooze. The waiting dialog has to give way to a fresh notice, and
    // the second voice brings the count to 2.
    moveTo(3, 7, 40);
    harness().stepSeconds(0.3);
    EXPECT_EQ(dialog(19999), nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(BaseScene::_waitingSnoozeNotice);
    EXPECT_EQ(voicesPlayed(), 2) << "the stopped voice speaks again";

    // The waiting dialog's button counts as the positive answer.
    tapLabel("もう少し…");
    harness().stepSeconds(0.3);
    tapLabel("起きる");
    harness().stepSeconds(1.5);
    EXPECT_EQ(log(), "tab leaving, build home doors, home enter, home entered, home changed");
}

TEST_F(BaseSceneAlarmTest, ASnoozeTheAndroidPartRefusesCountsAsThePositiveAnswer)
{
    run("tab");
    setAlarm(0, 7, 30, 10);
    moveTo(3, 7, 30);
    // Registered after the alarm rang and before the tap, so only the request for the snooze is
    // refused. With no snooze coming, a waiting dialog would wait for nothing, so the screen goes
    // home instead.
    androidAnswers("setSnoozeAlarm", "(II)Z", engine::PlatformValue(false));
    tapLabel("もう少し…");
    harness().stepSeconds(1.5);
    EXPECT_EQ(dialog(19999), nullptr);
    EXPECT_FALSE(BaseScene::_waitingSnoozeNotice);
    EXPECT_EQ(log(), "tab leaving, build home doors, home enter, home entered, home changed");
}

TEST_F(BaseSceneAlarmTest, AForegroundReturnAnnouncesTheSnoozeOnceItsTimeHasCome)
{
    snoozeAtHalfPastSeven();

    // Five minutes before the snooze is due at 07:40, so the return must leave the waiting dialog
    // alone.
    awayUntil(7, 35);
    EXPECT_NE(dialog(19999), nullptr);
    EXPECT_EQ(dialog(), nullptr);

    // Now past 07:40: the return itself replaces the waiting dialog with the notice, and the voice
    // plays a second time.
    awayUntil(7, 45);
    EXPECT_EQ(dialog(19999), nullptr);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(BaseScene::_resumeSnoozeNoticed);
    EXPECT_EQ(voicesPlayed(), 2);

    // Another return a minute later must not stack a second notice on the open one.
    awayUntil(7, 46);
    EXPECT_EQ(notices(), 1);
}

TEST_F(BaseSceneAlarmTest, OnlyKindsZeroToTwoAreNoted)
{
    AlarmScreen* screen = run("tab");
    // Values on both sides of the accepted range 0 to 2, with 3 just above it; each must come back
    // as -1, meaning no alarm.
    for (int fired : {3, -2, 99}) {
        androidAnswers("getAlarmFireType", "()I", engine::PlatformValue(fired));
        EXPECT_EQ(screen->updateAlarm(), -1) << fired;
    }
    screen->onAlarm(0, "", false);
    harness().stepSeconds(0.1);
    EXPECT_EQ(notices(), 0);
    // The upper end of the range still counts, which shows that the refusals above came from the
    // values and not from the faked method.
    androidAnswers("getAlarmFireType", "()I", engine::PlatformValue(2));
    EXPECT_EQ(screen->updateAlarm(), 2);
}

TEST_F(BaseSceneAlarmTest, ABlockedScreenNotesTheAlarmButShowsNothing)
{
    AlarmScreen* screen = run("title");
    // The hold suppresses the dialog and the voice, yet the kind is still noted: 1 for the alarm
    // set below.
    screen->alarmHold = true;
    setAlarm(1, 7, 30, 0);
    moveTo(3, 7, 30);
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(voicesPlayed(), 0);
    EXPECT_EQ(BaseScene::_noticedFireType, 1);

    // Reset: the Android part forgets it, and a passed snooze is cancelled.
    screen->resetNoticedAlarm();
    EXPECT_EQ(BaseScene::_noticedFireType, -1);
    // Asks the Android side as well, since clearing only the static field would let the same alarm
    // be noted again.
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), -1);
}

// A dialog of a running download flow, reported to its screen.
class FlowScreen : public AlarmScreen, public DialogLayer::Callback {
public:
    // Keeps the id and the result as one string, so dialog 1022 closed with -1 becomes "1022 -1".
    void onDialogClosed(DialogLayer* /*dialog*/, int dialogId, int result) override
    {
        reports.push_back(std::to_string(dialogId) + " " + std::to_string(result));
    }
    std::vector<std::string> reports;
};

TEST_F(BaseSceneAlarmTest, TheNoticeEndsTheFlowsOfTheDialogsItCloses)
{
    FlowScreen* screen = run<FlowScreen>("tab");
    // Both dialogs report to the same screen and differ in their ids, so the reports show which of
    // them the notice treats as part of a flow.
    DialogLayer* offer = DialogLayer::createYN("offer", screen, 1022);
    DialogLayer* other = DialogLayer::createYN("other", screen, 7);
    ASSERT_TRUE(offer->show());
    ASSERT_TRUE(other->show());
    screen->setLoginBonusDialogOpen(true);
    harness().stepSeconds(0.3);

    setAlarm(0, 7, 30, 0);
    moveTo(3, 7, 30);
    harness().stepSeconds(0.5);
    // Only 1022 hears of its end, with -1 as the result. Dialog 7 is closed without a report, as
    // the single remaining dialog shows, and the login bonus mark is taken back too.
    EXPECT_EQ(screen->reports, std::vector<std::string>{"1022 -1"});
    EXPECT_FALSE(screen->isLoginBonusDialogOpen());
    EXPECT_EQ(notices(), 1);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(BaseSceneAlarmTest, TheNoticeStandsOverAnOpenWindow)
{
    AlarmScreen* screen = run("tab");
    picojson::object* entry = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE, "main_top");
    ASSERT_NE(entry, nullptr);
    PageManualLayer* manual = PageManualLayer::create(*entry, nullptr, false, 0);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->show(screen));
    setAlarm(0, 7, 30, 10);
    moveTo(3, 7, 30);
    harness().stepSeconds(0.3);
    // Unlike the dialogs of the previous test, a manual page survives the notice, so the same
    // object must still be found.
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), manual) << "windows stay open";

    DialogLayer* notice = dialog();
    ASSERT_NE(notice, nullptr);
    const engine::Image shot = shoot("alarm_notice_over_manual");
    const engine::Rect frame = harness().screenBox(notice->getFrameBack());
    // Screen boxes measure y upwards from the bottom, image rows count down from the top. In an
    // image 960 high, y 100 is row 860.
    const auto row = [&](float y) { return static_cast<int>(static_cast<float>(shot.getHeight()) - y); };
    const engine::Color4B cream(255, 250, 240, 255);
    const engine::Color4B pinkDark(216, 96, 136, 255);
    // Two pixels inside the left edge at half height, where the frame's border colour shows. The
    // tolerance of 12 allows for small differences in drawing.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(frame.getMinX()) + 2, row(frame.getMidY())),
                           pinkDark, 12))
        << "the notice's frame edge";
    // Fifteen units below the top edge, in the middle: above the title, so the background is
    // sampled and not a letter. If the manual covered the notice, these samples would show its
    // colours instead.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(frame.getMidX()), row(frame.getMaxY() - 15)),
                           cream, 12))
        << "inside the notice, above its title";
    EXPECT_TRUE(hasInk(shot, harness().findLabel("起床時間になりました")));
    // Has to stop the test on a wrong size, because the second button is indexed next.
    ASSERT_EQ(notice->getButtons().size(), 2u);
    EXPECT_EQ(notice->getButtons()[1].text, "もう少し…") << "the snooze button second";
}

} // namespace
