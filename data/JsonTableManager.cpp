/*
 * Parses a fixed list of files into a vector of JSON objects at construction, then serves lookups
 * by table number and top-level key. The position of a name in the list is both its enum number
 * and its index in the vector, so the three must stay in step. Lookups answer null for a bad
 * number, an absent key or a value of another type. The pointers they return lead into the stored
 * tables, not to copies.
 */
#include "data/JsonTableManager.h"

#include "core/Util.h"

namespace {

constexpr unsigned kTableCount = 34;

// Slots 18 and 19 stay empty: those tables exist only to keep the numbering.
constexpr char kFileTable[kTableCount][128] = {
    "relative_table.json",
    "resource_table.json",
    "setup_download_list_android.json",
    "layout_common.json",
    "layout_splash.json",
    "layout_loading.json",
    "layout_title.json",
    "layout_main.json",
    "layout_alarm_top.json",
    "layout_chara_top.json",
    "layout_chara_setting.json",
    "layout_chara_voice_setting.json",
    "layout_converse_select.json",
    "layout_converse.json",
    "layout_skinship.json",
    "layout_gallery_select.json",
    "layout_menu_top.json",
    "layout_about.json",
    "",
    "",
    "layout_login_bonus.json",
    "layout_alarm_time.json",
    "layout_alarm_week.json",
    "layout_option_top.json",
    "layout_option_voice_volume.json",
    "layout_present_select.json",
    "layout_sub_bg.json",
    "main_bg_table.json",
    "converse_bg_table.json",
    "present_up_table.json",
    "skinship_bg_table.json",
    "skinship_title_table.json",
    "manual_table.json",
    "costume_unlock_table.json",
};

// The cast turns a negative number into a huge unsigned one, so a single comparison rejects both
// ends: -1 becomes 4294967295, which is not below 34.
bool inRange(JsonTableManager::JsonType type)
{
    return static_cast<unsigned>(type) < kTableCount;
}

} // namespace

JsonTableManager::JsonTableManager()
{
    // Room for all tables up front keeps the parsed ones from being moved as the vector grows.
    tables.reserve(kTableCount);
    for (const char* name : kFileTable) {
        picojson::object table;
        std::string text;
        // A missing or broken file leaves an empty table, so later tables keep their numbers.
        if (name[0] != '\0' && Util::getFileToString(name, &text, Util::SEARCH_RESOURCE)) {
            std::string error;
            (void)Util::parsePicojson<picojson::object>(text, &table, &error);
        }
        tables.push_back(std::move(table));
    }
}

JsonTableManager::~JsonTableManager() = default;

picojson::object* JsonTableManager::getJsonObject(JsonType type)
{
    return inRange(type) ? &tables[type] : nullptr;
}

picojson::value* JsonTableManager::findValue(JsonType type, const std::string& key)
{
    if (!inRange(type)) {
        return nullptr;
    }
    auto& table = tables[type];
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

picojson::object* JsonTableManager::getJsonObject(JsonType type, const std::string& key)
{
    picojson::value* value = findValue(type, key);
    // The type is tested before get, which in picojson fails on a value of another kind.
    return value != nullptr && value->is<picojson::object>() ? &value->get<picojson::object>() : nullptr;
}

picojson::array* JsonTableManager::getJsonArray(JsonType type, const std::string& key)
{
    picojson::value* value = findValue(type, key);
    return value != nullptr && value->is<picojson::array>() ? &value->get<picojson::array>() : nullptr;
}
