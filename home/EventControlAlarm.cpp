/*
 * Announces an alarm and, after the positive answer, plays the follow-up event before handing the
 * screen back. An alarm arrives through onAlarm or onChangedScene and ends up in execOnAlarm,
 * which starts an event or a voice. The answer leads to startEventAfterAlarm, whose end comes back
 * through onEventFinished to finishAfterAlarm. fireType holds the announced kind, and the scene's
 * alarmEventState is 0 during the announcement, 1 during the follow-up and -1 afterwards.
 */
#include "home/EventControlAlarm.h"

#include "core/AppNativeAlarm.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "home/MainScene.h"
#include "scenes/BaseScene.h"

namespace {

const char* bgKey(int kind)
{
    switch (kind) {
    case 0:
        return "gm";
    case 1:
        return "pr";
    case 2:
        return "gn";
    default:
        return "base";
    }
}

} // namespace

EventControlAlarm::~EventControlAlarm()
{
    if (voicePlaying) {
        (void)SoundManager::getInstance()->stopVoice();
    }
    *voiceAlive_ = false;
    // Resets the scene's alarm state too, so the next control does not inherit it.
    endEventAfterAlarm();
}

bool EventControlAlarm::init(MainScene* owner)
{
    return EventControl::init(owner, nullptr);
}

int EventControlAlarm::getBGNum(int kind)
{
    return getSituationBGNum(bgKey(kind));
}

int EventControlAlarm::getBGNum()
{
    // Until an announcement has set fireType, the kind noted by the base scene decides.
    return getBGNum(fireType >= 0 ? fireType : BaseScene::_noticedFireType);
}

void EventControlAlarm::onAlarm(int kind, std::string /*voice*/)
{
    later(kAlarmStep, [this, kind] { execOnAlarm(kind); });
}

void EventControlAlarm::execOnAlarm(int kind)
{
    // While one alarm is being handled, another kind is ignored: with fireType 1, kind 2 returns
    // here but kind 1 goes on.
    if ((scene->alarmEventState == 0 || scene->alarmEventState == 1) && fireType >= 0 && fireType != kind) {
        return;
    }
    scene->alarmEventState = 0;
    scene->checkAlarm(true, true);
    // From here on the kind comes from fireType or the base scene, not from the argument. A
    // negative one still gets the "base" background before the return.
    const int handled = fireType >= 0 ? fireType : BaseScene::_noticedFireType;
    (void)scene->updateBG(getBGNum(handled));
    if (handled < 0) {
        return;
    }
    EventPlayer* player = scene->eventPlayer.get();
    // Only a running event: stopping an idle player would also cut the notice voice.
    if (player != nullptr && player->playing) {
        (void)player->endEvent(false);
    }
    DataManager* data = DataManager::getInstance();
    const int group = AppNativeAlarm::getAlarmGroupNum(handled);
    if (handled == 0) {
        picojson::object* event = data->getAlarmNoticeEvent(0, group);
        // The UI is hidden only if the event really starts.
        if (event != nullptr && player != nullptr && !player->playing && player->startEvent(event, TAG_NOTICE, true)) {
            scene->setVisibleUI(false);
        }
    } else {
        // A repeated alarm of the same kind does not restart a voice that is still playing.
        if (!voicePlaying) {
            SoundManager* sound = SoundManager::getInstance();
            (void)sound->stopVoice();
            const std::string voice = data->getAlarmVoiceNoticeEvent(handled, group);
            std::weak_ptr<bool> alive = voiceAlive_;
            // The voice may end after the control is gone, so the callback checks the shared flag
            // before it touches voicePlaying.
            voicePlaying = !voice.empty() && sound->playVoice(data->nowCharaID, voice, [this, alive](int, const std::string&) {
                if (!alive.expired() && *alive.lock()) {
                    voicePlaying = false;
                }
            });
        }
        scene->setVisibleUI(false);
    }
    fireType = handled;
}

bool EventControlAlarm::onChangedScene()
{
    // With no alarm pending, or one already noticed, there is nothing to announce and the
    // follow-up is tried directly.
    if (BaseScene::_noticedFireType < 0 || BaseScene::_noticedAlarm) {
        return startEventAfterAlarm();
    }
    execOnAlarm(BaseScene::_noticedFireType);
    return true;
}

bool EventControlAlarm::startEventAfterAlarm()
{
    const int kind = BaseScene::_noticedFireType;
    if (kind < 0) {
        return false;
    }
    picojson::object* event = DataManager::getInstance()->getAlarmAfterEvent(kind, AppNativeAlarm::getAlarmGroupNum(kind));
    const bool started = event != nullptr && scene->eventPlayer && scene->eventPlayer->startEvent(event, TAG_AFTER_ALARM, true);
    if (started) {
        scene->setVisibleUI(false);
        scene->alarmEventState = 1;
    }
    // Runs whether or not the event started, so the same alarm is not followed up twice. The kind
    // was read before this reset.
    scene->resetNoticedAlarm();
    (void)scene->checkAlarmAutoSet();
    return started;
}

void EventControlAlarm::onAlarmSelectedPositive()
{
    if (!startEventAfterAlarm()) {
        // Without an after-alarm event the alarm mode still ends, so the UI returns.
        finishAfterAlarm();
    }
}

void EventControlAlarm::endEventAfterAlarm()
{
    fireType = -1;
    if (scene != nullptr) {
        scene->alarmEventState = -1;
    }
}

bool EventControlAlarm::onEventFinished(EventPlayer* /*player*/, int tag)
{
    // The end of the announcement changes nothing: the mode goes on waiting for the answer.
    if (tag == TAG_AFTER_ALARM) {
        finishAfterAlarm();
    }
    return true;
}

void EventControlAlarm::finishAfterAlarm()
{
    endEventAfterAlarm();
    // A negative result means no login-bonus dialog came up, so the costume notice may appear
    // without the two overlapping.
    if (scene->checkLBDialog() < 0) {
        scene->checkUnlockCostume();
    }
    end();
}
