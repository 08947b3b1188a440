/*
 * Tracks the login bonus in the save tree and decides whether a date's bonus day has already had
 * its dialog. setDialogKey stores the day key and showedDialogKey compares against it; both build
 * it with getBonusDayKey, so they agree on where a day begins.
 */
#include "save/SVLoginBonus.h"

#include "save/SaveManager.h"

#include <cstdio>
#include <vector>

using engine::ValueMap;

namespace {

// When a bonus day begins, "hour:minute".
const char* const kDayBoundary = "5:00";
constexpr double kSecondsPerDay = 86400.0;

} // namespace

SVLoginBonus::~SVLoginBonus() = default;

ValueMap* SVLoginBonus::getRoot()
{
    return SaveManager::getInstance()->getSaveMapDic("login_bonus");
}

// A time before the boundary belongs to the day before: 3 May 04:59 gives a key ending in 0502,
// and 05:00 one ending in 0503.
std::string SVLoginBonus::getBonusDayKey(const Util::Date& date)
{
    std::vector<int> boundary;
    Util::splitVector(&boundary, kDayBoundary, ":");
    // Guarantees both an hour and a minute for the indexing below, with 0 for a missing part.
    boundary.resize(2, 0);
    const double time = date.toTime();
    const double dayStart = Util::convDateToTime(date.year, date.month, date.day, boundary[0], boundary[1], 0);
    Util::Date bonusDay = date;
    if (time < dayStart) {
        bonusDay.setDate(time - kSecondsPerDay);
    }
    char key[48];
    std::snprintf(key, sizeof key, "%04d%02d%02d", bonusDay.year, bonusDay.month, bonusDay.day);
    return key;
}

bool SVLoginBonus::setBonusGetDate(const Util::Date& date)
{
    return SaveManager::getInstance()->setSaveDateFormat(getRoot(), "get_date", date);
}

bool SVLoginBonus::getBonusGetDate(Util::Date* date)
{
    return SaveManager::getInstance()->getSaveDateFormat(date, getRoot(), "get_date");
}

bool SVLoginBonus::setNowDay(int day)
{
    // Days outside the seven-day card are refused and leave the stored day as it was.
    return day >= 0 && day <= 6 && storeInt(getRoot(), "now_day", day);
}

int SVLoginBonus::getNowDay()
{
    return readInt(getRoot(), "now_day", -1);
}

bool SVLoginBonus::setDialogKey(const Util::Date& date)
{
    ValueMap* root = getRoot();
    if (date.year <= 0 || root == nullptr) {
        return false;
    }
    SaveManager::getInstance()->setStrValue(*root, "last_dialog_key", getBonusDayKey(date));
    return true;
}

bool SVLoginBonus::getDialogKey(std::string* key)
{
    ValueMap* root = getRoot();
    if (key == nullptr || root == nullptr) {
        return false;
    }
    *key = SaveManager::getInstance()->getStrValue(*root, "last_dialog_key");
    return true;
}

bool SVLoginBonus::showedDialogKey(const Util::Date& date)
{
    std::string stored;
    // An empty stored key means that no dialog has been recorded yet.
    return getDialogKey(&stored) && !stored.empty() && stored == getBonusDayKey(date);
}
