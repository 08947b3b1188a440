// What the launch left behind, as a person would find it: the view, the data, the
// current character, the login bonus and the alarms; and the alarm line of a script.
#include "app/DesktopRunner.h"

#include "alarm/AlarmCommon.h"
#include "android/AppNativeAlarmAndroid.h"
#include "core/AppNativeAlarm.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/files/FileUtils.h"
#include "save/SVLoginBonus.h"
#include "save/SaveManager.h"

#include <cmath>

namespace desktop_app {
namespace {

// The alarm kind is the index, so the order here fixes which name a kind is printed with.
constexpr const char* kAlarmKinds[] = {"wake-up", "going out", "bedtime"};
// Indexed by DataManager::_displayMode. A new variant needs an entry here and a wider range check
// in showLaunch.
constexpr const char* kVariantNames[] = {"640x1136", "640x1024", "640x960", "640x853", "640x1386"};

// For clock times and dates: hour 7 and minute 5 come out as "07" and "05".
std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Rounds to the nearest whole number instead of cutting off, so a width of 639.6 reads as 640.
std::string sizeText(const engine::Size& size)
{
    return std::to_string(std::lround(size.width)) + "x" + std::to_string(std::lround(size.height));
}

} // namespace

// The last step of launch(), which succeeds only if no failure has been recorded by then. A
// failure traced here therefore ends the run before the first script line, although the method
// itself goes on after a missing holiday table to show what else was loaded.
void DesktopRunner::showLaunch()
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    const int variant = DataManager::_displayMode;
    // A variant outside 0 to 4 prints "?" instead of reading past the names. The frame rate is the
    // inverse of the interval, rounded because an interval of 1/60 s need not invert to exactly
    // 60.
    trace_.line("launch", "view \"" + view->getViewName() + "\" " + sizeText(view->getFrameSize()) + " px, design "
                              + sizeText(view->getDesignResolutionSize()) + " (fixed width), screen variant "
                              + std::to_string(variant) + " ("
                              + (variant >= 0 && variant <= 4 ? kVariantNames[variant] : "?") + "), "
                              + std::to_string(std::lround(1.0 / director->getAnimationInterval()))
                              + " frames per second");
    trace_.line("launch", std::to_string(engine::FileUtils::getInstance()->getSearchPaths().size())
                              + " search paths, the resource root first");

    const std::size_t holidays = android_desktop::AppNativeAlarmAndroid::scheduler().holidays().size();
    if (holidays == 0) {
        trace_.fail("launch", "alarm bridge: the Android part knows no public holiday (no holiday table)");
    } else {
        trace_.line("launch", "alarm bridge: holiday table handed to the Android part, " + std::to_string(holidays)
                                  + " public holidays");
    }

    // Layout tables of screens not built yet are shipped empty; the master data
    // must be there, since everything after the launch reads it.
    JsonTableManager* tables = JsonTableManager::getInstance();
    // Counts the tables that have content. The loop casts each number to a JsonType, so the types
    // must run from 0 without gaps and COSTUME_UNLOCK_TABLE must stay the last; the total printed
    // below is that value plus one for the same reason.
    int filled = 0;
    for (int type = 0; type <= JsonTableManager::COSTUME_UNLOCK_TABLE; ++type) {
        const picojson::object* table = tables->getJsonObject(static_cast<JsonTableManager::JsonType>(type));
        filled += table != nullptr && !table->empty() ? 1 : 0;
    }
    const picojson::object* master = tables->getJsonObject(JsonTableManager::RELATIVE_TABLE);
    // Missing and empty count alike as failure here, unlike for the other tables, and the save
    // data line is then left out.
    if (master == nullptr || master->empty()) {
        trace_.fail("launch", "the master data (relative_table.json) is missing or unreadable");
        return;
    }
    trace_.line("launch", "JSON tables loaded, " + std::to_string(filled) + " of "
                              + std::to_string(JsonTableManager::COSTUME_UNLOCK_TABLE + 1) + " with content");

    SaveManager* save = SaveManager::getInstance();
    const engine::ValueVector* charas = save->getSaveMapArray("base_characters");
    engine::ValueMap* info = save->getSaveMapDic("appli_info");
    // A save without these entries is no failure here: the version prints as empty text and the
    // record count as 0.
    trace_.line("launch", "save data ready: version "
                              + (info != nullptr ? save->getStrValue(*info, "version_name") : "") + ", "
                              + std::to_string(charas != nullptr ? charas->size() : 0) + " character records");
}

// Called by run() once the launch has succeeded and before the first frame. A failure recorded
// here does not stop the script, because runStep compares the count only before and after its own
// step, but it still makes the exit code 1.
void DesktopRunner::showState()
{
    DataManager* data = DataManager::getInstance();
    const int chara = data->nowCharaID;
    const int costume = data->nowCostumeID;
    const std::string name = JsonDataConversion::getCharaIDToName(chara);
    if (name.empty()) {
        trace_.fail("home", "the current character " + std::to_string(chara) + " is not in the master data");
    } else {
        trace_.line("home", "character " + std::to_string(chara) + " " + name + " ("
                                + JsonDataConversion::getCharaIDToTitle(chara) + "), costume " + std::to_string(costume)
                                + " (" + JsonDataConversion::getCostumeTitle(chara, costume) + ")");
    }
    showLoginBonus();

    for (int kind = 0; kind < 3; ++kind) {
        // Declared inside the loop so that each kind starts from a fresh record and nothing
        // carries over from the one before.
        AlarmCommon::_tagEditInfo info;
        AlarmCommon::copyEditInfoFromSaveData(kind, &info);
        std::string line = std::string(kAlarmKinds[kind]) + " alarm (kind " + std::to_string(kind) + ") ";
        if (!info.isSet) {
            line += "off";
        } else {
            line += "on at " + twoDigits(info.hour) + ":" + twoDigits(info.minute) + ", voice \""
                + AppNativeAlarm::getAlarmVoice(kind) + "\", next ring "
                + AppNativeAlarm::getAlarmHowManyDate(info.hour, info.minute, info.weekMask);
        }
        trace_.line("alarms", line);
    }
}

void DesktopRunner::showLoginBonus()
{
    // No server time in this run: the device clock stands in for it.
    const Util::Date now(true);
    // The same date decides whether the bonus is due, so a script's time step changes the answer
    // of a later check.
    if (!LoginBonusManager::getInstance()->canBeLoginBonus(now)) {
        Util::Date last;
        SVLoginBonus::getInstance()->getBonusGetDate(&last);
        trace_.line("home", "login bonus: not due (last granted " + std::to_string(last.year) + "-"
                                + twoDigits(last.month) + "-" + twoDigits(last.day) + ")");
        return;
    }
    const int day = SVLoginBonus::getInstance()->getNowDay();
    std::string item;
    const picojson::array* card =
        JsonTableManager::getInstance()->getJsonArray(JsonTableManager::LAYOUT_LOGIN_BONUS, "bonus_table");
    // The order of the tests matters: the table must exist and the day must be at least 0 before
    // the cast and the size comparison. For a table of 7 entries, days 0 to 6 pass; for others the
    // line simply names no prize.
    if (card != nullptr && day >= 0 && static_cast<std::size_t>(day) < card->size()
        && card->at(static_cast<std::size_t>(day)).is<std::string>()) {
        const std::string& name = card->at(static_cast<std::size_t>(day)).get<std::string>();
        item = ", " + JsonDataConversion::getPresentItemIDToTitle(JsonDataConversion::getPresentItemNameToID(name));
    }
    // Shown one higher than stored: day 6 reads "card day 7 of 7".
    trace_.line("home", "login bonus: due today, card day " + std::to_string(day + 1) + " of 7" + item
                            + " (granted on the way home, after the title)");
}

// The kind indexes kAlarmKinds unchecked, so it must be 0, 1 or 2. Either failure below makes
// runStep return false, which stops the script at this line.
void DesktopRunner::registerAlarm(int kind, int hour, int minute)
{
    // Every day, no snooze: what the alarm screen registers by default. The system
    // traces the hand-over itself.
    const auto result = AlarmCommon::setAlarm(kind, hour, minute, 0, AlarmCommon::kWeekdayMask);
    const std::string what = std::string(kAlarmKinds[kind]) + " alarm at " + twoDigits(hour) + ":" + twoDigits(minute);
    // A missing event is reported first, as the reason nothing could be scheduled; success prints
    // nothing here.
    if (!result.eventFound) {
        trace_.fail("alarms", what + ": the character has no alarm event for it; nothing registered");
    } else if (!result.scheduled) {
        trace_.fail("alarms", what + ": the Android part did not schedule it");
    }
}

} // namespace desktop_app
