/*
 * Replays one event on the home screen and then moves on. init takes a situation number and an
 * action name from the option; getBGNum and onChangedScene both look up the event's row by that
 * name, for the background and for the replay. leave runs when the replay ends, or at once if it
 * cannot start, and alarmInterrupted, set by onAlarm, steers where it goes.
 */
#include "home/EventControlGallery.h"

#include "data/DataManager.h"
#include "home/MainScene.h"

#include <utility>

bool EventControlGallery::init(MainScene* owner, const std::vector<std::string>& args)
{
    if (!EventControl::init(owner, nullptr)) {
        return false;
    }
    const std::vector<std::string> parts = optionParts(args);
    int number = -1;
    if (parts.size() < 2 || !parseNumber(parts[0], &number) || number < 0 || parts[1].empty()) {
        return false;
    }
    scene->setVisibleUI(false);
    holdAlarmNotice();
    situation = number;
    actionName = parts[1];
    return true;
}

const char* EventControlGallery::bgKey(const picojson::object* row)
{
    if (row == nullptr) {
        return "base";
    }
    auto names = row->find("イベント名");
    if (names == row->end() || !names->second.is<picojson::object>()) {
        return "base";
    }
    const picojson::object& triggers = names->second.get<picojson::object>();
    const std::pair<const char*, const char*> keys[] = {
        {"アラーム通知時（おはよう）", "gm"}, {"アラーム通知時（おでかけ）", "pr"}, {"アラーム通知時（おやすみ）", "gn"}};
    // The first match in the order of keys wins: a row with both the first and the third trigger
    // gives "gm".
    for (const auto& [trigger, key] : keys) {
        if (triggers.count(trigger) != 0) {
            return key;
        }
    }
    return "base";
}

int EventControlGallery::getBGNum()
{
    const picojson::object* row = DataManager::getInstance()->eventManager.getEventFromAction(actionName);
    return getGroupBGNum(situation, bgKey(row));
}

bool EventControlGallery::onChangedScene()
{
    picojson::object* row = DataManager::getInstance()->eventManager.getEventFromAction(actionName);
    if (row == nullptr || !scene->eventPlayer || !scene->eventPlayer->startEvent(row, TAG_REPLAY, true)) {
        // Nothing to replay: on as if it had ended, rather than a screen without its UI.
        leave();
    }
    return true;
}

void EventControlGallery::onAlarm(int /*kind*/, std::string /*voice*/)
{
    (void)scene->startInterruptBanner();
    alarmInterrupted = true;
}

bool EventControlGallery::onEventFinished(EventPlayer* /*player*/, int tag)
{
    if (tag == TAG_REPLAY) {
        leave();
    }
    return true;
}

void EventControlGallery::leave()
{
    // After an alarm the jump is not even tried; a jump that fails falls through to the home
    // screen as well.
    if (!alarmInterrupted && scene->jumpScene(MainScene::JUMP_GALLERY, MainScene::getOptionGallery(situation), false)) {
        return;
    }
    // After an alarm, or without a settings screen to go back to.
    (void)scene->changeScene(&MainScene::createScene, true, true);
}
