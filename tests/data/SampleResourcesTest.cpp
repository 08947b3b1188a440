// The bundled sample set must be complete and agree with itself, since the app
// and every later test run on it.
#include "core/Util.h"
#include "data/JsonDataConversion.h"

#include "tests/data/TableFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using JDC = JsonDataConversion;
using JTM = JsonTableManager;

// Each test reads its tables afresh: SetUp points the file utilities at the sample set and the
// base TearDown drops the table manager, so nothing loaded in one test is still cached in the
// next.
class SampleResourcesTest : public TableFixture {
protected:
    void SetUp() override { useSampleResources(); }

    // Copies a JSON array of strings into a vector. An element of another type makes picojson's
    // get throw by default, so the calling test fails instead of skipping it.
    static std::vector<std::string> strings(const picojson::array& list)
    {
        std::vector<std::string> out;
        for (const auto& v : list) {
            out.push_back(v.get<std::string>());
        }
        return out;
    }
};

TEST_F(SampleResourcesTest, EveryTableFileIsAJsonObjectOnTheSearchPaths)
{
    const char* files[] = {
        "relative_table.json", "resource_table.json", "setup_download_list_android.json",
        "layout_common.json", "layout_splash.json", "layout_loading.json", "layout_title.json",
        "layout_main.json", "layout_alarm_top.json", "layout_chara_top.json", "layout_chara_setting.json",
        "layout_chara_voice_setting.json", "layout_converse_select.json", "layout_converse.json",
        "layout_skinship.json", "layout_gallery_select.json", "layout_menu_top.json", "layout_about.json",
        "layout_login_bonus.json", "layout_alarm_time.json", "layout_alarm_week.json",
        "layout_option_top.json", "layout_option_voice_volume.json", "layout_present_select.json",
        "layout_sub_bg.json", "main_bg_table.json", "converse_bg_table.json", "present_up_table.json",
        "skinship_bg_table.json", "skinship_title_table.json", "manual_table.json",
        "costume_unlock_table.json",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::string text;
        // A file that can't be read ends the test at once, while a parse error is only recorded,
        // so one run can report several broken files. A top-level array counts as broken too,
        // since the parse asks for an object.
        ASSERT_TRUE(Util::getFileToString(file, &text, Util::SEARCH_RESOURCE));
        picojson::object table;
        std::string error;
        EXPECT_TRUE(Util::parsePicojson<picojson::object>(text, &table, &error)) << error;
    }
}

TEST_F(SampleResourcesTest, ThreeCharactersWithTheirFilesAndCostumes)
{
    ASSERT_NE(JDC::getCharaList(), nullptr);
    ASSERT_EQ(JDC::getCharaList()->size(), 3u);
    EXPECT_EQ(JDC::getDefaultPreinCharaID(), 0);

    // Counts the costumes for which isCostumePrein is false, over all three characters; a single
    // one anywhere satisfies the check after the loop.
    int unlockable = 0;
    // Declared outside the character loop, so a costume name must be unique over all three
    // characters and not just within one. For a name already in the set, insert returns false in
    // second.
    std::set<std::string> costumeNames;
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        const picojson::object* chara = JDC::getCharaIDToJson(id);
        ASSERT_NE(chara, nullptr);
        EXPECT_EQ(JDC::getCharaJsonToID(*chara), id);
        EXPECT_FALSE(JDC::getCharaIDToName(id).empty());
        EXPECT_FALSE(JDC::getCharaIDToTitle(id).empty());
        EXPECT_TRUE(JDC::isPrein(id));
        for (const char* key : {"event_file", "layout_file", "face_file", "converse"}) {
            // count comes before at because at throws on a missing key; a missing or non-string
            // entry is then an ordinary failure that names the key.
            EXPECT_TRUE(chara->count(key) && chara->at(key).is<std::string>()) << key;
        }

        // Costume 0 must be there from the start for each character; the unlock conditions tested
        // below build on it by accepting only ids above 0.
        EXPECT_TRUE(JDC::isCostumePrein(id, 0));
        const int count = JDC::getCostumeCount(id);
        ASSERT_GE(count, 1);
        for (const auto& row : *JDC::getCostumeList(id)) {
            const auto& costume = row.get<picojson::object>();
            const int costumeId = JDC::getCostumeID(costume);
            EXPECT_GE(costumeId, 0);
            EXPECT_TRUE(costumeNames.insert(JDC::getCostumeName(costume)).second);
            EXPECT_FALSE(JDC::getCostumeTitle(id, costumeId).empty());
            EXPECT_GE(JDC::getCostumeType(id, costumeId), 0);
            unlockable += JDC::isCostumePrein(id, costumeId) ? 0 : 1;
        }
    }
    EXPECT_GE(unlockable, 1);
}

TEST_F(SampleResourcesTest, EachCharacterHasABasePackAndVoicePacksOfTypesZeroAndOne)
{
    int dummies = 0;
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        const std::string name = JDC::getCharaIDToName(id);
        EXPECT_EQ(JDC::getCharaIDToCharaItemName(id), name + "_base");
        std::set<int> voiceTypes;
        for (int pack : JDC::getCharaIDToPurchaseIDs(id)) {
            const picojson::object& row = *JDC::getPurchaseIDToJson(pack);
            EXPECT_FALSE(JDC::getPurchaseTitle(row).empty());
            // The type is a set of bits: 2 marks a voice pack, which must also have a voice type,
            // a numeric situation_type and its character's base pack, and 4 marks a pack counted
            // as a dummy. Type 6 would be both, since 6 & 2 and 6 & 4 are both non-zero.
            const int type = JDC::getPurchaseItemType(row);
            dummies += (type & 4) ? 1 : 0;
            if (type & 2) {
                voiceTypes.insert(JDC::getVoiceType(row));
                EXPECT_TRUE(row.count("situation_type") && row.at("situation_type").is<double>());
                EXPECT_EQ(JDC::getPurchaseJsonToCoherencePurchaseName(row), name + "_base");
            }
        }
        // Exact equality, so a character lacking type 0 or 1 fails, and so does one with a further
        // type such as 2. Two packs of the same type count once in the set.
        EXPECT_EQ(voiceTypes, (std::set<int>{0, 1}));
    }
    EXPECT_EQ(dummies, 1);
}

TEST_F(SampleResourcesTest, PresentItemsLevelsAndTheLoginBonusCard)
{
    ASSERT_NE(JDC::getPresentItemList(), nullptr);
    const int items = static_cast<int>(JDC::getPresentItemList()->size());
    EXPECT_EQ(items, 7);
    for (int item = 0; item < items; ++item) {
        EXPECT_FALSE(JDC::getPresentItemIDToTitle(item).empty()) << item;
    }
    // Levels 0 to 2 are the range the per-character check below allows, so each level an item may
    // have is known to give points.
    for (int level = 0; level <= 2; ++level) {
        EXPECT_GT(JDC::getPresentItemLvToUpPts(level), 0) << level;
    }
    for (int chara = 0; chara < 3; ++chara) {
        int favourites = 0;
        for (int item = 0; item < items; ++item) {
            const int level = JDC::getPresentItemLv(chara, item);
            EXPECT_TRUE(level >= 0 && level <= 2) << chara << "/" << item;
            favourites += JDC::isPresentItemFavorite(chara, item) ? 1 : 0;
        }
        EXPECT_GE(favourites, 1) << chara;
    }

    auto* card = tables()->getJsonArray(JTM::LAYOUT_LOGIN_BONUS, "bonus_table");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->size(), 7u);
    for (const auto& name : strings(*card)) {
        // A negative id is taken as an unknown name, so each of the seven card entries has to name
        // an existing present item.
        EXPECT_GE(JDC::getPresentItemNameToID(name), 0) << name;
    }
}

TEST_F(SampleResourcesTest, DownloadTablesNameVersionedArchives)
{
    auto* resources = tables()->getJsonObject(JTM::RESOURCE_TABLE);
    auto* fileInfo = tables()->getJsonObject(JTM::SETUP_DOWNLOAD_LIST, "file_info");
    ASSERT_NE(fileInfo, nullptr);
    // An archive passes when its version number is 1 or more, so 0 or a negative result counts as
    // having no version.
    auto versioned = [](const std::string& archive) {
        return JDC::getSetupDownloadFileVersion(archive) >= 1;
    };

    // The resource lookup searches the common key and every character's key.
    std::vector<std::string> searchKeys{"common_res"};
    for (int id = 0; id < 3; ++id) {
        searchKeys.push_back(JDC::getCharaIDToName(id));
    }
    for (const auto& key : searchKeys) {
        auto* search = tables()->getJsonObject(JTM::RESOURCE_TABLE, key);
        ASSERT_NE(search, nullptr) << key;
        ASSERT_TRUE(search->count("search")) << key;
        EXPECT_FALSE(search->at("search").get<picojson::array>().empty()) << key;
    }
    // Every pack with archives of its own has a download entry.
    for (const auto& row : *JDC::getPurchaseList()) {
        const auto& pack = row.get<picojson::object>();
        // Bit 4 marks a dummy pack, the kind counted in the base pack test above, which needs no
        // download entry.
        if ((JDC::getPurchaseItemType(pack) & 4) == 0) {
            auto* entry = tables()->getJsonObject(JTM::RESOURCE_TABLE, JDC::getPurchaseName(pack));
            EXPECT_TRUE(entry != nullptr && entry->count("download")) << JDC::getPurchaseName(pack);
        }
    }
    // Goes over the whole table, not just the keys checked above. An entry may lack either list,
    // and one it lacks is skipped.
    for (const auto& [key, value] : *resources) {
        for (const char* list : {"download", "search"}) {
            const auto& entry = value.get<picojson::object>();
            if (entry.count(list)) {
                for (const auto& archive : strings(entry.at(list).get<picojson::array>())) {
                    EXPECT_TRUE(versioned(archive)) << key << " " << archive;
                }
            }
        }
    }
    for (const char* list : {"require_list", "optional_list"}) {
        auto* archives = tables()->getJsonArray(JTM::SETUP_DOWNLOAD_LIST, list);
        ASSERT_NE(archives, nullptr) << list;
        EXPECT_FALSE(archives->empty());
        for (const auto& archive : strings(*archives)) {
            EXPECT_TRUE(versioned(archive)) << archive;
        }
    }
}

TEST_F(SampleResourcesTest, CostumeUnlockConditionsNameRealCostumesAndPacks)
{
    auto* conditions = tables()->getJsonObject(JTM::COSTUME_UNLOCK_TABLE, "conditions");
    ASSERT_NE(conditions, nullptr);
    EXPECT_FALSE(conditions->empty());
    for (const auto& [charaName, entries] : *conditions) {
        const int chara = JDC::getCharaNameToID(charaName);
        ASSERT_GE(chara, 0) << charaName;
        for (const auto& value : entries.get<picojson::array>()) {
            const auto& entry = value.get<picojson::object>();
            // Ids have to be above 0: a negative one would be an unknown name, and costume 0 is
            // available from the start, so there is nothing to unlock.
            const int costume = JDC::getCostumeNameToID(chara, entry.at("unlock").get<std::string>());
            EXPECT_GT(costume, 0);
            EXPECT_FALSE(JDC::isCostumePrein(chara, costume));
            const auto& condition = entry.at("condition").get<picojson::object>();
            const auto packs = strings(condition.at("purchases").get<picojson::array>());
            for (const auto& pack : packs) {
                EXPECT_EQ(JDC::getPurchaseNameToCharaName(pack), charaName) << pack;
            }
            // Every pack is available, so the condition must be one that can hold.
            EXPECT_LE(condition.at("or_more").get<double>(), static_cast<double>(packs.size()));
        }
    }
}

} // namespace
