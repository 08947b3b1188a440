// The named event triggers: boot, boot after skipped days, and the alarm
// notification with the event of the app opened after it.
#include "data/DataManager.h"

#include "save/SVSituation.h"
#include "save/SaveManager.h"

namespace {

const char* const kWakeTrigger = "アラーム通知時（おはよう）";
const char* const kOutTrigger = "アラーム通知時（おでかけ）";
const char* const kNightTrigger = "アラーム通知時（おやすみ）";
// DataManagerSituation.cpp keeps its own copy of this text and collects the groups from rows under
// it. Both must stay the same, or the rotation would draw groups from other rows than the
// notification uses.
const char* const kNoticeSub = "通知した瞬間";
const char* const kOpenedSub = "アプリを起動した時";
const char* const kBootTrigger = "起動時";
const char* const kDiffBootTrigger = "隔日起動時";

EventManager::_tagOption groupOption(int group)
{
    // The fields are positional: skipped days, group (negative for any), the limit to registered
    // voice sets, and a last flag that is false in each option built here.
    return EventManager::_tagOption{0, group, false, false};
}

} // namespace

std::string DataManager::getAlarmNoticeTypeToKey(int kind)
{
    switch (kind) {
    case 1:
        return kOutTrigger;
    case 2:
        return kNightTrigger;
    // registSituationGroup passes 0 and relies on landing here.
    default:
        return kWakeTrigger;
    }
}

picojson::object* DataManager::getSituationEvent(const Util::Date& date, const std::string& trigger, const char* sub,
                                                 EventManager::_tagResult* result)
{
    const int chara = nowCharaID;
    // A new logical day first advances the groups.
    updateSituation(chara);
    SVSituation* situation = SVSituation::getInstance();
    // Measured after the rotation, which restamps the set date. If that was Monday 10:00, Tuesday
    // 04:00 counts 0 days and uses today's group, while Tuesday 07:00 counts 1 and uses the next.
    // Later dates use the next group too, as only one is drawn ahead; negative results fall to
    // today's.
    const int group = situationFewDaysPassed(date, chara) >= 1 ? situation->getNextGroup(chara)
                                                                : situation->getGroup(chara);
    const EventManager::_tagOption own{0, group, true, false};
    if (picojson::object* row = eventManager.getEvent(chara, trigger, sub, &own, result)) {
        return row;
    }
    const EventManager::_tagOption fallback = groupOption(0);
    return eventManager.getEvent(chara, trigger, sub, &fallback, result);
}

picojson::object* DataManager::getBootEvent()
{
    return getSituationEvent(Util::Date(true), kBootTrigger, nullptr, nullptr);
}

picojson::object* DataManager::getDiffBootEvent()
{
    // The count is the one updateDiffBoot last stored, so that has to run first for the current
    // absence to show.
    const int skipped = SaveManager::getInstance()->getCharaBootDiffDay(nowCharaID);
    const EventManager::_tagOption option{skipped, -1, false, false};
    return eventManager.getEvent(nowCharaID, kDiffBootTrigger, nullptr, &option, nullptr);
}

picojson::object* DataManager::getAlarmNoticeEvent(int kind, int group, EventManager::_tagResult* result,
                                                   Util::Date* date)
{
    const std::string trigger = getAlarmNoticeTypeToKey(kind);
    // Group 0 is a real group and takes this branch, which leaves result and date unused and does
    // not advance the rotation.
    if (group >= 0) {
        const EventManager::_tagOption option = groupOption(group);
        return eventManager.getEvent(nowCharaID, trigger, kNoticeSub, &option, nullptr);
    }
    if (date == nullptr) {
        return nullptr;
    }
    return getSituationEvent(*date, trigger, kNoticeSub, result);
}

picojson::object* DataManager::getAlarmNoticeEvent(int kind, int group)
{
    // With no date to pass on, a negative group yields null here.
    return getAlarmNoticeEvent(kind, group, nullptr, nullptr);
}

picojson::object* DataManager::getAlarmNoticeEvent(int kind, EventManager::_tagResult* result, Util::Date* date)
{
    return getAlarmNoticeEvent(kind, -1, result, date);
}

picojson::object* DataManager::getAlarmAfterEvent(int kind, int group)
{
    // Unlike the situation draw, there is no rotation and no second try with group 0.
    const EventManager::_tagOption option = groupOption(group);
    return eventManager.getEvent(nowCharaID, getAlarmNoticeTypeToKey(kind), kOpenedSub, &option, nullptr);
}

std::string DataManager::getAlarmVoiceNoticeEvent(picojson::object& row)
{
    const picojson::array& steps = row.at("events").get<picojson::array>();
    if (steps.empty()) {
        return "";
    }
    return steps.front().get<picojson::object>().at("sound").get<std::string>();
}

std::string DataManager::getAlarmVoiceNoticeEvent(int kind, int group)
{
    // Draws anew, so the voice need not belong to a row fetched earlier. A negative group gives no
    // row and so an empty string.
    picojson::object* row = getAlarmNoticeEvent(kind, group);
    return row == nullptr ? "" : getAlarmVoiceNoticeEvent(*row);
}
