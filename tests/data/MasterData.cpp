/*
 * Generates the master data that other tests run on, so that they need to spell out just the ids,
 * names and flags they care about. masterTable turns the specs into one JSON text with characters,
 * costumes, purchases and present items. writeMasterData stores that text together with an event
 * table for each character, under the file name that the character's row refers to.
 */
#include "tests/data/MasterData.h"

#include <picojson.h>

#include <cstdio>
#include <fstream>

namespace data_test {

std::string costumeName(const std::string& chara, int costume)
{
    char suffix[16];
    // Costume 3 of akari becomes "akari_c03". The buffer has room for the prefix, the longest int
    // of 11 characters and the terminator.
    std::snprintf(suffix, sizeof suffix, "_c%02d", costume);
    return chara + suffix;
}

std::string masterTable(const std::vector<CharaSpec>& charas, const std::vector<std::string>& packs,
                        const std::vector<std::string>& presentItems)
{
    using picojson::value;
    picojson::array rows;
    picojson::object costumes;
    for (const CharaSpec& c : charas) {
        // Numbers are passed as double, the number type of picojson. The event_file name has to
        // match the one writeMasterData builds, or the table would not be found.
        rows.emplace_back(picojson::object{{"chara_id", value(static_cast<double>(c.id))},
                                           {"chara_name", value(c.name)},
                                           {"chara_title", value(c.name)},
                                           {"prein", value(c.prein)},
                                           {"prein_default", value(c.preinDefault)},
                                           {"event_file", value("event_" + c.name + ".json")}});
        picojson::array list;
        for (const CostumeSpec& costume : c.costumes) {
            list.emplace_back(picojson::object{{"costume_id", value(static_cast<double>(costume.id))},
                                               {"costume_name", value(costumeName(c.name, costume.id))},
                                               {"costume_title", value(costumeName(c.name, costume.id))},
                                               {"prein", value(costume.prein)},
                                               {"unlock_type", value(costume.prein ? 0.0 : 1.0)}});
        }
        // The lists are keyed by name, not by id, so of two characters sharing a name the later
        // list would replace the earlier.
        costumes[c.name] = value(list);
    }
    picojson::array purchases;
    for (size_t i = 0; i < packs.size(); ++i) {
        // Purchase ids start at 1, so the first pack is number 1, whereas the item ids below start
        // at 0.
        purchases.emplace_back(picojson::object{{"purchase_id", value(static_cast<double>(i + 1))},
                                                {"purchase_name", value(packs[i])},
                                                {"purchase_title", value(packs[i])},
                                                {"voice_flag", value(true)}});
    }
    picojson::array items;
    for (size_t i = 0; i < presentItems.size(); ++i) {
        items.emplace_back(picojson::object{{"item_id", value(static_cast<double>(i))},
                                            {"item_name", value(presentItems[i])},
                                            {"item_title", value(presentItems[i])}});
    }
    return value(picojson::object{{"base_characters", value(rows)},
                                  {"costumes", value(costumes)},
                                  {"purchases", value(purchases)},
                                  {"present_items", value(items)}})
        .serialize();
}

void writeMasterData(const std::string& root, const std::vector<CharaSpec>& charas,
                     const std::vector<std::string>& packs, const std::vector<std::string>& presentItems)
{
    // The root must end with a separator and its json folder must already exist, because a stream
    // does not create directories.
    std::ofstream(root + "json/relative_table.json", std::ios::binary) << masterTable(charas, packs, presentItems);
    for (const CharaSpec& c : charas) {
        // The variant without rows lacks the key of the event list altogether, instead of holding
        // an empty list under it.
        std::ofstream(root + "json/event_" + c.name + ".json", std::ios::binary)
            << (c.eventTable ? R"({"イベントアクション": [{"アクション名": "event_001"}]})"
                             : R"({"rows": []})");
    }
}

} // namespace data_test
