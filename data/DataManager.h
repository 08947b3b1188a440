#pragma once

#include "core/Util.h"
#include "data/EventManager.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <picojson.h>
#include <string>
#include <vector>

// The hub of current state: the home character and its costume, the screen
// variant and the layout corrections that depend on it, and logical days.
class DataManager : public engine::Singleton<DataManager> {
public:
    // The kind of a voice set: a content pack's "voice_type", 0 to 3.
    enum VoiceType : int {};

    // "chara_id" of the home character and the costume it wears; 0 until one is
    // made current, and changed only through setNowChara / setNowCostume.
    int nowCharaID = 0;
    int nowCostumeID = 0;
    EventManager eventManager;

    // The screen variant 0-4 chosen at launch from the screen's shape; -1 none.
    static int _displayMode;

    virtual ~DataManager() = default;

    // Loads every character's event table; once, after the JSON tables.
    bool init();
    bool setEventJsons();

    // ---- Current character and costume -----------------------------------------

    // Whether the character exists and has that (non-negative) costume.
    bool validCharaID(int chara, int costume) const;
    // Makes them current, records them in the save data and writes it with the new
    // boot date; refused, nothing changed, for an unknown pair or a character
    // without an event table.
    bool setNowChara(int chara, int costume);
    bool setNowCostume(int costume);
    // The character marked as the default preinstalled one, in costume 0.
    bool setDefaultPreinChara();
    std::string getNowCharaName() const;

    // ---- Screen-variant corrections ----------------------------------------------

    // The element's sub-object for the current variant (owned by the element).
    bool getMultResolutionToPicojson(picojson::object& element, picojson::object** sub) const;
    // "rev_x", "rev_y", "rev_w", "rev_h" of that sub-object; zero without one.
    engine::Rect getDisplayFixParam(picojson::object& element) const;
    // No variant defines these; always zero.
    engine::Size getDisplayFixTexParam(picojson::object& element) const;
    engine::Rect getCharaDisplayFixParam(picojson::object& element) const;

    // Registers the animation data file "<name>.ssbp" with the animation kit. Names
    // longer than 250 bytes are refused (logged).
    void addSSData(const std::string& name);

    // ---- Logical days (05:00 to 05:00) -------------------------------------------

    // Logical days from `from` to `to`; -1 when either year is below 1, -2 when
    // `from` is later than `to`.
    static int fewDaysPassed(const Util::Date& from, const Util::Date& to);
    // fewDaysPassed(the character's situation set date, date); -3 when that date
    // cannot be read.
    int situationFewDaysPassed(const Util::Date& date, int chara) const;
    // Stores now as the current character's boot date and writes the save file.
    bool saveCharaBootDate();
    // Stores the logical days skipped since the last boot when that count grew;
    // true when it was stored.
    bool updateDiffBoot();

    // ---- Event triggers ----------------------------------------------------------
    // All draw for the current character and return a row owned by the event
    // manager, or null.

    // The trigger of an alarm kind: 1 going out, 2 bedtime, anything else wake-up.
    static std::string getAlarmNoticeTypeToKey(int kind);
    // Advances the rotation, then draws from the character's situation group for
    // the date (today's, or the next one for a later logical day) among the
    // registered voice sets, falling back to group 0 with the ordinary gate.
    picojson::object* getSituationEvent(const Util::Date& date, const std::string& trigger, const char* sub,
                                        EventManager::_tagResult* result);
    picojson::object* getBootEvent();
    // "隔日起動時" with the saved count of skipped days.
    picojson::object* getDiffBootEvent();
    // The notification event: in that group, or (negative group) the situation
    // draw for the date, null without a date. The result is filled only by the
    // situation draw.
    picojson::object* getAlarmNoticeEvent(int kind, int group, EventManager::_tagResult* result, Util::Date* date);
    picojson::object* getAlarmNoticeEvent(int kind, int group);
    picojson::object* getAlarmNoticeEvent(int kind, EventManager::_tagResult* result, Util::Date* date);
    // The event when the app is opened after the alarm; a negative group allows all.
    picojson::object* getAlarmAfterEvent(int kind, int group);
    // The "sound" of the row's first step as written; "" when the row has no steps.
    static std::string getAlarmVoiceNoticeEvent(picojson::object& row);
    // The voice of a freshly drawn notification event of that group; "" for none.
    std::string getAlarmVoiceNoticeEvent(int kind, int group);

    // ---- Situation rotation --------------------------------------------------------

    // Appends, ascending, the distinct groups of the character's wake-up
    // notification rows that pass with the registered voice sets; false for a
    // null list or an unreadable registration.
    bool registSituationGroup(std::vector<int>* groups, int chara);
    // Once per logical day: today's group becomes the stored next one and a new
    // next group is drawn from the bag, refilled when used up; saved. True when
    // the rotation ran.
    bool updateSituation(int chara);
    bool updateSituation();

    // ---- Costume unlocks ------------------------------------------------------------

    // Unlocks every still-locked costume of the character whose entry in the unlock
    // table names enough content packs, queuing the character's notice for any but
    // costume 0. Memory only. True when something was unlocked.
    bool checkUnlockCostume(int chara);

private:
    friend class engine::Singleton<DataManager>;
    DataManager() = default;
};
