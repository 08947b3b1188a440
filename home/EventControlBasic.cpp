#include "home/EventControlBasic.h"

#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "home/MainScene.h"
#include "save/SaveManager.h"
#include "save/SVSituation.h"
#include "scenes/BaseScene.h"

namespace {

picojson::object* objectAt(picojson::object* parent, const std::string& key)
{
    if (parent == nullptr) {
        return nullptr;
    }
    auto it = parent->find(key);
    return it != parent->end() && it->second.is<picojson::object>() ? &it->second.get<picojson::object>() : nullptr;
}

} // namespace

bool EventControlBasic::init(MainScene* owner, const std::vector<std::string>& /*args*/)
{
    return EventControl::init(owner, nullptr);
}

int EventControlBasic::currentBGNum()
{
    DataManager* data = DataManager::getInstance();
    picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MAIN_BG_TABLE);
    picojson::object* chara = objectAt(table, data->getNowCharaName());
    // A group the table does not know yet shows the first group's picture.
    picojson::object* group = objectAt(chara, std::to_string(SVSituation::getInstance()->getGroup(data->nowCharaID)));
    if (group == nullptr) {
        group = objectAt(chara, "0");
    }
    if (group == nullptr && chara != nullptr && !chara->empty() && chara->begin()->second.is<picojson::object>()) {
        group = &chara->begin()->second.get<picojson::object>();
    }
    picojson::object* base = objectAt(group, "base");
    return base == nullptr ? -1 : MainScene::getBGNum(*base);
}

int EventControlBasic::getBGNum()
{
    return currentBGNum();
}

bool EventControlBasic::startTrigger(const char* trigger, int tag)
{
    picojson::object* event = DataManager::getInstance()->eventManager.getEvent(std::string(trigger));
    return event != nullptr && scene->eventPlayer && scene->eventPlayer->startEvent(event, tag, false);
}

bool EventControlBasic::onChangedScene()
{
    const bool started =
        returnKind == MainScene::RETURN_CHANGE_CHARA ? startTrigger("キャラ切替時", TAG_CHANGE_CHARA) : checkFromTitle();
    returnKind = -1;
    returnParam.clear();
    return started;
}

bool EventControlBasic::checkFromTitle()
{
    if (!_fromTitle) {
        return false;
    }
    _fromTitle = false;
    return startTrigger("誕生日", TAG_BIRTHDAY);
}

void EventControlBasic::sceneResume(engine::EventCustom* /*event*/)
{
    later(kResumeDelay, [this] { resumeEvent(); });
}

void EventControlBasic::resumeEvent()
{
    if (BaseScene::_changingScene || !scene->eventPlayer) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    picojson::object* diff = data->getDiffBootEvent();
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
