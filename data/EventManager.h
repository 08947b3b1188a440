#pragma once

#include <map>
#include <picojson.h>

// Holds every character's event table (its rows, by character id). This first
// form loads and answers which characters have a table; the choice of an event
// for a trigger builds on it.
class EventManager {
public:
    bool init();
    // Replaces every table by the "イベントアクション" arrays of the parsed files,
    // in ascending character id; a file without it stops with false (tables set so
    // far stay).
    bool setEventJsons(std::map<int, picojson::object>& files);
    bool existEventJson(int chara) const;
    // The character's rows; null without a table.
    picojson::array* getEventList(int chara);

private:
    std::map<int, picojson::array> tables_;
};
