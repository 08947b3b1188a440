/*
 * Connects the app's alarm calls to one AlarmScheduler, which is opened on first use. Handlers
 * built with entry, action or field go through synced(), which polls first, so an alarm that came
 * due rings before its data is read or changed. A timer in the frame loop polls as well while a
 * director exists. Rings travel the other way: the scheduler calls ring(), which records them and
 * hands the notice to the system. shutdown() removes the timer before it frees the scheduler.
 */
#include "android/AppNativeAlarmAndroid.h"

#include "android/AndroidClass.h"
#include "android/DeviceTrace.h"
#include "android/PermissionActivity.h"
#include "core/AppNativeAlarm.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Log.h"

#include <ctime>
#include <memory>
#include <vector>

namespace android_desktop {
namespace {

constexpr const char* kTag = "AppNativeAlarmAndroid";

using Args = std::vector<engine::PlatformValue>;
using engine::PlatformValue;

// Null until scheduler() first runs, and null again after shutdown(). The address of the pointer
// itself stays the same when the scheduler is replaced, which is what lets it identify the timer.
std::unique_ptr<AlarmScheduler> g_scheduler;
constexpr const char* kFrameKey = "android_alarm_poll";

// Every frame polls the scheduler; the address of g_scheduler is the timer's target.
// Checked on each use, since a test may replace the director.
void attachToFrameLoop()
{
    // Without a director there is no timer, and due alarms ring only when a call polls through
    // synced() or update().
    engine::Director* director = engine::Director::peekInstance();
    // scheduler() comes here on every call, so the check keeps it from scheduling the same timer
    // again and again.
    if (director != nullptr && !director->getScheduler()->isScheduled(kFrameKey, &g_scheduler)) {
        director->getScheduler()->schedule([](float) { AppNativeAlarmAndroid::update(); }, &g_scheduler, 0.0f, false,
                                           kFrameKey);
    }
}

void detachFromFrameLoop()
{
    // The key and target must be the same pair that attachToFrameLoop() used, or the timer would
    // not be found.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unschedule(kFrameKey, &g_scheduler);
    }
}

WeekSetting week(const Args& a, std::size_t first)
{
    // Reads four arguments in a row, so first + 3 must still be inside the list. The mask keeps
    // the seven weekday bits and drops the rest: 0xFF becomes 0x7F.
    return WeekSetting{a[first].asInt() & 0x7F, a[first + 1].asBool(), a[first + 2].asBool(), a[first + 3].asBool()};
}

void ring(const AlarmScheduler::Ring& r)
{
    // The trace entry is written at the moment of the ring, even when the notice below has to wait
    // for a frame.
    DeviceTrace::record(r.snooze ? "snooze rang" : "alarm rang",
                        "kind " + std::to_string(r.kind) + " voice \"" + r.voice + "\" volume "
                            + std::to_string(r.volume) + " group " + std::to_string(r.group));
    // The system hears of it on the main thread, at the next frame; while the frame
    // loop is stopped (the app in the background) the notice waits.
    auto notify = [kind = r.kind, voice = r.voice, snooze = r.snooze] {
        // The lambda holds its own copies of kind, voice and snooze, because r is only a reference
        // and the notice may run after ring() has returned.
        Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(kind, voice.c_str(), snooze ? 1 : 0);
    };
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->runOnMainThread(notify);
    } else {
        // With no frame loop to wait for, the system is told within the poll that rang the alarm.
        notify();
    }
}

// Gives the weekday from 0 for Sunday to 6 for Saturday, or -1 for a date that does not exist. 1
// January 2024 gives 1, a Monday.
int weekdayOf(int year, int month, int day)
{
    // Only a rough range check: it lets 31 through for every month, and the length of the month is
    // tested after mktime.
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return -1;
    }
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // Noon keeps a daylight-saving shift of an hour from moving the time to a neighbouring day,
    // and -1 below leaves it to the library to find out whether summer time applies.
    t.tm_hour = 12;
    t.tm_isdst = -1;
    // mktime fills in the weekday and also normalises the date. 31 April turns into 1 May, so
    // tm_mday comes back as 1 instead of 31 and gives the bad date away.
    if (std::mktime(&t) == static_cast<std::time_t>(-1) || t.tm_mday != day) {
        return -1; // such as 31 April
    }
    return t.tm_wday;
}

// The store as the phone would show it now: what came due since the last frame
// has rung.
AlarmScheduler& synced()
{
    AlarmScheduler& s = AppNativeAlarmAndroid::scheduler();
    // Polling comes before the reference is handed out, so callers see the state after any due
    // alarm has rung.
    s.poll();
    return s;
}

// A method whose result is computed from the arguments and the scheduler.
template <typename F>
engine::PlatformCall::Handler entry(F read)
{
    // The scheduler is fetched at each call and not when the handler is built. Registration
    // therefore does not open the store, and a handler still works after shutdown().
    return [read](const Args& a) { return PlatformValue(read(a, synced())); };
}

// A void method.
template <typename F>
engine::PlatformCall::Handler action(F run)
{
    // The same as entry(), but with an empty PlatformValue as the result, as the "V" signatures
    // have nothing to return.
    return [run](const Args& a) {
        run(a, synced());
        return PlatformValue();
    };
}

// One stored field of the alarm whose kind is the first argument.
template <typename T>
engine::PlatformCall::Handler field(T AlarmEntry::*member, T fallback)
{
    return [member, fallback](const Args& a) {
        // A kind without an entry gives the fallback. Hour and minute use -1 for this, since 0 is
        // a real time of day; the other fields use 0, an empty string or false.
        const AlarmEntry* e = synced().alarm(a[0].asInt());
        return PlatformValue(e != nullptr ? e->*member : fallback);
    };
}

} // namespace

// Creates the directory first, then the scheduler on its store file, then sets the ring handler,
// so that the handler is in place before a caller can poll through the returned reference.
AlarmScheduler& AppNativeAlarmAndroid::scheduler()
{
    if (!g_scheduler) {
        const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->createDirectory(dir);
        g_scheduler = std::make_unique<AlarmScheduler>(dir + kStoreFile);
        g_scheduler->setRingHandler(ring);
    }
    // Runs on each call and not only at creation, so a replaced director gets the timer at the
    // next use.
    attachToFrameLoop();
    return *g_scheduler;
}

bool AppNativeAlarmAndroid::loadHolidayTable(const std::string& name)
{
    // Both kinds of slash count as separators: "data/days.json" becomes "days.json", and a name
    // without a slash is used whole.
    const auto cut = name.find_last_of("/\\");
    const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    // A name such as "data/" leaves nothing after the cut. That, "." and ".." name no file, so
    // they get an empty path and take the failure branch.
    const std::string path = file.empty() || file == "." || file == ".."
        ? std::string()
        : engine::FileUtils::getInstance()->fullPathForFilename(file);
    HolidayTable& holidays = scheduler().holidays();
    // A failed load also clears the table loaded earlier, so old holidays do not linger under a
    // new name.
    if (path.empty() || !holidays.loadFromFile(path)) {
        engine::Log::warning(kTag, "no public-holiday table \"" + name + "\"; no day counts as a holiday");
        holidays.clear();
        return false;
    }
    // The registrations still ahead may fall on a different day now.
    scheduler().refresh();
    return true;
}

int AppNativeAlarmAndroid::update()
{
    // Looks at g_scheduler directly, so a frame tick does not open the store. Without a scheduler
    // the result is 0.
    return g_scheduler ? g_scheduler->poll() : 0;
}

bool AppNativeAlarmAndroid::openFromNotification(int kind)
{
    // When the scheduler does not accept the kind, nothing is recorded and the system hears
    // nothing.
    if (!scheduler().markFired(kind)) {
        return false;
    }
    DeviceTrace::record("opened from alarm", "kind " + std::to_string(kind));
    // Called directly and not queued for the next frame as in ring(), so the system knows of the
    // resume before this method returns.
    Java_jp_characlock_app_AppNativeAlarmAndroid_onReceiveResumeAlarmCallback();
    return true;
}

void AppNativeAlarmAndroid::shutdown()
{
    // The timer goes first, so the frame loop keeps no entry for a scheduler that is gone. The
    // next call of scheduler() opens the store again and attaches a new timer.
    detachFromFrameLoop();
    g_scheduler.reset();
}

bool AppNativeAlarmAndroid::registerClass()
{
    using S = AlarmScheduler;
    // The indices in the handlers count the arguments of the signature from 0, with a string as
    // one argument. A change to a signature needs the same change in its handler.
    AndroidClass c(kClassName);
    c.method("initAppCall", "(Ljava/lang/String;)V",
             [](const Args& a) {
                 // The method is void, so a table that did not load shows only in the log.
                 loadHolidayTable(a[0].asStringOrEmpty());
                 return PlatformValue();
             })
        .method("getAlarmHowManySeconds", "(IIIZZZ)I",
                entry([](const Args& a, S& s) { return s.secondsUntil(a[0].asInt(), a[1].asInt(), week(a, 2)); }))
        .method("getAlarmHowManyDate", "(IIIZZZ)Ljava/lang/String;",
                entry([](const Args& a, S& s) { return s.nextDate(a[0].asInt(), a[1].asInt(), week(a, 2)); }))
        .method("setAlarm", "(IIIILjava/lang/String;IIZZZI)Z", entry([](const Args& a, S& s) {
                    // week(a, 6) takes arguments 6 to 9, the day bits and three flags, which
                    // leaves index 10 for the last integer.
                    return s.setAlarm(a[0].asInt(), a[1].asInt(), a[2].asInt(), a[3].asInt(), a[4].asStringOrEmpty(),
                                      a[5].asInt(), week(a, 6), a[10].asInt());
                }))
        .method("setSnoozeAlarm", "(II)Z",
                entry([](const Args& a, S& s) { return s.setSnoozeAlarm(a[0].asInt(), a[1].asInt()); }))
        .method("saveAlarm", "(IIIIIZZZ)V", action([](const Args& a, S& s) {
                    s.saveAlarm(a[0].asInt(), a[1].asInt(), a[2].asInt(), a[3].asInt(), week(a, 4));
                }))
        .method("cancelAlarm", "(IZ)V", action([](const Args& a, S& s) { s.cancelAlarm(a[0].asInt(), a[1].asBool()); }))
        .method("getAlarmHour", "(I)I", field(&AlarmEntry::hour, -1))
        .method("getAlarmMinute", "(I)I", field(&AlarmEntry::minute, -1))
        .method("getAlarmSnooze", "(I)I", field(&AlarmEntry::snooze, 0))
        .method("getAlarmLastSnooze", "(I)I", field(&AlarmEntry::lastSnooze, 0))
        .method("getAlarmVoice", "(I)Ljava/lang/String;", field(&AlarmEntry::voice, std::string()))
        .method("getAlarmGroupNum", "(I)I", field(&AlarmEntry::group, 0))
        .method("isSetAlarm", "(I)Z", field(&AlarmEntry::isSet, false))
        .method("getAlarmWeeks", "()I", entry([](const Args&, S& s) { return s.week().weekdays & 0x7F; }))
        .method("isAlarmPublicHoliday", "()Z", entry([](const Args&, S& s) { return s.week().ringOnHolidays; }))
        .method("isAlarmPublicHolidayOff", "()Z", entry([](const Args&, S& s) { return s.week().silentOnHolidays; }))
        .method("isAlarmNotRepeat", "()Z", entry([](const Args&, S& s) { return s.week().notRepeat; }))
        .method("getAlarmFireType", "()I", entry([](const Args&, S& s) { return s.fireType(); }))
        .method("resetAlarmFireType", "()V", action([](const Args&, S& s) { s.resetFireType(); }))
        .method("isSetSnoozeAlarm", "(I)Z", entry([](const Args& a, S& s) {
                    const AlarmEntry* e = s.alarm(a[0].asInt());
                    // A kind without an entry counts as having no snooze pending.
                    return e != nullptr && e->snoozePending();
                }))
        .method("cancelSnoozeAlarm", "(I)V", action([](const Args& a, S& s) { s.cancelSnoozeAlarm(a[0].asInt()); }))
        .method("checkPastDate", "(I)I", entry([](const Args& a, S& s) { return s.pastDate(a[0].asInt()); }))
        .method("checkPastDateSnooze", "(I)I", entry([](const Args& a, S& s) { return s.pastDateSnooze(a[0].asInt()); }))
        .method("updateAlarm", "()V", action([](const Args&, S& s) { s.refresh(); }))
        .method("getAlarmOrderPriority", "()Ljava/lang/String;", entry([](const Args&, S& s) { return s.orderPriority(); }))
        .method("getDateToWeekNo", "(III)I",
                [](const Args& a) { return PlatformValue(weekdayOf(a[0].asInt(), a[1].asInt(), a[2].asInt())); })
        .method("registeredDate", "(III)Z", entry([](const Args& a, S& s) {
                    return s.registeredDate(a[0].asInt(), a[1].asInt(), a[2].asInt());
                }))
        .method("isPublicHoliday", "(III)Z", entry([](const Args& a, S& s) {
                    return s.holidays().isHoliday(a[0].asInt(), a[1].asInt(), a[2].asInt());
                }))
        .method("getNotificationPermission", "()Z",
                [](const Args&) { return PlatformValue(PermissionActivity::isNotificationGranted()); });
    return c.ok();
}

} // namespace android_desktop
