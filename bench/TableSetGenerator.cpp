/*
 * Builds a synthetic set of JSON tables in memory and writes it to disk, sized to come near a
 * requested number of bytes. The small builder functions return picojson values, and a Writer
 * saves them and adds up their length. The tables refer to one another by name, so the character,
 * costume, voice and archive names all come from the same helpers; a name built by hand elsewhere
 * could break those links. The fixed tables have to be written first, because the layout files are
 * filled from whatever part of the target is then left. No randomness is involved, so the same
 * target gives the same content.
 */
#include "bench/TableSetGenerator.h"

#include <picojson.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

constexpr int kCharas = 20;
constexpr int kCostumes = 4;
// Must be at least kCostumes: the unlock table gives costume k the packs k and k + 1, so the last
// costume, 3, refers to pack 4.
constexpr int kVoicePacks = 6;
constexpr int kItems = 40;

using Object = picojson::object;
using Array = picojson::array;
using Value = picojson::value;

Value num(double n) { return Value(n); }
Value str(const std::string& s) { return Value(s); }

// The pair type has a const key because that is the element type of the map behind
// picojson::object, which lets the list go straight to its constructor. If a key is given twice,
// the first one stays.
Value obj(std::initializer_list<std::pair<const std::string, Value>> fields)
{
    return Value(Object(fields));
}

// Pads to two digits, so 7 becomes "chara07" and the names sort in numeric order for up to 100
// characters.
std::string charaName(int c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "chara%02d", c);
    return buffer;
}

// The zero before the number is fixed text, so the width holds for one digit only: character 3,
// costume 2 gives "chara03_c02", while a costume 10 would give "c010".
std::string costumeName(int c, int k) { return charaName(c) + "_c0" + std::to_string(k); }
std::string voiceName(int c, int v) { return charaName(c) + "_voice0" + std::to_string(v); }

std::string archive(const std::string& key) { return key + ".zip"; }

// Joins root and path as plain strings, so the root must be empty or end with a slash. Paths are
// expected to be distinct, since writing one twice replaces the file but counts both texts.
class Writer {
public:
    explicit Writer(std::string root) : root_(std::move(root)) {}

    void write(const std::string& path, const Value& table)
    {
        // Indented output is longer than compact output. The size estimate for layout elements
        // serializes with the same flag, and the two have to stay alike.
        const std::string text = table.serialize(true);
        std::filesystem::create_directories(std::filesystem::path(root_ + path).parent_path());
        // Binary mode prevents newline translation, so the text goes out with the length that is
        // added to the total. The stream is a temporary and closes at the end of the statement.
        std::ofstream(root_ + path, std::ios::binary) << text;
        total_ += text.size();
    }
    std::size_t total() const { return total_; }

private:
    std::string root_;
    std::size_t total_ = 0;
};

// Purchase ids run on from 1 across all characters. Each character takes eight: the base, six
// voice packs and a dummy. Character 0 has ids 1 to 8, character 1 starts at 9, and the last dummy
// is 160.
Value relativeTable()
{
    Array charas, purchases, items, levels;
    Object costumes;
    int purchaseId = 1;
    for (int c = 0; c < kCharas; ++c) {
        const std::string name = charaName(c);
        charas.push_back(obj({{"chara_id", num(c)}, {"chara_name", str(name)}, {"chara_title", str("キャラ" + name)},
                              {"prein", Value(true)}, {"prein_default", Value(c == 0)},
                              {"event_file", str("event_" + name + ".json")},
                              {"layout_file", str(name + "_layout.json")}, {"face_file", str(name + "_face.json")},
                              {"converse", str("converse_" + name + ".json")}}));
        Array rows;
        for (int k = 0; k < kCostumes; ++k) {
            // Costume 0 has prein set and unlock type 0. The others get type 1 and are the ones
            // that have an entry in costumeUnlockTable().
            rows.push_back(obj({{"costume_id", num(k)}, {"costume_name", str(costumeName(c, k))},
                                {"costume_title", str("衣装" + std::to_string(k))}, {"prein", Value(k == 0)},
                                {"unlock_type", num(k == 0 ? 0 : 1)}}));
        }
        costumes[name] = Value(rows);
        purchases.push_back(obj({{"purchase_id", num(purchaseId++)}, {"purchase_name", str(name + "_base")},
                                 {"purchase_title", str(name + " 基本データ")}, {"chara_name", str(name)},
                                 {"base_flag", Value(true)}}));
        for (int v = 1; v <= kVoicePacks; ++v) {
            // The link to the base purchase is by name, so it must match the "_base" row pushed
            // just before this loop. voice_type alternates 1, 0, 1 and so on, while situation_type
            // is the pack number itself.
            purchases.push_back(obj({{"purchase_id", num(purchaseId++)}, {"purchase_name", str(voiceName(c, v))},
                                     {"purchase_title", str(name + " ボイス" + std::to_string(v))},
                                     {"coherence_purchase_name", str(name + "_base")}, {"voice_flag", Value(true)},
                                     {"voice_type", num(v % 2)}, {"situation_type", num(v)}}));
        }
        purchases.push_back(obj({{"purchase_id", num(purchaseId++)}, {"purchase_name", str(name + "_dummy")},
                                 {"purchase_title", str(name + " 準備中")},
                                 {"coherence_purchase_name", str(name + "_base")}, {"dummy_flag", Value(true)}}));
    }
    for (int i = 0; i < kItems; ++i) {
        items.push_back(obj({{"item_id", num(i)}, {"item_name", str("item_" + std::to_string(i))},
                             {"item_title", str("贈り物" + std::to_string(i))}}));
    }
    for (int level = 0; level <= 2; ++level) {
        // Gives 1, 3 and 5 points for levels 0, 1 and 2, the same three levels that
        // presentUpTable() hands out.
        levels.push_back(obj({{"level", num(level)}, {"up_pts", num(1 + 2 * level)}}));
    }
    return obj({{"base_characters", Value(charas)}, {"costumes", Value(costumes)}, {"purchases", Value(purchases)},
                {"present_items", Value(items)}, {"present_item_levels", Value(levels)}});
}

// Resource keys, the setup download list and its file versions.
std::pair<Value, Value> downloadTables()
{
    Object resources, fileInfo;
    Array require, optional;
    // Adds one resource key and records its archives in fileInfo. An empty list leaves its field
    // out instead of writing an empty array. An archive named by several keys, such as a base
    // archive, is stored again with equal values, so it ends up with a single record.
    auto entry = [&](const std::string& key, Array download, Array search) {
        Object e;
        if (!download.empty()) {
            e["download"] = Value(download);
        }
        if (!search.empty()) {
            e["search"] = Value(search);
        }
        resources[key] = Value(e);
        for (const auto& list : {download, search}) {
            for (const auto& a : list) {
                fileInfo[a.get<std::string>()] = obj({{"version", num(1)}, {"size", num(1 << 20)}});
            }
        }
    };
    entry("common_res", {str("common_res.zip")}, {str("common_res.zip")});
    require.push_back(str("common_res.zip"));
    for (int c = 0; c < kCharas; ++c) {
        const std::string name = charaName(c);
        Array search{str(archive(name + "_base"))};
        for (int v = 1; v <= kVoicePacks; ++v) {
            search.push_back(str(archive(voiceName(c, v))));
            entry(voiceName(c, v), {str(archive(voiceName(c, v)))}, {});
        }
        // The key of the character itself downloads the base archive alone but searches seven: the
        // base first, then the six voice packs, which have download keys of their own.
        entry(name, {str(archive(name + "_base"))}, search);
        entry(name + "_base", {str(archive(name + "_base"))}, {});
        for (int k = 0; k < kCostumes; ++k) {
            entry(costumeName(c, k), {str(archive(costumeName(c, k)))}, {str(archive(costumeName(c, k)))});
        }
        (c == 0 ? require : optional).push_back(str(archive(name + "_base")));
    }
    // The required list holds common_res.zip and the base archive of character 0, the optional
    // list the other 19 bases. Voice and costume archives are in neither; they appear in file_info
    // and under their resource keys.
    return {Value(resources),
            obj({{"require_list", Value(require)}, {"optional_list", Value(optional)}, {"file_info", Value(fileInfo)}})};
}

// An object keyed by character name, each value an object of `entries` numbered cells.
template <typename Cell>
Value perCharaTable(int entries, Cell cell)
{
    Object table;
    for (int c = 0; c < kCharas; ++c) {
        Object row;
        for (int e = 0; e < entries; ++e) {
            // The number becomes a string key in a sorted map, so the cells are written in text
            // order: "10" comes before "2".
            row[std::to_string(e)] = cell(c, e);
        }
        table[charaName(c)] = Value(row);
    }
    return Value(table);
}

// Cell 7 of character 3 with the prefix "main_bg" becomes "main_bg_chara03_7.png". Capturing the
// prefix by reference works because the lambda is used up before this function returns.
Value imageTable(const std::string& prefix, int entries)
{
    return perCharaTable(entries, [&prefix](int c, int e) {
        return str(prefix + "_" + charaName(c) + "_" + std::to_string(e) + ".png");
    });
}

Value presentUpTable()
{
    // Spreads levels 0 to 2 over the items, shifted by one from character to character: character
    // 2 with item 5 gets 7 % 3 = 1. The divisor has to match the number of levels in
    // relativeTable().
    return perCharaTable(kItems, [](int c, int item) { return num((c + item) % 3); });
}

// Starts at costume 1, as costume 0 needs no unlocking. Each entry names two neighbouring packs
// with or_more set to 1: chara05_c02 lists chara05_voice02 and chara05_voice03. Neighbouring
// costumes therefore share a pack.
Value costumeUnlockTable()
{
    Object conditions;
    for (int c = 0; c < kCharas; ++c) {
        Array entries;
        for (int k = 1; k < kCostumes; ++k) {
            entries.push_back(obj({{"unlock", str(costumeName(c, k))},
                                   {"condition", obj({{"purchases", Value(Array{str(voiceName(c, k)),
                                                                               str(voiceName(c, k + 1))})},
                                                      {"or_more", num(1)}})}}));
        }
        conditions[charaName(c)] = Value(entries);
    }
    return obj({{"conditions", Value(conditions)}});
}

Value manualTable()
{
    Object table;
    for (const char* screen : {"main_top", "converse", "present", "alarm_top", "game_skinship", "chara_setting",
                               "login_bonus"}) {
        Array pages;
        for (int p = 0; p < 6; ++p) {
            // The first operand has to be a std::string, since "manual_" and screen are both
            // character pointers and cannot be added.
            pages.push_back(str(std::string("manual_") + screen + "_" + std::to_string(p) + ".png"));
        }
        table[screen] = obj({{"list", Value(pages)}});
    }
    return Value(table);
}

// Everything follows from n, and the remainders keep it in range: x from 20 to 619, y from 40 to
// 1039. For n = 100 the position is (120, 340) and the size 164 by 148.
Value layoutElement(const std::string& file, int n)
{
    return obj({{"image", str(file + "_part_" + std::to_string(n) + ".png")},
                {"disp_x", num(20 + (n * 37) % 600)}, {"disp_y", num(40 + (n * 53) % 1000)},
                {"disp_w", num(64 + n % 200)}, {"disp_h", num(48 + n % 120)},
                {"640x1136", obj({{"rev_y", num(44)}})},
                {"640x1386", obj({{"rev_y", num(88)}, {"rev_h", num(20)}})}});
}

} // namespace

std::size_t writeScaledTableSet(const std::string& rootDir, std::size_t targetBytes)
{
    // An empty root stays empty, which makes the paths relative to the working directory; adding a
    // slash would point them at the file system root.
    const std::string root = rootDir.empty() || rootDir.back() == '/' ? rootDir : rootDir + "/";
    Writer out(root);
    auto [resources, setupList] = downloadTables();
    out.write("json/relative_table.json", relativeTable());
    out.write("json/download/resource_table.json", resources);
    out.write("json/download/setup_download_list_android.json", setupList);
    out.write("json/present_up_table.json", presentUpTable());
    out.write("json/costume_unlock_table.json", costumeUnlockTable());
    out.write("json/manual_table.json", manualTable());
    out.write("json/main_bg_table.json", imageTable("main_bg", 12));
    out.write("json/converse_bg_table.json", imageTable("converse_bg", 6));
    out.write("json/skinship_bg_table.json", imageTable("skinship_bg", 6));
    out.write("json/skinship_title_table.json", imageTable("skinship_title", 8));

    const std::vector<std::string> layouts = {
        "layout_common", "layout_splash", "layout_loading", "layout_title", "layout_main", "layout_alarm_top",
        "layout_chara_top", "layout_chara_setting", "layout_chara_voice_setting", "layout_converse_select",
        "layout_converse", "layout_skinship", "layout_gallery_select", "layout_menu_top", "layout_about",
        "layout_login_bonus", "layout_alarm_time", "layout_alarm_week", "layout_option_top",
        "layout_option_voice_volume", "layout_present_select", "layout_sub_bg",
    };
    // The layouts take what is left of the target, in equal shares.
    const std::size_t left = targetBytes > out.total() ? targetBytes - out.total() : 0;
    const std::size_t share = left / layouts.size();
    // Measures one sample element to estimate the cost of the rest. Real elements differ a little
    // with the length of the layout name and the digits of n, so the target is met approximately.
    const std::size_t elementBytes = layoutElement("layout_common", 100).serialize(true).size() + 24;
    for (const auto& name : layouts) {
        Object table;
        // At least one element goes into each layout. A target below the size of the fixed tables
        // leaves a share of 0, and the result is then larger than the target.
        const std::size_t elements = std::max<std::size_t>(1, share / elementBytes);
        for (std::size_t n = 0; n < elements; ++n) {
            table["element_" + std::to_string(n)] = layoutElement(name, static_cast<int>(n));
        }
        if (name == "layout_login_bonus") {
            Array card;
            // The seven names match item_0 to item_6 in relativeTable(). The list comes on top of
            // the layout's share.
            for (int d = 0; d < 7; ++d) {
                card.push_back(str("item_" + std::to_string(d)));
            }
            table["bonus_table"] = Value(card);
        }
        out.write("json/scene/" + name + ".json", Value(table));
    }
    return out.total();
}

} // namespace bench
