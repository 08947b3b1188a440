#pragma once

#include "android/AlarmRingRule.h"

#include <array>
#include <cstdint>
#include <string>

namespace android_desktop {

// One alarm kind's record in the store.
struct AlarmEntry {
    int hour = 0;
    int minute = 0;
    int snooze = 0;      // minutes, 0 none
    int lastSnooze = 0;  // the most recent snooze above 0 stored for this alarm
    bool isSet = false;  // switched on
    std::string voice;
    int group = 0;
    int volume = 100;
    int64_t ringAt = AlarmRingRule::kNever; // what the current registration rings for (ms)
    bool rang = false;                      // it has rung since it was registered
    int64_t snoozeAt = AlarmRingRule::kNever;
    bool snoozeRang = false;

    [[nodiscard]] bool snoozePending() const { return snoozeAt != AlarmRingRule::kNever; }
};

struct AlarmStoreData {
    static constexpr int kAlarmCount = 3;
    std::array<AlarmEntry, kAlarmCount> alarms{};
    WeekSetting week;
    int fireType = -1; // kind of the alarm that rang and has not been reset
};

// The alarm store's file in the writable directory. A write goes to a temporary
// file beside it and is renamed into place, so a failed write keeps the old file.
class AlarmStore {
public:
    explicit AlarmStore(std::string path);

    // Reads the file. A missing file gives the defaults; a file that cannot be read
    // back is kept aside under the name with ".broken" appended and the defaults
    // are used. Returns false only in that second case.
    bool load();
    [[nodiscard]] bool save() const;

    AlarmStoreData& data() { return data_; }
    const AlarmStoreData& data() const { return data_; }
    const std::string& path() const { return path_; }

    static AlarmStoreData defaults();

private:
    std::string path_;
    AlarmStoreData data_;
};

} // namespace android_desktop
