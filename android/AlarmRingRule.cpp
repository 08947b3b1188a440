/*
 * Decides on which dates an alarm rings and finds the next such moment by walking forward one
 * calendar day at a time. nextRing() builds each candidate in local time and passes its date to
 * ringsOn(), which in turn asks ringsOnce().
 */
#include "android/AlarmRingRule.h"

#include "android/HolidayTable.h"

#include <ctime>

namespace android_desktop {
namespace {

// Far enough for an alarm that rings only on public holidays to find the next one.
constexpr int kSearchDays = 400;

} // namespace

bool AlarmRingRule::ringsOnce(const WeekSetting& week)
{
    return week.notRepeat || ((week.weekdays & 0x7F) == 0 && !week.ringOnHolidays);
}

bool AlarmRingRule::ringsOn(int year, int month, int day, int weekday, const WeekSetting& week,
                            const HolidayTable& holidays)
{
    const bool holiday = holidays.isHoliday(year, month, day);
    // Tested first, so silence on holidays wins over "ring on public holidays" and also holds back
    // an alarm that rings once.
    if (holiday && week.silentOnHolidays) {
        return false;
    }
    if (ringsOnce(week) || (holiday && week.ringOnHolidays)) {
        return true;
    }
    return (week.weekdays & (1 << weekday)) != 0;
}

int64_t AlarmRingRule::nextRing(int64_t afterMillis, int hour, int minute, const WeekSetting& week,
                                const HolidayTable& holidays)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return kNever;
    }
    const std::time_t after = static_cast<std::time_t>(afterMillis / 1000);
    std::tm today{};
    localtime_r(&after, &today);
    for (int offset = 0; offset <= kSearchDays; ++offset) {
        std::tm candidate{};
        candidate.tm_year = today.tm_year;
        candidate.tm_mon = today.tm_mon;
        // mktime carries a day past the month's end over (January 32 becomes February 1) and fills
        // in the weekday used below. Adding days instead of 86400 seconds keeps the wall-clock
        // time across a daylight saving change.
        candidate.tm_mday = today.tm_mday + offset;
        candidate.tm_hour = hour;
        candidate.tm_min = minute;
        candidate.tm_isdst = -1;
        const std::time_t at = std::mktime(&candidate);
        if (at == static_cast<std::time_t>(-1)) {
            return kNever;
        }
        const int64_t atMillis = static_cast<int64_t>(at) * 1000;
        if (atMillis <= afterMillis) {
            continue;
        }
        if (ringsOn(candidate.tm_year + 1900, candidate.tm_mon + 1, candidate.tm_mday, candidate.tm_wday, week,
                    holidays)) {
            return atMillis;
        }
    }
    return kNever;
}

} // namespace android_desktop
