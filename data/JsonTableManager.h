#pragma once

#include "engine/base/Singleton.h"

#include <picojson.h>

#include <string>
#include <vector>

// Holds the 34 JSON tables of layouts and master data, read once at launch and
// kept parsed for the life of the process.
class JsonTableManager : public engine::Singleton<JsonTableManager> {
public:
    // Table numbers, in the order of the file table.
    enum JsonType : int {
        RELATIVE_TABLE = 0,
        RESOURCE_TABLE = 1,
        SETUP_DOWNLOAD_LIST = 2,
        LAYOUT_COMMON = 3,
        LAYOUT_SPLASH = 4,
        LAYOUT_LOADING = 5,
        LAYOUT_TITLE = 6,
        LAYOUT_MAIN = 7,
        LAYOUT_ALARM_TOP = 8,
        LAYOUT_CHARA_TOP = 9,
        LAYOUT_CHARA_SETTING = 10,
        LAYOUT_CHARA_VOICE_SETTING = 11,
        LAYOUT_CONVERSE_SELECT = 12,
        LAYOUT_CONVERSE = 13,
        LAYOUT_SKINSHIP = 14,
        LAYOUT_GALLERY_SELECT = 15,
        LAYOUT_MENU_TOP = 16,
        LAYOUT_ABOUT = 17,
        UNUSED_18 = 18,
        UNUSED_19 = 19,
        LAYOUT_LOGIN_BONUS = 20,
        LAYOUT_ALARM_TIME = 21,
        LAYOUT_ALARM_WEEK = 22,
        LAYOUT_OPTION_TOP = 23,
        LAYOUT_OPTION_VOICE_VOLUME = 24,
        LAYOUT_PRESENT_SELECT = 25,
        LAYOUT_SUB_BG = 26,
        MAIN_BG_TABLE = 27,
        CONVERSE_BG_TABLE = 28,
        PRESENT_UP_TABLE = 29,
        SKINSHIP_BG_TABLE = 30,
        SKINSHIP_TITLE_TABLE = 31,
        MANUAL_TABLE = 32,
        COSTUME_UNLOCK_TABLE = 33,
    };

    // getInstance (engine::Singleton) creates the instance on first use, loading
    // every table.
    virtual ~JsonTableManager();
    JsonTableManager(const JsonTableManager&) = delete;
    JsonTableManager& operator=(const JsonTableManager&) = delete;

    // The whole table; null for a type outside 0-33.
    [[nodiscard]] picojson::object* getJsonObject(JsonType type);
    // The object under a top-level key; null when absent or not an object.
    [[nodiscard]] picojson::object* getJsonObject(JsonType type, const std::string& key);
    // The array under a top-level key; null when absent or not an array.
    [[nodiscard]] picojson::array* getJsonArray(JsonType type, const std::string& key);

private:
    friend class engine::Singleton<JsonTableManager>;
    JsonTableManager();

    // Looks a key up without inserting it.
    picojson::value* findValue(JsonType type, const std::string& key);

    std::vector<picojson::object> tables;
};
