/*
 * Rings an alarm on the home screen and follows it from the notice back to the ordinary mode. The
 * shared helper opens the screen a minute early and moves the clock on; the tests then answer
 * through the dialog or call the control directly. The screen's alarm state goes from 0 during the
 * notice to 1 for the event after a positive answer, and back to -1 at the end.
 * BaseScene::_noticedFireType is static, so it outlasts a single screen.
 */
#include "tests/home/MainSceneWorld.h"

#include "core/AppNativeAlarm.h"
#include "core/Util.h"
#include "engine/audio/SoundPlayer.h"
#include "home/EventControlAlarm.h"
#include "home/EventControlBasic.h"
#include "home/MainDateLayer.h"
#include "save/SVCostume.h"
#include "save/SVLoginBonus.h"
#include "scenes/BaseScene.h"
#include "tests/support/LocalTime.h"
#include "ui/DialogLayer.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

// A failed ASSERT in ringAtSeven ends only that helper and not the test, so several tests check
// alarmControl() again before they go on.
class EventControlAlarmTest : public MainSceneWorld {
protected:
    // The home screen at 06:59 with the alarm of that kind set for 07:00, which then rings.
    void ringAtSeven(int kind)
    {
        // The alarm is set and the screen opened while the clock still stands before seven, so it
        // is the later move that makes it ring.
        moveTo(3, 6, 59);
        setAlarm(kind, 7, 0, 0);
        ASSERT_NE(open(), nullptr);
        moveTo(3, 7, 0);
        harness().stepSeconds(0.2);
    }
    EventControlAlarm* alarmControl() const { return dynamic_cast<EventControlAlarm*>(home->getEventControl()); }
};

TEST_F(EventControlAlarmTest, WakeUpAlarmShowsItsBackgroundAndNoticeEventWithTheUiHidden)
{
    ringAtSeven(0);
    EventControlAlarm* control = alarmControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->fireType, 0);
    EXPECT_EQ(home->alarmEventState, 0);
    EXPECT_EQ(home->bgNumber, EventControlAlarm::getBGNum(0));
    EXPECT_NE(home->bgNumber, EventControlBasic::currentBGNum()); // "gm", not "base"
    EXPECT_TRUE(home->eventPlayer->playing);
    EXPECT_EQ(home->eventPlayer->tag, EventControlAlarm::TAG_NOTICE);
    EXPECT_FALSE(home->dateLayer->isVisible());
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(EventControlAlarmTest, PositiveAnswerPlaysTheAfterAlarmEventThenTheCostumeNoticeAndTheOrdinaryMode)
{
    ringAtSeven(0);
    ASSERT_NE(alarmControl(), nullptr);
    // Stored before the answer, because the notice comes up once the event after the alarm has
    // ended.
    ASSERT_TRUE(SVCostume::getInstance()->setNoticeCostume(1));
    tapLabel("起きる");
    harness().stepSeconds(0.2);
    // The answer uses up the noted alarm at once, although the event it started is still playing.
    EXPECT_EQ(BaseScene::_noticedFireType, -1);
    EXPECT_EQ(home->alarmEventState, 1);
    EXPECT_EQ(home->eventPlayer->tag, EventControlAlarm::TAG_AFTER_ALARM);
    EXPECT_FALSE(home->dateLayer->isVisible());
    EXPECT_TRUE(AppNativeAlarm::isSetAlarm(0)); // registered again

    ASSERT_TRUE(harness().stepUntil([&] { return !home->eventPlayer->playing; }, 30.0));
    harness().stepSeconds(0.1);
    EXPECT_EQ(home->alarmEventState, -1);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    EXPECT_TRUE(home->dateLayer->isVisible());
    // No login bonus is due today, so the costume notice follows.
    DialogLayer* notice = harness().findFirst<DialogLayer>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getDialogId(), MainScene::DIALOG_UNLOCK_COSTUME);
}

TEST_F(EventControlAlarmTest, AfterAlarmEndWithALoginBonusDueOffersItAndNoCostumeNotice)
{
    ringAtSeven(0);
    ASSERT_TRUE(SVCostume::getInstance()->setNoticeCostume(1));
    // The bonus dialog was last offered the day before.
    Util::Date yesterday;
    // The local time comes in milliseconds and the date is set in seconds, hence the division.
    yesterday.setDate(static_cast<double>(test_support::localMillis(2024, 6, 2, 9, 0)) / 1000.0);
    ASSERT_TRUE(SVLoginBonus::getInstance()->setDialogKey(yesterday));
    tapLabel("起きる");
    ASSERT_TRUE(harness().stepUntil([&] { return !home->eventPlayer->playing; }, 30.0));
    harness().stepSeconds(0.1);
    EXPECT_NE(harness().findLabel("1日1回のログインボーナスを\n獲得します。"), nullptr);
    // All open dialogs are looked at, since a costume notice could lie beside the bonus offer.
    for (DialogLayer* shown : harness().findAll<DialogLayer>()) {
        EXPECT_NE(shown->getDialogId(), MainScene::DIALOG_UNLOCK_COSTUME);
    }
    EXPECT_TRUE(home->dateLayer->isVisible());
}

TEST_F(EventControlAlarmTest, PositiveAnswerWithoutAnAfterAlarmEventStillEndsTheAlarmMode)
{
    ringAtSeven(0);
    EventControlAlarm* control = alarmControl();
    ASSERT_NE(control, nullptr);
    ASSERT_FALSE(home->dateLayer->isVisible());
    // The noted alarm is gone already, so no after-alarm event can be found.
    BaseScene::_noticedFireType = -1;
    // Called straight on the control. With no event to play there is no end of an event to wait
    // for, so the answer itself has to lead back to the ordinary mode.
    control->onAlarmSelectedPositive();
    harness().stepSeconds(0.1);
    EXPECT_EQ(home->alarmEventState, -1);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    EXPECT_TRUE(home->dateLayer->isVisible());
}

TEST_F(EventControlAlarmTest, GoingOutVoiceIsNotRestartedBySnoozeAndStopsWithTheControl)
{
    ringAtSeven(1);
    EventControlAlarm* control = alarmControl();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->voicePlaying);
    EXPECT_FALSE(home->dateLayer->isVisible());
    // The number of sounds before the second going-out alarm is the yardstick: if it is unchanged
    // afterwards, no second voice was started.
    const std::size_t playing = engine::SoundPlayer::getInstance()->playingIds().size();
    control->execOnAlarm(1);
    EXPECT_EQ(engine::SoundPlayer::getInstance()->playingIds().size(), playing);
    // A bedtime alarm during this going-out notice is ignored.
    control->execOnAlarm(2);
    EXPECT_EQ(control->fireType, 1);

    home->releaseEventControl();
    EXPECT_TRUE(engine::SoundPlayer::getInstance()->playingIds().empty());
}

TEST_F(EventControlAlarmTest, AlarmStepOfAReplacedControlNeverRuns)
{
    ASSERT_NE(open(), nullptr);
    BaseScene::_noticedFireType = 0;
    ASSERT_TRUE(home->updateEventControl(true, false, nullptr));
    home->getEventControl()->onAlarm(0, "");
    BaseScene::_noticedFireType = -1;
    // The control is released before any time passes, so a step it left waiting would show up in
    // the next 0.1 s as a changed alarm state or a playing event.
    home->releaseEventControl();
    ASSERT_TRUE(home->updateEventControl(false, false, nullptr));
    harness().stepSeconds(0.1);
    EXPECT_EQ(home->alarmEventState, -1);
    EXPECT_FALSE(home->eventPlayer->playing);
}

} // namespace
} // namespace home_test
