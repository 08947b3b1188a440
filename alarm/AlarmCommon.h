#pragma once

// The alarm model on the native side: the shared week mask, the records read from
// the Android part's alarm store, and the registration of an alarm.
class AlarmCommon {
public:
    // Alarm kinds, the numbers the Android store uses.
    enum Kind { WakeUp = 0, GoingOut = 1, Bedtime = 2 };

    // Week mask bits beyond the weekdays (bit 0 Sunday ... bit 6 Saturday).
    static constexpr int kBitHoliday = 7;    // ring on public holidays
    static constexpr int kBitHolidayOff = 8; // stay silent on public holidays
    static constexpr int kBitNotRepeat = 9;  // each alarm rings once
    static constexpr int kWeekdayMask = 0x7F;

    struct _tagEditTypeInfo {
        int type = 0;
        int hour = 0;
        int minute = 0;
        int snooze = 0;     // minutes, 0 none
        int lastSnooze = 0; // the snooze to restore when snooze is switched on again
        bool isSet = false;
    };
    struct _tagEditCommonInfo {
        int weekMask = 0;
    };
    // The type info comes first so that the type-info reader fills it in place.
    struct _tagEditInfo : _tagEditTypeInfo, _tagEditCommonInfo {};

    // Whether bit 0-9 of the mask is set; false for any other bit number.
    static bool checkWeek(int mask, int bit);
    // The mask with the bit set or cleared; unchanged for a bit outside 0-9.
    static int setWeek(int mask, int bit);
    static int resetWeek(int mask, int bit);
    // All seven weekdays set.
    static bool checkOneWeek(int mask);
    static int convOneWeek(int mask);

    // What a registration did: whether an alarm event exists for the next ring date
    // (then the alarm was handed to the Android part), and the Android part's answer
    // (scheduled or not). Tests as the event outcome.
    struct _tagSetResult {
        bool eventFound = false;
        bool scheduled = false;
        explicit operator bool() const { return eventFound; }
    };

    // Read the Android store afresh.
    static void copyEditTypeInfoFromSaveData(int kind, _tagEditTypeInfo* info);
    static void copyEditCommonInfoFromSaveData(_tagEditCommonInfo* info);
    static void copyEditInfoFromSaveData(int kind, _tagEditInfo* info);

    // Registers one alarm with the voice and group of the alarm event that plays on
    // its next ring date and the current character's voice volume. Without such an
    // event nothing is cancelled, stored or scheduled.
    static _tagSetResult setAlarm(int kind, int hour, int minute, int snooze, int weekMask);
    // With the stored time, snooze and week mask (the stored on/off state aside).
    static _tagSetResult setAlarm(int kind);
    // With the stored time and snooze.
    static _tagSetResult setAlarm(int kind, int weekMask);
    // With the stored week mask.
    static _tagSetResult setAlarm(int kind, int hour, int minute, int snooze);
};
