/*
 * Checks when the ordinary home mode plays an event: on a tap, half a second after the app
 * returns, and on a character switch. The tests read the player's tag while an event runs, step to
 * its end, and look at what follows. The skipped-day count and the from-title flag show whether
 * something pending was used up or kept for later.
 */
#include "tests/home/MainSceneWorld.h"

#include "core/CharaclockApplication.h"
#include "data/DataManager.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "home/EventControlBasic.h"
#include "home/MainDateLayer.h"
#include "save/SaveManager.h"
#include "scenes/BaseScene.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

// The ordinary control, recording each event it hears has finished.
class ReportingBasic : public EventControlBasic {
public:
    // The tag is recorded before the base class handles the call, so the entry stands whatever
    // that handling does to the control.
    bool onEventFinished(EventPlayer* player, int tag) override
    {
        RecordingControl::calls->record("finished " + std::to_string(tag));
        return EventControlBasic::onEventFinished(player, tag);
    }
};

class EventControlBasicTest : public MainSceneWorld {
protected:
    int chara() const { return DataManager::getInstance()->nowCharaID; }
    // The player's tag while an event plays, else -1.
    int playing() const { return home->eventPlayer->playing ? home->eventPlayer->tag : -1; }
    // Gives false if the event is still playing after 30 s.
    bool finishEvent() { return harness().stepUntil([&] { return !home->eventPlayer->playing; }, 30.0); }
    // The app comes back from the background as the application announces it.
    void comeBack()
    {
        harness().director()->getEventDispatcher()->dispatchCustomEvent(CharaclockApplication::kBackgroundEvent);
        harness().director()->getEventDispatcher()->dispatchCustomEvent(CharaclockApplication::kForegroundEvent);
    }
};

TEST_F(EventControlBasicTest, TwoQuickTapsReportOnlyTheSecondEventAndTheControlStays)
{
    ASSERT_NE(open(), nullptr);
    // Swapped in by hand after opening, so it has to be initialised with the screen here before
    // the first tap reaches it.
    home->eventControl = std::make_unique<ReportingBasic>();
    ASSERT_TRUE(static_cast<ReportingBasic*>(home->eventControl.get())->init(home, {}));
    const engine::Vec2 body(320.0f, 420.0f);
    harness().tap(body);
    harness().stepSeconds(0.2);
    ASSERT_EQ(playing(), EventControlBasic::TAG_TOUCH);
    harness().tap(body);
    ASSERT_TRUE(finishEvent());
    harness().stepSeconds(0.1);
    // One entry from two taps: the second tap cuts the first event off, and only the event that
    // reaches its end is reported.
    EXPECT_EQ(log(), "finished 0");
    // The control after end() is the ordinary one, its request cleared.
    ASSERT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    EXPECT_EQ(home->getEventControl()->returnKind, -1);
    EXPECT_TRUE(home->dateLayer->isVisible());
}

TEST_F(EventControlBasicTest, ResumeAfterSkippedDaysPlaysItsEventOnceThenTheBootEvent)
{
    ASSERT_NE(open(), nullptr);
    // Three skipped days are pending. After the return nothing plays at 0.45 s, the event is there
    // by 0.55 s, and the count is back at 0, so the next return plays the boot event instead.
    ASSERT_TRUE(SaveManager::getInstance()->setCharaBootDiffDay(3, chara()));
    comeBack();
    harness().stepSeconds(0.45);
    EXPECT_EQ(playing(), -1); // half a second after the return
    harness().stepSeconds(0.1);
    EXPECT_EQ(playing(), EventControlBasic::TAG_DIFF_BOOT);
    EXPECT_EQ(SaveManager::getInstance()->getCharaBootDiffDay(chara()), 0);
    ASSERT_TRUE(finishEvent());
    harness().stepSeconds(0.1);

    comeBack();
    harness().stepSeconds(0.6);
    EXPECT_EQ(playing(), EventControlBasic::TAG_BOOT);
    ASSERT_TRUE(finishEvent());
    harness().stepSeconds(0.1);

    // A return during a scene change plays nothing. The flag is static, so it is put back before
    // the test ends.
    BaseScene::_changingScene = true;
    comeBack();
    harness().stepSeconds(0.6);
    BaseScene::_changingScene = false;
    EXPECT_EQ(playing(), -1);
}

TEST_F(EventControlBasicTest, ResumeStepOfAReplacedControlNeverRuns)
{
    installModes();
    ASSERT_NE(open(), nullptr);
    home->sceneResume(nullptr);
    const MainScene::_tagReturnInfo converse{1, "7"};
    ASSERT_TRUE(home->updateEventControl(false, false, &converse));
    // Longer than the half-second wait, so a step left by the replaced control would have run by
    // now.
    harness().stepSeconds(0.6);
    EXPECT_EQ(playing(), -1);
}

TEST_F(EventControlBasicTest, CharacterSwitchPlaysItsEventAndLeavesTheBirthdayForLater)
{
    EventControl::_fromTitle = true;
    const MainScene::_tagReturnInfo switched{0, ""};
    ASSERT_NE(open(&switched), nullptr);
    EXPECT_EQ(playing(), EventControlBasic::TAG_CHANGE_CHARA);
    // The flag stays up through the switch event and drops only after that event has ended, which
    // is when the birthday check is made.
    EXPECT_TRUE(EventControl::_fromTitle);
    EXPECT_EQ(home->getEventControl()->returnKind, -1);

    // On any other day than the birthday the check finds nothing but is used up.
    ASSERT_TRUE(finishEvent());
    harness().stepSeconds(0.1);
    EXPECT_FALSE(EventControl::_fromTitle);
    EXPECT_EQ(playing(), -1);
}

} // namespace
} // namespace home_test
