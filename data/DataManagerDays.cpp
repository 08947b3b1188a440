// Logical days, which run from 05:00 to 05:00, and the boot-date bookkeeping.
#include "data/DataManager.h"

#include "engine/base/Log.h"
#include "save/SVSituation.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// The logical day starts at this time of day.
const char* const kDayBoundary = "5:00";
constexpr int64_t kSecondsPerDay = 86400;

} // namespace

int DataManager::fewDaysPassed(const Util::Date& from, const Util::Date& to)
{
    if (from.year < 1 || to.year < 1) {
        return -1;
    }
    const double t1 = Util::convDateToTime(from.year, from.month, from.day, from.hour, from.minute, from.second);
    const double t2 = Util::convDateToTime(to.year, to.month, to.day, to.hour, to.minute, to.second);
    if (t1 > t2) {
        return -2;
    }
    // Each moment is moved back to the 05:00 that opened its logical day, and the days between
    // those are counted. Monday 06:00 to Tuesday 04:00 gives Monday 05:00 twice, so 0; Monday
    // 04:00 to Monday 06:00 runs from Sunday 05:00 to Monday 05:00, so 1.
    const std::vector<std::string> boundary = Util::stringSplit(kDayBoundary, ':');
    const int hour = std::atoi(boundary.at(0).c_str());
    const int minute = std::atoi(boundary.at(1).c_str());
    double b1 = Util::convDateToTime(from.year, from.month, from.day, hour, minute, 0);
    if (t1 < b1) {
        b1 -= kSecondsPerDay;
    }
    double b2 = Util::convDateToTime(to.year, to.month, to.day, hour, minute, 0);
    if (t2 < b2) {
        b2 -= kSecondsPerDay;
    }
    // In 64 bits: dates centuries apart would overflow an int of seconds.
    const int64_t days = static_cast<int64_t>(b2 - b1) / kSecondsPerDay;
    return static_cast<int>(std::min<int64_t>(days, std::numeric_limits<int>::max()));
}

int DataManager::situationFewDaysPassed(const Util::Date& date, int chara) const
{
    Util::Date setDate;
    if (!SVSituation::getInstance()->getDate(&setDate, chara)) {
        // Must stay distinct from the -1 and -2 of fewDaysPassed: updateSituation stops on -3 but
        // goes on to rotate on the other two.
        return -3;
    }
    return fewDaysPassed(setDate, date);
}

bool DataManager::saveCharaBootDate()
{
    SaveManager* save = SaveManager::getInstance();
    // nowCharaID must already name the character whose date is meant. The returned value is that
    // of the file write alone.
    save->setCharaBootDate(Util::Date(true), nowCharaID);
    return save->writeSaveData();
}

bool DataManager::updateDiffBoot()
{
    SaveManager* save = SaveManager::getInstance();
    Util::Date boot;
    if (!save->getCharaBootDate(&boot, nowCharaID) || boot.year <= 0) {
        return false;
    }
    const int stored = save->getCharaBootDiffDay(nowCharaID);
    const int passed = fewDaysPassed(boot, Util::Date(true));
    // A boot on the very next logical day skips none, so passed must exceed 1. With 0 stored,
    // Monday noon to Thursday noon gives 3 and stores 2, for Tuesday and Wednesday. The negative
    // codes of fewDaysPassed fail the same test.
    if (stored < passed && passed > 1) {
        save->setCharaBootDiffDay(passed - 1, nowCharaID);
        // The count is kept in memory either way; the next write carries it.
        if (!save->writeSaveData()) {
            engine::Log::warning("DataManager", "skipped days of character " + std::to_string(nowCharaID)
                                                    + " stored, but the save file was not written");
        }
        return true;
    }
    return false;
}
