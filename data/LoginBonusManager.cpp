/*
 * Decides whether a daily present is due and hands it out, keeping the card day and the last grant
 * date in the save record. The caller asks canBeLoginBonus first, because execLoginBonus does not
 * check the date itself. A grant looks up the item for the current card day, adds one of it, moves
 * the day on and saves.
 */
#include "data/LoginBonusManager.h"

#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Log.h"
#include "save/SVLoginBonus.h"
#include "save/SVNewFlag.h"
#include "save/SaveManager.h"

#include <string>

namespace {

constexpr int kCardDays = 7;

} // namespace

bool LoginBonusManager::canBeLoginBonus(const Util::Date& now)
{
    if (now.year < 1) {
        return false;
    }
    Util::Date last;
    SVLoginBonus::getInstance()->getBonusGetDate(&last);
    // A year below 1 stands for no date: here it means nothing was granted yet.
    if (last.year < 1) {
        return true;
    }
    return DataManager::fewDaysPassed(last, now) > 0;
}

bool LoginBonusManager::execLoginBonus(const Util::Date& now)
{
    SVLoginBonus* record = SVLoginBonus::getInstance();
    const int day = record->getNowDay();
    const picojson::array* card =
        JsonTableManager::getInstance()->getJsonArray(JsonTableManager::LAYOUT_LOGIN_BONUS, "bonus_table");
    if (card != nullptr && day >= 0 && static_cast<size_t>(day) < card->size()) {
        const std::string& name = card->at(static_cast<size_t>(day)).get<std::string>();
        const int item = JsonDataConversion::getPresentItemNameToID(name);
        SaveManager::getInstance()->addPresentCount(item, 1);
        SVNewFlag::getInstance()->setPresentItem(item, true);
    }
    record->setBonusGetDate(now);
    // Taken modulo first: a stored day outside the card still lands on 0..6, so
    // the card moves on instead of being refused every day.
    record->setNowDay((day % kCardDays + 8) % kCardDays);
    record->setDialogKey(now);
    if (!record->save()) {
        engine::Log::warning("LoginBonusManager", "bonus of card day " + std::to_string(day)
                                                      + " granted in memory, but the save file was not written");
    }
    // The record already holds the next day, so the granted one is kept here.
    grantedDay = day;
    return true;
}
