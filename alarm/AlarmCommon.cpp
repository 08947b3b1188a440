/*
 * Does bit arithmetic on the shared week mask and turns alarm settings into a registration. The
 * three shorter setAlarm overloads fetch whatever the caller left out from AppNativeAlarm and end
 * in the five-argument one, which does the registering. That one first settles which event plays
 * on the next ring date and only then touches the existing alarm. No setting is cached here, so a
 * call works with what the store answers at that moment.
 */
#include "alarm/AlarmCommon.h"

#include "core/AppNativeAlarm.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "save/SVOption.h"

namespace {

bool validBit(int bit)
{
    // The cast turns a negative bit into a huge unsigned number, so one comparison refuses both -1
    // and 10 and keeps the shifts below within 0-9.
    return static_cast<unsigned>(bit) <= static_cast<unsigned>(AlarmCommon::kBitNotRepeat);
}

} // namespace

bool AlarmCommon::checkWeek(int mask, int bit)
{
    return validBit(bit) && (mask & (1 << bit)) != 0;
}

int AlarmCommon::setWeek(int mask, int bit)
{
    return validBit(bit) ? mask | (1 << bit) : mask;
}

int AlarmCommon::resetWeek(int mask, int bit)
{
    return validBit(bit) ? mask & ~(1 << bit) : mask;
}

bool AlarmCommon::checkOneWeek(int mask)
{
    // Flags above bit 6 do not matter: 0x27F (all weekdays plus not-repeat) passes, 0x7E (no
    // Sunday) does not.
    return (mask & kWeekdayMask) == kWeekdayMask;
}

int AlarmCommon::convOneWeek(int mask)
{
    // Drops the flags in bits 7-9, so 0x281 becomes 0x01, Sunday alone.
    return mask & kWeekdayMask;
}

void AlarmCommon::copyEditTypeInfoFromSaveData(int kind, _tagEditTypeInfo* info)
{
    if (info == nullptr) {
        return;
    }
    info->type = kind;
    info->hour = AppNativeAlarm::getAlarmHour(kind);
    info->minute = AppNativeAlarm::getAlarmMinute(kind);
    info->snooze = AppNativeAlarm::getAlarmSnooze(kind);
    info->lastSnooze = AppNativeAlarm::getAlarmLastSnooze(kind);
    info->isSet = AppNativeAlarm::isSetAlarm(kind);
}

void AlarmCommon::copyEditCommonInfoFromSaveData(_tagEditCommonInfo* info)
{
    if (info == nullptr) {
        return;
    }
    int mask = AppNativeAlarm::getAlarmWeeks();
    // The three flags are asked for one by one and merged into the weekday bits: 0x3E with only
    // the holiday flag on becomes 0xBE.
    if (AppNativeAlarm::isAlarmPublicHoliday()) {
        mask = setWeek(mask, kBitHoliday);
    }
    if (AppNativeAlarm::isAlarmPublicHolidayOff()) {
        mask = setWeek(mask, kBitHolidayOff);
    }
    if (AppNativeAlarm::isAlarmNotRepeat()) {
        mask = setWeek(mask, kBitNotRepeat);
    }
    info->weekMask = mask;
}

void AlarmCommon::copyEditInfoFromSaveData(int kind, _tagEditInfo* info)
{
    // A null info stays null when converted to either base, so both readers simply return.
    copyEditTypeInfoFromSaveData(kind, info);
    copyEditCommonInfoFromSaveData(info);
}

AlarmCommon::_tagSetResult AlarmCommon::setAlarm(int kind, int hour, int minute, int snooze, int weekMask)
{
    DataManager* data = DataManager::getInstance();
    Util::Date date;
    // Text the Android part cannot give leaves the date zeroed; the event choice
    // then runs with it.
    date.setFormat(AppNativeAlarm::getAlarmHowManyDate(hour, minute, weekMask), "/");
    EventManager::_tagResult result;
    if (data->getAlarmNoticeEvent(kind, &result, &date) == nullptr) {
        return {};
    }
    // The previous registration of the kind goes first, so there is never a second one.
    AppNativeAlarm::cancelAlarm(kind, false);
    const std::string voice = data->getAlarmVoiceNoticeEvent(kind, result.group);
    const int volume = SVOption::getInstance()->getCharaVol(data->nowCharaID);
    _tagSetResult outcome;
    outcome.eventFound = true;
    outcome.scheduled =
        AppNativeAlarm::setAlarm(kind, hour, minute, snooze, voice.c_str(), weekMask, result.group, volume);
    return outcome;
}

AlarmCommon::_tagSetResult AlarmCommon::setAlarm(int kind)
{
    _tagEditInfo info;
    copyEditInfoFromSaveData(kind, &info);
    return setAlarm(kind, info.hour, info.minute, info.snooze, info.weekMask);
}

AlarmCommon::_tagSetResult AlarmCommon::setAlarm(int kind, int weekMask)
{
    _tagEditTypeInfo info;
    copyEditTypeInfoFromSaveData(kind, &info);
    return setAlarm(kind, info.hour, info.minute, info.snooze, weekMask);
}

AlarmCommon::_tagSetResult AlarmCommon::setAlarm(int kind, int hour, int minute, int snooze)
{
    _tagEditCommonInfo info;
    copyEditCommonInfoFromSaveData(&info);
    return setAlarm(kind, hour, minute, snooze, info.weekMask);
}
