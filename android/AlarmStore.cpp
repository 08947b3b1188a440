/*
 * Keeps the alarm data as JSON on disk. Reading replaces single bad values but refuses a file
 * whose structure is wrong: load() starts from the defaults and parse() hands over its result only
 * when complete. save() goes the other way, writing all data to a temporary file, forcing it to
 * disk and renaming it over the old one. The keys in toJson() and entryFromJson() must stay the
 * same, since a key that is not found quietly yields a fallback value.
 */
#include "android/AlarmStore.h"

#include "core/Util.h"
#include "engine/base/Log.h"

#include <picojson.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace android_desktop {
namespace {

constexpr const char* kTag = "AlarmStore";
constexpr int kFormatVersion = 1;

int64_t readNumber(const picojson::object& object, const char* key, int64_t fallback, int64_t lo, int64_t hi)
{
    auto it = object.find(key);
    // A missing key and a value of another type are treated alike, so "7" in quotes also gives the
    // fallback.
    if (it == object.end() || !it->second.is<double>()) {
        return fallback;
    }
    const double value = it->second.get<double>();
    // NaN would pass both comparisons below and reach the cast, where its result is undefined.
    // Infinity takes the fallback too, not the nearest bound.
    if (!std::isfinite(value)) {
        return fallback;
    }
    // The bounds are applied before the cast, because casting a double outside the int64_t range
    // is undefined. For an hour, 30 becomes 23, -4 becomes 0 and 7.9 is cut to 7.
    if (value <= static_cast<double>(lo)) {
        return lo;
    }
    if (value >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<int64_t>(value);
}

int readInt(const picojson::object& object, const char* key, int fallback, int lo, int hi)
{
    return static_cast<int>(readNumber(object, key, fallback, lo, hi));
}

bool readBool(const picojson::object& object, const char* key, bool fallback)
{
    auto it = object.find(key);
    return it != object.end() && it->second.is<bool>() ? it->second.get<bool>() : fallback;
}

std::string readString(const picojson::object& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

// Times in milliseconds fit a double exactly (well below 2^53).
constexpr int64_t kMaxMillis = int64_t(1) << 52;

picojson::value toJson(const AlarmEntry& a)
{
    picojson::object o;
    o["hour"] = picojson::value(static_cast<double>(a.hour));
    o["minute"] = picojson::value(static_cast<double>(a.minute));
    o["snooze"] = picojson::value(static_cast<double>(a.snooze));
    o["last_snooze"] = picojson::value(static_cast<double>(a.lastSnooze));
    o["set"] = picojson::value(a.isSet);
    o["voice"] = picojson::value(a.voice);
    o["group"] = picojson::value(static_cast<double>(a.group));
    o["volume"] = picojson::value(static_cast<double>(a.volume));
    o["ring_at"] = picojson::value(static_cast<double>(a.ringAt));
    o["rang"] = picojson::value(a.rang);
    o["snooze_at"] = picojson::value(static_cast<double>(a.snoozeAt));
    o["snooze_rang"] = picojson::value(a.snoozeRang);
    return picojson::value(o);
}

AlarmEntry entryFromJson(const picojson::object& o, const AlarmEntry& d)
{
    AlarmEntry a;
    a.hour = readInt(o, "hour", d.hour, 0, 23);
    a.minute = readInt(o, "minute", d.minute, 0, 59);
    a.snooze = readInt(o, "snooze", d.snooze, 0, 24 * 60);
    a.lastSnooze = readInt(o, "last_snooze", d.lastSnooze, 0, 24 * 60);
    a.isSet = readBool(o, "set", d.isSet);
    a.voice = readString(o, "voice");
    a.group = readInt(o, "group", d.group, -1, 1 << 30);
    a.volume = readInt(o, "volume", d.volume, -1, 100);
    // The lower bound -1 is AlarmRingRule::kNever, so an unscheduled alarm reads back as
    // unscheduled.
    a.ringAt = readNumber(o, "ring_at", d.ringAt, -1, kMaxMillis);
    a.rang = readBool(o, "rang", d.rang);
    a.snoozeAt = readNumber(o, "snooze_at", d.snoozeAt, -1, kMaxMillis);
    a.snoozeRang = readBool(o, "snooze_rang", d.snoozeRang);
    return a;
}

bool parse(const std::string& text, AlarmStoreData* out)
{
    picojson::object o;
    if (!Util::parsePicojson(text, &o, nullptr)) {
        return false;
    }
    auto alarms = o.find("alarms");
    auto week = o.find("week");
    // Both parts are required; a file lacking either is refused as a whole instead of being half
    // filled with defaults.
    if (alarms == o.end() || !alarms->second.is<picojson::array>() || week == o.end()
        || !week->second.is<picojson::object>()) {
        return false;
    }
    const auto& list = alarms->second.get<picojson::array>();
    // An entry's position in the array is its alarm kind, so a shorter or longer list is refused.
    if (list.size() != AlarmStoreData::kAlarmCount) {
        return false;
    }
    // Filled apart from *out, so a bad entry halfway through the list leaves the caller's data
    // untouched.
    AlarmStoreData data = AlarmStore::defaults();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is<picojson::object>()) {
            return false;
        }
        data.alarms[i] = entryFromJson(list[i].get<picojson::object>(), data.alarms[i]);
    }
    const auto& w = week->second.get<picojson::object>();
    data.week.weekdays = readInt(w, "weekdays", data.week.weekdays, 0, 0x7F);
    data.week.ringOnHolidays = readBool(w, "ring_on_holidays", false);
    data.week.silentOnHolidays = readBool(w, "silent_on_holidays", false);
    data.week.notRepeat = readBool(w, "not_repeat", false);
    // Limited to -1 (no alarm) and the kinds 0-2, so a larger stored number comes back as 2.
    data.fireType = readInt(o, "fire_type", -1, -1, AlarmStoreData::kAlarmCount - 1);
    *out = std::move(data);
    return true;
}

} // namespace

AlarmStore::AlarmStore(std::string path) : path_(std::move(path)), data_(defaults()) {}

AlarmStoreData AlarmStore::defaults()
{
    AlarmStoreData data;
    // Indexed by kind: 7:00, 8:00 and 23:00. The other fields keep AlarmEntry's initial values, so
    // the alarms start switched off and unscheduled.
    const int hours[AlarmStoreData::kAlarmCount] = {7, 8, 23};
    for (int i = 0; i < AlarmStoreData::kAlarmCount; ++i) {
        data.alarms[i].hour = hours[i];
    }
    return data;
}

bool AlarmStore::load()
{
    data_ = defaults();
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return true;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (parse(text, &data_)) {
        return true;
    }
    data_ = defaults();
    // Each unreadable copy under a name of its own, as the save file keeps its own.
    const std::string backup = Util::keepAsideName(path_, ".broken");
    std::error_code ec;
    // With the error code, rename reports a failure instead of throwing. The failure only adds to
    // the log line, as the defaults are in use either way.
    std::filesystem::rename(path_, backup, ec);
    engine::Log::warning(kTag, "unreadable alarm store " + path_ + " kept as " + backup
                                   + (ec ? " (failed: " + ec.message() + ")" : ""));
    return false;
}

bool AlarmStore::save() const
{
    picojson::array alarms;
    // Written in array order, which is how parse() matches entries to kinds.
    for (const auto& a : data_.alarms) {
        alarms.push_back(toJson(a));
    }
    picojson::object week;
    week["weekdays"] = picojson::value(static_cast<double>(data_.week.weekdays & 0x7F));
    week["ring_on_holidays"] = picojson::value(data_.week.ringOnHolidays);
    week["silent_on_holidays"] = picojson::value(data_.week.silentOnHolidays);
    week["not_repeat"] = picojson::value(data_.week.notRepeat);
    picojson::object root;
    root["version"] = picojson::value(static_cast<double>(kFormatVersion));
    root["alarms"] = picojson::value(alarms);
    root["week"] = picojson::value(week);
    root["fire_type"] = picojson::value(static_cast<double>(data_.fireType));
    const std::string text = picojson::value(root).serialize(true);

    // Being in the same directory, the temporary file is on the same file system, which the rename
    // below needs to replace the old file in one step.
    const std::string temp = path_ + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        engine::Log::error(kTag, "cannot write " + temp);
        return false;
    }
    // The three outcomes are collected before any is tested, so the file is closed even after a
    // failed write. Buffered data may fail only at the flush or the close.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fflush hands the data to the system and fsync puts it on the disk. Without that, a power
    // loss after the rename could leave the new name on incomplete content.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        std::filesystem::remove(temp, ec);
        engine::Log::error(kTag, "failed writing " + temp);
        return false;
    }
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::error(kTag, "cannot replace " + path_);
        return false;
    }
    // The rename changes the directory rather than the file, so the directory is synced in a step
    // of its own; the outcome does not affect the return value.
    Util::syncDirectory(std::filesystem::path(path_).parent_path().string());
    return true;
}

} // namespace android_desktop
