#pragma once

#include "core/Util.h"

#include <picojson.h>

#include <map>
#include <string>
#include <vector>

// The per-character event tables and the choice of the event to play for a
// trigger. A row handed out is a pointer into the tables, valid until they are
// replaced (they are loaded once at launch). The tables are shipped data: a row
// of the wrong shape raises the JSON library's error.
class EventManager {
public:
    // Which rows may be drawn; a null option means these defaults.
    struct _tagOption {
        int diffDay = 0;             // skipped days; rows whose "隔日" exceeds it are out
        int group = -1;              // situation group; below 0 means any group
        bool voiceSetOnly = false;   // with registered voice sets, only their packs' rows
        bool ignoreVoiceSet = false; // pass the voice-set gate without the registration
    };

    // What the draw tells about the chosen row.
    struct _tagResult {
        int group = -1; // "グループ番号"; left as set when the row has none
        std::map<std::string, std::string> eventNames; // "イベント名" members as text
    };

    // No work; true.
    bool init();
    // Replaces every table by the "イベントアクション" array of each file, in
    // ascending character id; a file without that member stops the work: false,
    // the tables set so far stay.
    bool setEventJsons(std::map<int, picojson::object>& files);

    [[nodiscard]] bool existEventJson(int chara) const;
    // The character's rows in table order, null without a table.
    [[nodiscard]] picojson::array* getEventList(int chara);

    // The number after "event_" in the row's "アクション名" (0 without digits),
    // -1 without one.
    static int getActionNumber(const picojson::object& row);

    // The first row whose "アクション名" equals the action; null when none.
    [[nodiscard]] picojson::object* getEventFromAction(int chara, const std::string& action);
    // The same for the current character.
    [[nodiscard]] picojson::object* getEventFromAction(const std::string& action);

    // Fills *tickets with the indices of the rows that pass, each repeated by its
    // weight ("候補数", absent 1). False when the character has no table, tickets
    // is null or the voice-set registration cannot be read. An empty sub counts
    // as none.
    bool refineEvent(int chara, std::vector<int>* tickets, const std::string& trigger, const char* sub,
                     const _tagOption* option);
    bool refineEvent(std::vector<int>* tickets, const std::string& trigger, const char* sub,
                     const _tagOption* option);

    // One passing row drawn at random by weight among those whose voices are all
    // present in one of the four resource places; null when there is none.
    [[nodiscard]] picojson::object* getEvent(int chara, const std::string& trigger, const char* sub = nullptr,
                                             const _tagOption* option = nullptr, _tagResult* result = nullptr);
    // Keeps getEvent(0, "...") from also reading as the current character's form.
    [[nodiscard]] picojson::object* getEvent(int chara, const char* trigger, const char* sub = nullptr,
                                             const _tagOption* option = nullptr, _tagResult* result = nullptr)
    {
        return getEvent(chara, std::string(trigger), sub, option, result);
    }
    [[nodiscard]] picojson::object* getEvent(const std::string& trigger, const char* sub = nullptr,
                                             const _tagOption* option = nullptr, _tagResult* result = nullptr);

private:
    // Whether every step's voice of the row is found (a row without steps passes).
    static bool existEventVoices(const Util::SearchCharaInfo& info, int chara, const picojson::object& row);

    std::map<int, picojson::array> eventJsons;
};
