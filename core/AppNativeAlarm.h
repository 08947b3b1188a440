#pragma once

#include "engine/base/Singleton.h"

#include <string>

// Told of the Android part's alarm notices. Every screen's base implements it.
class AlarmCallback {
public:
    // An alarm rang while the app runs: its kind, the voice file played and a flag
    // of the Android part (true for a snooze ring).
    virtual void onAlarm(int kind, std::string voice, bool flag) = 0;
    // The app was brought back to the foreground by an alarm.
    virtual void onReceiveResumeAlarm() = 0;
    // Clears the registration if it still points here.
    virtual ~AlarmCallback();
};

// The road to the Android part's alarm store and scheduler. The native side keeps
// no alarm data; every read asks the store.
class AppNativeAlarm : public engine::Singleton<AppNativeAlarm> {
public:
    static int getAlarmHowManySeconds(int hour, int minute, int weekMask);
    // The next ring date as "Y/M/D/h/m/s"; "" when unavailable.
    static std::string getAlarmHowManyDate(int hour, int minute, int weekMask);
    static bool setAlarm(int kind, int hour, int minute, int snooze, const char* voice, int weekMask, int group,
                         int volume);
    static bool setSnoozeAlarm(int kind, int minutes);
    static void saveAlarm(int kind, int hour, int minute, int snooze, int weekMask);
    static void cancelAlarm(int kind, bool flag);
    static int getAlarmHour(int kind);
    static int getAlarmMinute(int kind);
    static int getAlarmSnooze(int kind);
    static int getAlarmLastSnooze(int kind);
    static std::string getAlarmVoice(int kind);
    static int getAlarmGroupNum(int kind);
    static int getAlarmWeeks();
    static bool isAlarmPublicHoliday();
    static bool isAlarmPublicHolidayOff();
    static bool isAlarmNotRepeat();
    static bool isSetAlarm(int kind);
    static int getAlarmFireType();
    static void resetAlarmFireType();
    static bool isSetSnoozeAlarm(int kind);
    static void cancelSnoozeAlarm(int kind);
    static int checkPastDate(int kind);
    static int checkPastDateSnooze(int kind);
    static void updateAlarm();
    static std::string getAlarmOrderPriority();
    static int getDateToWeekNo(int year, int month, int day);
    static bool registeredDate(int kind, int hour, int minute);
    static bool isPublicHoliday(int year, int month, int day);
    static bool getNotificationPermission();

    // Nothing to do on this platform.
    static void cancelAllNotice() {}
    static void updateNotificationPermission() {}

    static void setAlarmCallback(AlarmCallback* callback);
    // Clears the registration only when it is `callback`.
    static void clearAlarmCallback(AlarmCallback* callback);
    static AlarmCallback* getAlarmCallback();

    static void callOnAlarm(int kind, const std::string& voice, bool flag);
    static void callOnReceiveResumeAlarm();

private:
    friend class engine::Singleton<AppNativeAlarm>;
    // Hands the public-holiday table's file name to the Android part.
    AppNativeAlarm();

    static AlarmCallback* _alarmCallback;
};

// Native methods of AppNativeAlarmAndroid. `voice` may be null; `flag` is a Java
// boolean (true exactly when 1).
extern "C" void Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(int kind, const char* voice,
                                                                              unsigned char flag);
extern "C" void Java_jp_characlock_app_AppNativeAlarmAndroid_onReceiveResumeAlarmCallback();
