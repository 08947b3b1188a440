// What a person would see and hear after the launch, as far as the system is built.
#include "app/DesktopRunner.h"

#include "alarm/AlarmCommon.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/audio/BackgroundMusicPlayer.h"
#include "engine/base/Director.h"
#include "save/SVLoginBonus.h"

#include <cstdio>

namespace desktop_app {
namespace {

// Indexed by alarm kind, 0 to 2, so the order and length must agree with the loop in showState and
// with the kinds registerAlarm is given.
constexpr const char* kAlarmKinds[] = {"wake-up", "going out", "bedtime"};
// startHomeMusic indexes this with Util::getTimeZone() and no range check, so that value must be
// 0, 1 or 2.
constexpr const char* kHomeMusic[] = {"bgm_home", "bgm_home_noon", "bgm_home_night"};

// Pads with one zero below ten: 7 gives "07", 12 stays "12". Meant for values from zero up, since
// -1 would give "0-1".
std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A missing key and a value that is not a string both read as "", so callers need only one test
// for emptiness.
std::string text(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<std::string>() ? found->second.get<std::string>() : "";
}

} // namespace

void DesktopRunner::showState()
{
    DataManager* data = DataManager::getInstance();
    const int chara = data->nowCharaID;
    const int costume = data->nowCostumeID;
    const std::string name = JsonDataConversion::getCharaIDToName(chara);
    // An empty name is taken to mean an id the master data does not know. The failure is recorded,
    // yet the bonus and the alarms are still shown.
    if (name.empty()) {
        trace_.fail("home", "the current character " + std::to_string(chara) + " is not in the master data");
    } else {
        trace_.line("home", "character " + std::to_string(chara) + " " + name + " ("
                                + JsonDataConversion::getCharaIDToTitle(chara) + "), costume " + std::to_string(costume)
                                + " (" + JsonDataConversion::getCostumeTitle(chara, costume) + ")");
    }
    showLoginBonus();

    AppNativeAlarm::setAlarmCallback(&alarmListener_);
    for (int kind = 0; kind < 3; ++kind) {
        AlarmCommon::_tagEditInfo info;
        AlarmCommon::copyEditInfoFromSaveData(kind, &info);
        std::string line = std::string(kAlarmKinds[kind]) + " alarm (kind " + std::to_string(kind) + ") ";
        // The hour, minute and week mask are used only for an alarm that is set.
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

// Leaves early with the last granted date when no bonus is due. Otherwise the prize goes from its
// name in bonus_table to an item id, and from the id to the title shown.
void DesktopRunner::showLoginBonus()
{
    // No server time in this run: the device clock stands in for it.
    const Util::Date now(true);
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
    // A negative day is ruled out before the cast, because -1 as size_t would be a huge number.
    // With no table, no entry for the day or an entry that is not a string, item stays empty and
    // the line is printed without a prize.
    if (card != nullptr && day >= 0 && static_cast<std::size_t>(day) < card->size()
        && card->at(static_cast<std::size_t>(day)).is<std::string>()) {
        const std::string& name = card->at(static_cast<std::size_t>(day)).get<std::string>();
        item = ", " + JsonDataConversion::getPresentItemIDToTitle(JsonDataConversion::getPresentItemNameToID(name));
    }
    // The stored day counts from 0, so day 0 is shown as card day 1.
    trace_.line("home", "login bonus: due today, card day " + std::to_string(day + 1) + " of 7" + item
                            + " (the login-bonus screen is not built yet; nothing granted)");
}

void DesktopRunner::startHomeMusic()
{
    const std::string music = kHomeMusic[Util::getTimeZone()];
    // A true result from playBGM is not enough: the player must also report that it is playing.
    // When playBGM fails, the player is not asked.
    if (!SoundManager::getInstance()->playBGM(music, true, false)
        || !engine::BackgroundMusicPlayer::getInstance()->isPlaying()) {
        trace_.fail("music", "the home music \"" + music + "\" did not start");
        return;
    }
    trace_.line("music", "\"" + music + "\" playing, looping, volume "
                             + std::to_string(SoundManager::getInstance()->getSoundBGMVolume()));
}

void DesktopRunner::playBootEvent()
{
    const picojson::object* row = DataManager::getInstance()->getBootEvent();
    // Having no event is a normal outcome, so it is traced as a line and not as a failure.
    if (row == nullptr) {
        trace_.line("event", "no boot event (起動時) for the current character now");
        return;
    }
    trace_.line("event", "boot event (起動時) \"" + text(*row, "アクション名") + "\"");
    playEventVoices(*row);
}

// Plays the sounds in the row's "events" array in order, each one ending or timing out before the
// next starts. A row without such an array plays nothing, and a step that is not an object or has
// no sound is passed over without a trace.
void DesktopRunner::playEventVoices(const picojson::object& row)
{
    auto steps = row.find("events");
    if (steps == row.end() || !steps->second.is<picojson::array>()) {
        return;
    }
    const int chara = DataManager::getInstance()->nowCharaID;
    for (const picojson::value& step : steps->second.get<picojson::array>()) {
        if (!step.is<picojson::object>()) {
            continue;
        }
        const std::string sound = text(step.get<picojson::object>(), "sound");
        if (sound.empty()) {
            continue;
        }
        // The callback writes to this local through a reference, so it must not run once this turn
        // of the loop is over.
        bool ended = false;
        const double started = engine::Director::getInstance()->getTotalTime();
        const bool playing = SoundManager::getInstance()->playVoice(
            chara, sound, [&ended](int, const std::string&) { ended = true; });
        if (!playing) {
            trace_.fail("voice", "\"" + sound + "\" did not play");
            continue;
        }
        trace_.line("voice", "\"" + sound + "\" 「" + text(step.get<picojson::object>(), "voice_text") + "」");
        // A voice that overruns the limit is stopped before the next step, so that two do not
        // sound together.
        if (!stepUntil([&ended] { return ended; }, kVoiceTimeoutSeconds)) {
            trace_.fail("voice", "\"" + sound + "\" did not end within " + std::to_string(int(kVoiceTimeoutSeconds)) + " s");
            SoundManager::getInstance()->stopVoice();
            continue;
        }
        char took[32];
        // The duration is in the director's time, not wall-clock time, and has three decimals:
        // 2.35 is shown as 2.350.
        std::snprintf(took, sizeof took, "%.3f", engine::Director::getInstance()->getTotalTime() - started);
        trace_.line("voice", "\"" + sound + "\" ended after " + took + " s");
    }
}

void DesktopRunner::registerAlarm(int kind, int hour, int minute)
{
    // Every day, no snooze: what the alarm screen registers by default.
    const int everyDay = AlarmCommon::kWeekdayMask;
    const auto result = AlarmCommon::setAlarm(kind, hour, minute, 0, everyDay);
    const std::string what = std::string(kAlarmKinds[kind]) + " alarm at " + twoDigits(hour) + ":" + twoDigits(minute);
    // Tested before the scheduling result, so that a missing event is named as the cause and only
    // one failure is recorded for the step.
    if (!result.eventFound) {
        trace_.fail("alarms", what + ": the character has no alarm event for it; nothing registered");
        return;
    }
    if (!result.scheduled) {
        trace_.fail("alarms", what + ": the Android part did not schedule it");
        return;
    }
    trace_.line("alarms", what + " handed to the Android part, voice \"" + AppNativeAlarm::getAlarmVoice(kind)
                              + "\", rings " + AppNativeAlarm::getAlarmHowManyDate(hour, minute, everyDay));
}

} // namespace desktop_app
