/*
 * Sends alarm requests as static calls into the Android class and passes that class's notices back
 * to one registered listener. Outgoing calls run through call and callVoid; for those with a
 * result, a failed lookup or a Java exception ends as the failure value given at the call site.
 * Incoming notices enter at the extern "C" functions and go through the callOn methods, which drop
 * them while no listener is set. The static methods do not create the singleton, so the holiday
 * table name is sent only once the instance has been created.
 */
#include "core/AppNativeAlarm.h"

#include "alarm/AlarmCommon.h"
#include "core/AppNativePlatform.h"
#include "engine/files/FileUtils.h"

namespace {

const std::string& alarmClass()
{
    static const std::string path = AppNativePlatform::androidClassPath("AppNativeAlarmAndroid");
    return path;
}

// R is deduced from the failure value, so that argument also picks the Java return type: 0 makes
// an int call, false a boolean one. String calls must pass std::string(), since a bare "" would
// deduce const char*, which callStatic's static_assert rejects.
template <typename R, typename... Args>
R call(R failure, const char* method, const char* signature, Args&&... args)
{
    return AppNativePlatform::callStatic(failure, alarmClass(), method, signature, std::forward<Args>(args)...);
}

// Drops callStaticVoid's success flag, so callers of the void methods do not learn of a failed
// call.
template <typename... Args>
void callVoid(const char* method, const char* signature, Args&&... args)
{
    AppNativePlatform::callStaticVoid(alarmClass(), method, signature, std::forward<Args>(args)...);
}

std::string holidayTableName()
{
    auto* files = engine::FileUtils::getInstance();
    // The binary table wins when both exist; the JSON one is looked up only when this path comes
    // back empty.
    std::string path = files->fullPathForFilename("holiday_table.bin");
    if (path.empty()) {
        path = files->fullPathForFilename("holiday_table.json");
    }
    // Only the last path component is sent: for "res/holiday_table.bin" the slash is at 3 and
    // substr(4) leaves "holiday_table.bin". An empty path has no slash and stays "".
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AlarmCallback* AppNativeAlarm::_alarmCallback = nullptr;

AlarmCallback::~AlarmCallback()
{
    AppNativeAlarm::clearAlarmCallback(this);
}

AppNativeAlarm::AppNativeAlarm()
{
    // With neither table among the resources the Android part is told "", so it
    // knows of no holidays.
    callVoid("initAppCall", "(Ljava/lang/String;)V", holidayTableName());
}

int AppNativeAlarm::getAlarmHowManySeconds(int hour, int minute, int weekMask)
{
    // Matches "(IIIZZZ)I": hour, minute and the converted mask are the ints, then the checks for
    // 7, 8 and 9 on the same mask go as booleans. A result of 0 can also mean that the call
    // failed.
    return call(0, "getAlarmHowManySeconds", "(IIIZZZ)I", hour, minute, AlarmCommon::convOneWeek(weekMask),
                AlarmCommon::checkWeek(weekMask, 7), AlarmCommon::checkWeek(weekMask, 8),
                AlarmCommon::checkWeek(weekMask, 9));
}

std::string AppNativeAlarm::getAlarmHowManyDate(int hour, int minute, int weekMask)
{
    return call(std::string(), "getAlarmHowManyDate", "(IIIZZZ)Ljava/lang/String;", hour, minute,
                AlarmCommon::convOneWeek(weekMask), AlarmCommon::checkWeek(weekMask, 7),
                AlarmCommon::checkWeek(weekMask, 8), AlarmCommon::checkWeek(weekMask, 9));
}

bool AppNativeAlarm::setAlarm(int kind, int hour, int minute, int snooze, const char* voice, int weekMask, int group,
                              int volume)
{
    // The Java order differs from the parameter order: volume comes right after the voice and
    // group goes last. Both are ints, so swapping them would still fit the signature and go
    // unnoticed.
    return call(false, "setAlarm", "(IIIILjava/lang/String;IIZZZI)Z", kind, hour, minute, snooze,
                voice, volume, AlarmCommon::convOneWeek(weekMask),
                AlarmCommon::checkWeek(weekMask, 7), AlarmCommon::checkWeek(weekMask, 8),
                AlarmCommon::checkWeek(weekMask, 9), group);
}

bool AppNativeAlarm::setSnoozeAlarm(int kind, int minutes)
{
    return call(false, "setSnoozeAlarm", "(II)Z", kind, minutes);
}

void AppNativeAlarm::saveAlarm(int kind, int hour, int minute, int snooze, int weekMask)
{
    callVoid("saveAlarm", "(IIIIIZZZ)V", kind, hour, minute, snooze, weekMask, AlarmCommon::checkWeek(weekMask, 7),
             AlarmCommon::checkWeek(weekMask, 8), AlarmCommon::checkWeek(weekMask, 9));
}

void AppNativeAlarm::cancelAlarm(int kind, bool flag)
{
    callVoid("cancelAlarm", "(IZ)V", kind, flag);
}

int AppNativeAlarm::getAlarmHour(int kind)
{
    // 0 is a valid hour (midnight), so failure needs -1 to stand apart.
    return call(-1, "getAlarmHour", "(I)I", kind);
}

int AppNativeAlarm::getAlarmMinute(int kind)
{
    return call(-1, "getAlarmMinute", "(I)I", kind);
}

int AppNativeAlarm::getAlarmSnooze(int kind)
{
    return call(0, "getAlarmSnooze", "(I)I", kind);
}

int AppNativeAlarm::getAlarmLastSnooze(int kind)
{
    return call(0, "getAlarmLastSnooze", "(I)I", kind);
}

std::string AppNativeAlarm::getAlarmVoice(int kind)
{
    return call(std::string(), "getAlarmVoice", "(I)Ljava/lang/String;", kind);
}

int AppNativeAlarm::getAlarmGroupNum(int kind)
{
    return call(0, "getAlarmGroupNum", "(I)I", kind);
}

int AppNativeAlarm::getAlarmWeeks()
{
    // Asked without a kind, like the three questions after it, so the answer is not tied to an
    // alarm the caller names.
    return call(0, "getAlarmWeeks", "()I");
}

bool AppNativeAlarm::isAlarmPublicHoliday()
{
    return call(false, "isAlarmPublicHoliday", "()Z");
}

bool AppNativeAlarm::isAlarmPublicHolidayOff()
{
    return call(false, "isAlarmPublicHolidayOff", "()Z");
}

bool AppNativeAlarm::isAlarmNotRepeat()
{
    return call(false, "isAlarmNotRepeat", "()Z");
}

bool AppNativeAlarm::isSetAlarm(int kind)
{
    return call(false, "isSetAlarm", "(I)Z", kind);
}

int AppNativeAlarm::getAlarmFireType()
{
    return call(-1, "getAlarmFireType", "()I");
}

void AppNativeAlarm::resetAlarmFireType()
{
    callVoid("resetAlarmFireType", "()V");
}

bool AppNativeAlarm::isSetSnoozeAlarm(int kind)
{
    return call(false, "isSetSnoozeAlarm", "(I)Z", kind);
}

void AppNativeAlarm::cancelSnoozeAlarm(int kind)
{
    callVoid("cancelSnoozeAlarm", "(I)V", kind);
}

int AppNativeAlarm::checkPastDate(int kind)
{
    return call(-1, "checkPastDate", "(I)I", kind);
}

int AppNativeAlarm::checkPastDateSnooze(int kind)
{
    return call(-1, "checkPastDateSnooze", "(I)I", kind);
}

void AppNativeAlarm::updateAlarm()
{
    callVoid("updateAlarm", "()V");
}

std::string AppNativeAlarm::getAlarmOrderPriority()
{
    return call(std::string(), "getAlarmOrderPriority", "()Ljava/lang/String;");
}

int AppNativeAlarm::getDateToWeekNo(int year, int month, int day)
{
    return call(-1, "getDateToWeekNo", "(III)I", year, month, day);
}

bool AppNativeAlarm::registeredDate(int kind, int hour, int minute)
{
    return call(false, "registeredDate", "(III)Z", kind, hour, minute);
}

bool AppNativeAlarm::isPublicHoliday(int year, int month, int day)
{
    return call(false, "isPublicHoliday", "(III)Z", year, month, day);
}

bool AppNativeAlarm::getNotificationPermission()
{
    // A failed call reads as permission not granted.
    return call(false, "getNotificationPermission", "()Z");
}

void AppNativeAlarm::setAlarmCallback(AlarmCallback* callback)
{
    _alarmCallback = callback;
}

void AppNativeAlarm::clearAlarmCallback(AlarmCallback* callback)
{
    // If screen B registers before screen A is destroyed, A's destructor arrives here with A while
    // the slot holds B, and the comparison keeps B registered.
    if (_alarmCallback == callback) {
        _alarmCallback = nullptr;
    }
}

AlarmCallback* AppNativeAlarm::getAlarmCallback()
{
    return _alarmCallback;
}

void AppNativeAlarm::callOnAlarm(int kind, const std::string& voice, bool flag)
{
    if (_alarmCallback != nullptr) {
        _alarmCallback->onAlarm(kind, voice, flag);
    }
}

void AppNativeAlarm::callOnReceiveResumeAlarm()
{
    if (_alarmCallback != nullptr) {
        _alarmCallback->onReceiveResumeAlarm();
    }
}

extern "C" void Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(int kind, const char* voice,
                                                                              unsigned char flag)
{
    // A null voice becomes "" first, because building a std::string from a null pointer is
    // undefined.
    AppNativeAlarm::callOnAlarm(kind, voice != nullptr ? voice : "", flag == 1);
}

extern "C" void Java_jp_characlock_app_AppNativeAlarmAndroid_onReceiveResumeAlarmCallback()
{
    AppNativeAlarm::callOnReceiveResumeAlarm();
}
