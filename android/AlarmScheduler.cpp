/*
 * Keeps the alarms in one AlarmStore, takes ring times from AlarmRingRule and rings in poll()
 * whatever has come due. Methods that change an alarm edit its entry in memory and then call
 * persist(). Time moves on only through poll(): until it is called, a due alarm just waits with
 * its ringAt in the past. An alarm (isSet, ringAt, rang) and its snooze (snoozeAt, snoozeRang) are
 * tracked separately, so one kind can have both due at once.
 */
#include "android/AlarmScheduler.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace android_desktop {
namespace {

constexpr const char* kTag = "AlarmScheduler";

bool validTime(int hour, int minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

bool validSnooze(int snooze)
{
    return snooze >= 0 && snooze <= AlarmScheduler::kMaxSnoozeMinutes;
}

int pastState(bool pending, bool rang)
{
    // The rang flag counts only while something is pending; otherwise the answer is 0 whatever an
    // earlier ring left behind.
    if (!pending) {
        return 0;
    }
    return rang ? 1 : -1;
}

} // namespace

AlarmScheduler::AlarmScheduler(const std::string& storePath) : store_(storePath)
{
    // The result can be ignored: when load() returns false, the store already holds the defaults.
    store_.load();
}

const AlarmEntry* AlarmScheduler::alarm(int kind) const
{
    if (kind < 0 || kind >= AlarmStoreData::kAlarmCount) {
        return nullptr;
    }
    return &store_.data().alarms[static_cast<std::size_t>(kind)];
}

AlarmEntry* AlarmScheduler::mutableAlarm(int kind)
{
    // Reuses the range check of alarm(). Casting const away is valid because this method is not
    // const, so the entry belongs to a modifiable store.
    return const_cast<AlarmEntry*>(alarm(kind));
}

void AlarmScheduler::persist()
{
    // After a failure the new state stays in memory and in use. save() writes the whole store, so
    // the next successful call catches up.
    if (!store_.save()) {
        engine::Log::error(kTag, "alarm store not written: " + store_.path());
    }
}

int AlarmScheduler::secondsUntil(int hour, int minute, const WeekSetting& week) const
{
    const int64_t now = engine::DeviceClock::nowMillis();
    const int64_t at = AlarmRingRule::nextRing(now, hour, minute, week, holidays_);
    if (at == AlarmRingRule::kNever) {
        return -1;
    }
    // Rounds up, so an alarm still ahead never reports 0 seconds: 1 ms gives 1 and 1500 ms gives
    // 2.
    return static_cast<int>((at - now + 999) / 1000);
}

std::string AlarmScheduler::nextDate(int hour, int minute, const WeekSetting& week) const
{
    const int64_t at = AlarmRingRule::nextRing(engine::DeviceClock::nowMillis(), hour, minute, week, holidays_);
    if (at == AlarmRingRule::kNever) {
        return "";
    }
    const std::time_t seconds = static_cast<std::time_t>(at / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // The fields are not zero-padded: 7:05 on February 3, 2025 becomes "2025/2/3/7/5/0".
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

AlarmEntry* AlarmScheduler::storeTime(const char* operation, int kind, int hour, int minute, int snooze,
                                      const WeekSetting& week)
{
    AlarmEntry* entry = mutableAlarm(kind);
    // All checks come before the first assignment, so a refused call leaves the entry and the
    // shared week setting as they were.
    if (entry == nullptr || !validTime(hour, minute) || !validSnooze(snooze)) {
        engine::Log::warning(kTag, std::string(operation) + " refused: kind " + std::to_string(kind) + " "
                                       + std::to_string(hour) + ":" + std::to_string(minute) + " snooze "
                                       + std::to_string(snooze));
        return nullptr;
    }
    entry->hour = hour;
    entry->minute = minute;
    entry->snooze = snooze;
    // Snooze 0 keeps the earlier value: storing 10 and then 0 leaves lastSnooze at 10.
    if (snooze > 0) {
        entry->lastSnooze = snooze;
    }
    // The week setting is shared, so this also changes the days of the other kinds. Their stored
    // ringAt values stay until they are next worked out.
    store_.data().week = week;
    return entry;
}

bool AlarmScheduler::setAlarm(int kind, int hour, int minute, int snooze, const std::string& voice, int volume,
                              const WeekSetting& week, int group)
{
    AlarmEntry* entry = storeTime("setAlarm", kind, hour, minute, snooze, week);
    if (entry == nullptr) {
        return false;
    }
    entry->voice = voice;
    // Volume is pulled into range rather than refused like a bad time: 150 is stored as 100, -5 as
    // -1.
    entry->volume = std::clamp(volume, -1, 100);
    entry->group = group;
    entry->isSet = true;
    // Without this, pastDate() would go on reporting the ring of the previous registration.
    entry->rang = false;
    entry->ringAt = AlarmRingRule::nextRing(engine::DeviceClock::nowMillis(), hour, minute, week, holidays_);
    persist();
    return entry->ringAt != AlarmRingRule::kNever;
}

bool AlarmScheduler::saveAlarm(int kind, int hour, int minute, int snooze, const WeekSetting& week)
{
    if (storeTime("saveAlarm", kind, hour, minute, snooze, week) == nullptr) {
        return false;
    }
    persist();
    return true;
}

void AlarmScheduler::cancelAlarm(int kind, bool withSnooze)
{
    AlarmEntry* entry = mutableAlarm(kind);
    if (entry == nullptr) {
        return;
    }
    entry->isSet = false;
    entry->rang = false;
    entry->ringAt = AlarmRingRule::kNever;
    // Without the flag a pending snooze keeps its time, and poll() still rings it although the
    // alarm itself is off.
    if (withSnooze) {
        entry->snoozeAt = AlarmRingRule::kNever;
        entry->snoozeRang = false;
    }
    persist();
}

bool AlarmScheduler::setSnoozeAlarm(int kind, int minutes)
{
    AlarmEntry* entry = mutableAlarm(kind);
    if (entry == nullptr || minutes < 1 || minutes > kMaxSnoozeMinutes) {
        return false;
    }
    // Each kind has one snooze slot, so this replaces a snooze still waiting; 5 minutes put it
    // 300,000 ms ahead of now.
    entry->snoozeAt = engine::DeviceClock::nowMillis() + int64_t(minutes) * 60 * 1000;
    entry->snoozeRang = false;
    persist();
    return true;
}

void AlarmScheduler::cancelSnoozeAlarm(int kind)
{
    AlarmEntry* entry = mutableAlarm(kind);
    if (entry == nullptr) {
        return;
    }
    entry->snoozeAt = AlarmRingRule::kNever;
    entry->snoozeRang = false;
    persist();
}

void AlarmScheduler::resetFireType()
{
    store_.data().fireType = -1;
    persist();
}

bool AlarmScheduler::markFired(int kind)
{
    if (alarm(kind) == nullptr) {
        return false;
    }
    store_.data().fireType = kind;
    persist();
    return true;
}

int AlarmScheduler::pastDate(int kind) const
{
    const AlarmEntry* entry = alarm(kind);
    if (entry == nullptr) {
        return -1;
    }
    // After a repeating alarm has rung this stays 1, even though poll() has moved ringAt to a
    // later day, until the alarm is set again or cancelled.
    return pastState(entry->isSet, entry->rang);
}

int AlarmScheduler::pastDateSnooze(int kind) const
{
    const AlarmEntry* entry = alarm(kind);
    if (entry == nullptr) {
        return -1;
    }
    return pastState(entry->snoozePending(), entry->snoozeRang);
}

void AlarmScheduler::refresh()
{
    const int64_t now = engine::DeviceClock::nowMillis();
    for (auto& entry : store_.data().alarms) {
        // The kNever test keeps a one-time alarm that has already rung from being scheduled again.
        if (entry.isSet && entry.ringAt != AlarmRingRule::kNever && entry.ringAt > now) {
            entry.ringAt = AlarmRingRule::nextRing(now, entry.hour, entry.minute, store_.data().week, holidays_);
        }
    }
    persist();
}

std::string AlarmScheduler::orderPriority() const
{
    std::vector<int> kinds;
    for (int kind = 0; kind < AlarmStoreData::kAlarmCount; ++kind) {
        kinds.push_back(kind);
    }
    auto rank = [this](int kind) {
        const AlarmEntry& a = store_.data().alarms[static_cast<std::size_t>(kind)];
        // Switched on and scheduled first by time, then switched on without a time, then off.
        if (!a.isSet) {
            return std::pair<int, int64_t>(2, 0);
        }
        return a.ringAt == AlarmRingRule::kNever ? std::pair<int, int64_t>(1, 0) : std::pair<int, int64_t>(0, a.ringAt);
    };
    // Pairs compare by group first, then by time, and the stable sort keeps kind order on ties.
    // With kind 0 off, kind 1 due at 8:00 and kind 2 at 7:00 the same day, the text is "2/1/0".
    std::stable_sort(kinds.begin(), kinds.end(), [&](int l, int r) { return rank(l) < rank(r); });
    std::string text;
    for (int kind : kinds) {
        if (!text.empty()) {
            text += "/";
        }
        text += std::to_string(kind);
    }
    return text;
}

bool AlarmScheduler::registeredDate(int kind, int hour, int minute) const
{
    for (int other = 0; other < AlarmStoreData::kAlarmCount; ++other) {
        const AlarmEntry& a = store_.data().alarms[static_cast<std::size_t>(other)];
        // The alarm's own kind is skipped, so it never clashes with itself.
        if (other != kind && a.isSet && a.hour == hour && a.minute == minute) {
            return true;
        }
    }
    return false;
}

int AlarmScheduler::poll()
{
    // Read once, so that every alarm is judged and rescheduled against the same moment.
    const int64_t now = engine::DeviceClock::nowMillis();
    struct Due {
        int64_t at;
        int kind;
        bool snooze;
    };
    std::vector<Due> due;
    for (int kind = 0; kind < AlarmStoreData::kAlarmCount; ++kind) {
        const AlarmEntry& a = store_.data().alarms[static_cast<std::size_t>(kind)];
        if (a.isSet && a.ringAt != AlarmRingRule::kNever && a.ringAt <= now) {
            due.push_back({a.ringAt, kind, false});
        }
        // A snooze that has rung stays pending, which lets pastDateSnooze() answer 1; snoozeRang
        // keeps it from ringing again at the next poll.
        if (a.snoozePending() && !a.snoozeRang && a.snoozeAt <= now) {
            due.push_back({a.snoozeAt, kind, true});
        }
    }
    if (due.empty()) {
        return 0;
    }
    // With the oldest first, fireType ends up as the kind that came due last.
    std::stable_sort(due.begin(), due.end(), [](const Due& l, const Due& r) { return l.at < r.at; });
    std::vector<Ring> rings;
    for (const Due& d : due) {
        AlarmEntry& a = store_.data().alarms[static_cast<std::size_t>(d.kind)];
        if (d.snooze) {
            a.snoozeRang = true;
        } else {
            // isSet stays true even for a one-time alarm; its ringAt becomes kNever, which takes
            // it out of the due test. For a daily 7:00 alarm first polled two days late at 9:00,
            // the next ring is 7:00 on the following day.
            a.rang = true;
            // A repeating alarm goes on to its next day even if the app never opens;
            // a late ring (the device was off) rings once.
            a.ringAt = AlarmRingRule::ringsOnce(store_.data().week)
                           ? AlarmRingRule::kNever
                           : AlarmRingRule::nextRing(now, a.hour, a.minute, store_.data().week, holidays_);
        }
        store_.data().fireType = d.kind;
        // Copies the values, so a handler that sets or cancels an alarm does not alter the rings
        // still waiting in the list.
        rings.push_back({d.kind, a.voice, a.volume, a.group, d.snooze});
    }
    persist();
    // The handler may call back into the scheduler, so it runs on a settled store.
    for (const Ring& ring : rings) {
        if (ringHandler_) {
            ringHandler_(ring);
        }
    }
    return static_cast<int>(rings.size());
}

} // namespace android_desktop
