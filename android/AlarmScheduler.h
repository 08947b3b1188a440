#pragma once

#include "android/AlarmStore.h"
#include "android/HolidayTable.h"

#include <functional>
#include <string>

namespace android_desktop {

// The Android part's alarm service: keeps the three alarms in the store, works out
// when each rings and rings them when the device clock passes that time. Every
// change is written to the store at once.
class AlarmScheduler {
public:
    struct Ring {
        int kind = -1;
        std::string voice;
        int volume = 0;
        int group = 0;
        bool snooze = false;
    };
    using RingHandler = std::function<void(const Ring&)>;

    static constexpr int kMaxSnoozeMinutes = 60;

    explicit AlarmScheduler(const std::string& storePath);

    void setRingHandler(RingHandler handler) { ringHandler_ = std::move(handler); }
    HolidayTable& holidays() { return holidays_; }
    const AlarmStore& store() const { return store_; }

    // Next ring of an alarm with these settings, seen from now: seconds (-1 never)
    // and "Y/M/D/h/m/s" ("" never).
    [[nodiscard]] int secondsUntil(int hour, int minute, const WeekSetting& week) const;
    [[nodiscard]] std::string nextDate(int hour, int minute, const WeekSetting& week) const;

    // Stores the settings and the shared week setting, switches the alarm on and
    // schedules it; false (nothing stored) for bad values, and false when the
    // setting never lets it ring (stored and on, but nothing scheduled).
    bool setAlarm(int kind, int hour, int minute, int snooze, const std::string& voice, int volume,
                  const WeekSetting& week, int group);
    // Stores time, snooze and week setting without scheduling or switching.
    bool saveAlarm(int kind, int hour, int minute, int snooze, const WeekSetting& week);
    // Switches the alarm off; with the flag its pending snooze goes too.
    void cancelAlarm(int kind, bool withSnooze);
    bool setSnoozeAlarm(int kind, int minutes);
    void cancelSnoozeAlarm(int kind);

    [[nodiscard]] const AlarmEntry* alarm(int kind) const;
    [[nodiscard]] const WeekSetting& week() const { return store_.data().week; }
    [[nodiscard]] int fireType() const { return store_.data().fireType; }
    void resetFireType();
    // The kind as the app's notification reports it when the user opens the app
    // from an alarm; false for a bad kind.
    bool markFired(int kind);

    // 1 its time has passed (it rang since it was registered), -1 still ahead,
    // 0 not switched on / no snooze pending; -1 for a bad kind.
    [[nodiscard]] int pastDate(int kind) const;
    [[nodiscard]] int pastDateSnooze(int kind) const;

    // Works out again the ring time of every registration still ahead (after a
    // clock or holiday-table change); what is already due is left to poll().
    void refresh();
    // Alarm kinds, the ones switched on by their next ring time first, then the
    // others; "/"-separated.
    [[nodiscard]] std::string orderPriority() const;
    // True when an alarm of another kind that is switched on has that time.
    [[nodiscard]] bool registeredDate(int kind, int hour, int minute) const;

    // Rings every alarm and snooze whose time has come, oldest first; the number rung.
    int poll();

private:
    AlarmEntry* mutableAlarm(int kind);
    // Time, snooze and the shared week setting, in memory; null for bad values.
    AlarmEntry* storeTime(const char* operation, int kind, int hour, int minute, int snooze, const WeekSetting& week);
    void persist();

    AlarmStore store_;
    HolidayTable holidays_;
    RingHandler ringHandler_;
};

} // namespace android_desktop
