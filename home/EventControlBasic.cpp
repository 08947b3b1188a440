/*
 * Starts the everyday events of the home character: on a character change, a birthday, a resume or
 * a touch. Most go through startTrigger, which looks an event up by its trigger name; resuming
 * picks between two boot events instead. When an event finishes, the control hands over to the
 * screen through end.
 */
#include "home/EventControlBasic.h"

#include "data/DataManager.h"
#include "home/MainScene.h"
#include "save/SaveManager.h"
#include "scenes/BaseScene.h"

bool EventControlBasic::init(MainScene* owner, const std::vector<std::string>& /*args*/)
{
    return EventControl::init(owner, nullptr);
}

int EventControlBasic::currentBGNum()
{
    return getSituationBGNum("base");
}

int EventControlBasic::getBGNum()
{
    return currentBGNum();
}

bool EventControlBasic::startTrigger(const char* trigger, int tag)
{
    picojson::object* event = DataManager::getInstance()->eventManager.getEvent(std::string(trigger));
    // False when the event or the player is missing, or the player declines it.
    return event != nullptr && scene->eventPlayer && scene->eventPlayer->startEvent(event, tag, false);
}

bool EventControlBasic::onChangedScene()
{
    const bool started =
        returnKind == MainScene::RETURN_CHANGE_CHARA ? startTrigger("キャラ切替時", TAG_CHANGE_CHARA) : checkFromTitle();
    // Cleared after use, so the next scene change does not repeat the character-change event.
    returnKind = -1;
    returnParam.clear();
    return started;
}

bool EventControlBasic::checkFromTitle()
{
    if (!_fromTitle) {
        return false;
    }
    // Cleared before the attempt, so arriving from the title gives one try even if no event
    // starts.
    _fromTitle = false;
    return startTrigger("誕生日", TAG_BIRTHDAY);
}

void EventControlBasic::sceneResume(engine::EventCustom* /*event*/)
{
    later(kResumeDelay, [this] { resumeEvent(); });
}

void EventControlBasic::resumeEvent()
{
    // Checked after the delay, because a scene change may have begun meanwhile.
    if (BaseScene::_changingScene || !scene->eventPlayer) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    picojson::object* diff = data->getDiffBootEvent();
    // The ordinary boot event is reached only if this one is missing or does not start. The day is
    // recorded after a successful start, so a failed one does not use it up.
    if (diff != nullptr && scene->eventPlayer->startEvent(diff, TAG_DIFF_BOOT, false)) {
        SaveManager* save = SaveManager::getInstance();
        if (save->setCharaBootDiffDay(0, data->nowCharaID)) {
            (void)save->writeSaveData();
        }
        return;
    }
    picojson::object* boot = data->getBootEvent();
    if (boot != nullptr) {
        (void)scene->eventPlayer->startEvent(boot, TAG_BOOT, false);
    }
}

void EventControlBasic::onTouchedCharacter(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    (void)startTrigger("タッチ時", TAG_TOUCH);
}

bool EventControlBasic::onEventFinished(EventPlayer* /*player*/, int /*tag*/)
{
    end();
    return true;
}

void EventControlBasic::onPrevEventFinished()
{
    (void)checkFromTitle();
}
