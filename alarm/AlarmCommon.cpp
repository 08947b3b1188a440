#include "alarm/AlarmCommon.h"

#include "core/AppNativeAlarm.h"

namespace {

bool validBit(int bit)
{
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
    return (mask & kWeekdayMask) == kWeekdayMask;
}

int AlarmCommon::convOneWeek(int mask)
{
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
    copyEditTypeInfoFromSaveData(kind, info);
    copyEditCommonInfoFromSaveData(info);
}
