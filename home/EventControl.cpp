/*
 * Provides the neutral behaviour of a home screen mode: the event hooks here do nothing or return
 * false, and a subclass overrides those it needs. A control must get its scene through init before
 * it can hold the alarm notice or schedule work. Delayed steps run as actions on the scene and are
 * dropped once the control is gone; end uses the same path to hand control back. Background
 * numbers are looked up by character, situation group, key and time of day.
 */
#include "home/EventControl.h"

#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "home/MainScene.h"
#include "save/SVSituation.h"

#include <charconv>

namespace {

// Accepts a null parent so that lookups can be chained without checks in between. The result
// points into the parent, not to a copy.
picojson::object* objectAt(picojson::object* parent, const std::string& key)
{
    if (parent == nullptr) {
        return nullptr;
    }
    auto it = parent->find(key);
    return it != parent->end() && it->second.is<picojson::object>() ? &it->second.get<picojson::object>() : nullptr;
}

picojson::object* currentCharaBG()
{
    picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MAIN_BG_TABLE);
    return objectAt(table, DataManager::getInstance()->getNowCharaName());
}

int numberUnder(picojson::object* group, const std::string& key)
{
    picojson::object* timeOfDay = objectAt(group, key);
    return timeOfDay == nullptr ? -1 : MainScene::getBGNum(*timeOfDay);
}

} // namespace

bool EventControl::_fromTitle = false;

EventControl::~EventControl()
{
    // A block that this control did not set is left alone.
    if (holdsAlarmNotice_ && scene != nullptr) {
        scene->alarmHold = false;
    }
}

void EventControl::holdAlarmNotice()
{
    holdsAlarmNotice_ = true;
    scene->alarmHold = true;
}

std::vector<std::string> EventControl::optionParts(const std::vector<std::string>& args)
{
    // Arguments after the first are ignored. The empty check is needed because front on an empty
    // vector is undefined.
    return args.empty() ? std::vector<std::string>() : Util::stringSplit(args.front(), '/');
}

bool EventControl::init(MainScene* owner, const char* bgm)
{
    if (owner == nullptr) {
        return false;
    }
    scene = owner;
    // A std::string must not be assigned a null pointer, so bgmName then stays as it was.
    if (bgm != nullptr) {
        bgmName = bgm;
    }
    return true;
}

bool EventControl::onChangedScene()
{
    return false;
}

void EventControl::sceneResume(engine::EventCustom* /*event*/) {}

void EventControl::onAlarm(int /*kind*/, std::string /*voice*/) {}

void EventControl::onAlarmSelectedPositive() {}

bool EventControl::onEventFinished(EventPlayer* /*player*/, int /*tag*/)
{
    return false;
}

void EventControl::onPrevEventFinished() {}

bool EventControl::onTouchBeganOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    return false;
}

void EventControl::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void EventControl::onTouchedCharacter(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

bool EventControl::onDialogClosed(DialogLayer* /*dialog*/, int /*dialogId*/, int /*button*/)
{
    return false;
}

void EventControl::end()
{
    MainScene* owner = scene;
    // Goes through later, so the screen is not called with a control that has been destroyed in
    // the meantime.
    later(0.01f, [owner, this] { owner->onEventFinished(this); });
}

void EventControl::later(float seconds, std::function<void()> step)
{
    if (scene == nullptr) {
        return;
    }
    // The action belongs to the scene and can outlive this control. liveness_ dies with the
    // control, which expires the weak pointer, so steps may capture this.
    std::weak_ptr<const bool> alive = liveness_;
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create([alive, run = std::move(step)] {
                                                  if (!alive.expired()) {
                                                      run();
                                                  }
                                              })));
}

int EventControl::getSituationBGNum(const std::string& key)
{
    picojson::object* chara = currentCharaBG();
    picojson::object* group =
        objectAt(chara, std::to_string(SVSituation::getInstance()->getGroup(DataManager::getInstance()->nowCharaID)));
    // The fallback replaces a missing group, not a missing key: a group that exists without the
    // key still gives -1.
    if (group == nullptr) {
        group = objectAt(chara, "0");
    }
    if (group == nullptr && chara != nullptr && !chara->empty() && chara->begin()->second.is<picojson::object>()) {
        // The map is sorted by text, so of the groups "2" and "10" the first is "10".
        group = &chara->begin()->second.get<picojson::object>();
    }
    return numberUnder(group, key);
}

int EventControl::getGroupBGNum(int group, const std::string& key)
{
    return numberUnder(objectAt(currentCharaBG(), std::to_string(group)), key);
}

bool EventControl::parseNumber(const std::string& text, int* value)
{
    // Parsed into a local first, which leaves *value alone on failure. "12" and "-3" pass; "",
    // "12x", " 5" and "+5" fail.
    int parsed = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, parsed);
    if (text.empty() || error != std::errc() || end != last) {
        return false;
    }
    *value = parsed;
    return true;
}
