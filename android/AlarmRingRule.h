#pragma once

#include <cstdint>

namespace android_desktop {

class HolidayTable;

// The repeat setting the three alarms share: the weekday bits (bit 0 Sunday) and
// the three flags of the week mask's bits 7, 8 and 9.
struct WeekSetting {
    int weekdays = 0x7F;
    bool ringOnHolidays = false;
    bool silentOnHolidays = false;
    bool notRepeat = false;
};

// When an alarm rings, in local time.
class AlarmRingRule {
public:
    static constexpr int64_t kNever = -1;

    // An alarm rings once when it does not repeat, and also when no day would ever
    // let it ring (no weekday chosen and not "ring on public holidays").
    [[nodiscard]] static bool ringsOnce(const WeekSetting& week);

    // The first local time hour:minute:00 strictly after `afterMillis` on a day the
    // setting lets the alarm ring; kNever for a time outside 0:00-23:59 or when no
    // such day comes within a year.
    [[nodiscard]] static int64_t nextRing(int64_t afterMillis, int hour, int minute, const WeekSetting& week,
                                          const HolidayTable& holidays);

    // Whether the setting lets an alarm ring on that local date (weekday 0 Sunday).
    [[nodiscard]] static bool ringsOn(int year, int month, int day, int weekday, const WeekSetting& week,
                                      const HolidayTable& holidays);
};

} // namespace android_desktop
