/*
 * Checks the lookups of JsonDataConversion for packs, voice types, setup files and presents
 * against tables with odd rows. The main rule for packs is ownership: a link to another pack
 * outweighs the row's own character name, and the lists of packs per character follow the same
 * rule. Numbers are handled in two ways, with pack ids truncated before comparison and present ids
 * and levels compared exactly. As with the character lookups, a miss gives null, -1, 0 or an empty
 * string, and only a row that exists can cause an exception.
 */
#include "data/JsonDataConversion.h"

#include "tests/data/TableFixture.h"

#include <stdexcept>
#include <vector>

namespace {

using JDC = JsonDataConversion;

using JsonDataConversionPurchaseTest = OddTablesFixture;

TEST_F(JsonDataConversionPurchaseTest, PackRowsByIdAndName)
{
    ASSERT_NE(JDC::getPurchaseList(), nullptr);
    // Both lookups must reach the same row object: its id 17.9 is truncated to 17.
    EXPECT_EQ(JDC::getPurchaseIDToJson(17), JDC::getPurchaseNameToJson("frac_pack")); // 17.9
    EXPECT_EQ(JDC::getPurchaseIDToJson(99), nullptr);
    // Pack names are compared with case, like character names.
    EXPECT_EQ(JDC::getPurchaseNameToJson("ALPHA_BASE"), nullptr);

    EXPECT_EQ(JDC::getPurchaseNameToID("voice_linked"), 12);
    EXPECT_EQ(JDC::getPurchaseNameToID("nothing"), -1);
    EXPECT_EQ(JDC::getPurchaseNameToTitle("voice_linked"), "リンク");
    EXPECT_EQ(JDC::getPurchaseNameToTitle("nothing"), "");
    EXPECT_EQ(JDC::getPurchaseIDToPurchaseName(11), "beta_base");
    EXPECT_EQ(JDC::getPurchaseIDToPurchaseName(99), "");
    EXPECT_EQ(JDC::getPurchaseNameToCoherencePurchaseName("voice_linked"), "alpha_base");
    // A base pack has no link, which reads as an empty string, just as an unknown pack does.
    EXPECT_EQ(JDC::getPurchaseNameToCoherencePurchaseName("alpha_base"), "");

    ASSERT_NE(JDC::getPurchaseIDToJson(17), nullptr);
    const picojson::object& frac = *JDC::getPurchaseIDToJson(17);
    EXPECT_EQ(JDC::getPurchaseID(frac), 17);
    EXPECT_EQ(JDC::getPurchaseTitle(frac), ""); // absent
    // This reads the row's own "chara_name" and does not follow the link. Looked up by pack name,
    // the same pack belongs to beta, as the next test shows.
    EXPECT_EQ(JDC::getPurchaseJsonToCharaName(frac), "alpha");
    // An object without members shows the default of each reader, with no table involved.
    const picojson::object none;
    EXPECT_EQ(JDC::getPurchaseID(none), -1);
    EXPECT_EQ(JDC::getPurchaseName(none), "");
    EXPECT_EQ(JDC::getPurchaseJsonToCoherencePurchaseName(none), "");
}

TEST_F(JsonDataConversionPurchaseTest, APackBelongsToTheCharacterOfItsLinkedPack)
{
    struct Case {
        const char* pack;
        const char* chara;
    };
    // The link is tried first. Only an absent or empty link falls back to the row's own name; a
    // link that leads nowhere gives no owner at all, even if the row names a character.
    const Case cases[] = {
        {"voice_linked", "alpha"},   // own "chara_name" beta, linked to alpha's base pack
        {"voice_empty_link", "beta"}, // empty link: its own character
        {"voice_no_link", "beta"},
        {"voice_bad_link", ""},       // linked to a pack no row has: nobody's
        {"frac_pack", "beta"},
        {"bad_flag", ""},             // no character at all
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(JDC::getPurchaseNameToCharaName(c.pack), c.chara);
    }
    EXPECT_EQ(JDC::getPurchaseIDToCharaName(12), "alpha");
    EXPECT_EQ(JDC::getPurchaseIDToCharaName(99), "");

    // The reverse lookup uses the resolved owner and keeps to it: pack 12 names beta itself but is
    // listed for alpha, and pack 17 names alpha but is listed for beta.
    EXPECT_EQ(JDC::getCharaIDToPurchaseIDs(0), (std::vector<int>{10, 12, 16}));
    EXPECT_EQ(JDC::getCharaIDToPurchaseIDs(1), (std::vector<int>{11, 13, 14, 17}));
    // Gamma owns no pack and character 9 does not exist; both give an empty vector.
    EXPECT_TRUE(JDC::getCharaIDToPurchaseIDs(2).empty());
    EXPECT_TRUE(JDC::getCharaIDToPurchaseIDs(9).empty());
}

TEST_F(JsonDataConversionPurchaseTest, BasePackIsTheFirstInListOrder)
{
    // The search stops at the first base pack of the character, so the order of rows in the table
    // decides between several.
    EXPECT_EQ(JDC::getCharaIDToCharaItemName(0), "alpha_base"); // "all_flags" is a later base pack
    EXPECT_EQ(JDC::getCharaIDToCharaItemName(1), "beta_base");
    EXPECT_EQ(JDC::getCharaIDToCharaItemName(2), "");
    EXPECT_EQ(JDC::getCharaIDToCharaItemName(-1), "");
}

TEST_F(JsonDataConversionPurchaseTest, VoiceTypesOutsideZeroToThreeReadAsMinusOne)
{
    struct Case {
        const char* pack;
        int voiceType;
    };
    // The fraction is dropped before the range check, so 3.6 passes as 3. Numbers outside the
    // range are not moved to its nearest end: 4 and -2 both become -1, the value for an absent
    // type.
    const Case cases[] = {
        {"voice_linked", 0}, {"voice_bad_link", 3}, {"all_flags", 3}, // 3.6
        {"voice_empty_link", -1},                                    // 4
        {"voice_no_link", -1},                                       // -2
        {"alpha_base", -1},                                          // absent
        {"nothing", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(JDC::getVoiceType(c.pack), c.voiceType);
    }
    ASSERT_NE(JDC::getPurchaseIDToJson(12), nullptr);
    EXPECT_EQ(JDC::getVoiceType(*JDC::getPurchaseIDToJson(12)), 0);
}

TEST_F(JsonDataConversionPurchaseTest, PackTypeAddsTheThreeFlags)
{
    // The base flag adds 1, the voice flag 2 and the dummy flag 4, so a pack with all three gives
    // 7. A flag that is present but false adds nothing.
    EXPECT_EQ(JDC::getPurchaseItemType("all_flags"), 7);
    EXPECT_EQ(JDC::getPurchaseItemType(16), 7);
    EXPECT_EQ(JDC::getPurchaseItemType("beta_base"), 1); // "voice_flag" false
    EXPECT_EQ(JDC::getPurchaseItemType("voice_linked"), 2);
    EXPECT_EQ(JDC::getPurchaseItemType("frac_pack"), 0);
    // An unknown pack gives 0, the same as a pack with no flag set, so 0 does not show that the
    // pack exists.
    EXPECT_EQ(JDC::getPurchaseItemType("nothing"), 0);
    EXPECT_EQ(JDC::getPurchaseItemType(99), 0);
    EXPECT_EQ(JDC::getPurchaseItemType(picojson::object{{"dummy_flag", picojson::value(true)}}), 4);
    // Trusted data: a flag of another type is the JSON library's error.
    EXPECT_THROW((void)JDC::getPurchaseItemType("bad_flag"), std::runtime_error);
}

TEST_F(JsonDataConversionPurchaseTest, SetupDownloadFileVersion)
{
    EXPECT_EQ(JDC::getSetupDownloadFileVersion("a.zip"), 3);
    // An entry without a version cannot be told from one that is not found by the return value.
    EXPECT_EQ(JDC::getSetupDownloadFileVersion("b.zip"), -1); // no "version"
    EXPECT_EQ(JDC::getSetupDownloadFileVersion("c.zip"), -1);
}

TEST_F(JsonDataConversionPurchaseTest, PresentItemsCompareIdsExactly)
{
    ASSERT_NE(JDC::getPresentItemList(), nullptr);
    // Pack ids would let 3.5 answer to 3; presents compare the stored number itself, so the
    // earlier row is passed over.
    EXPECT_EQ(JDC::getPresentItemIDToTitle(3), "本"); // not the earlier 3.5
    EXPECT_EQ(JDC::getPresentItemIDToTitle(2), "");
    // The id is truncated only on the way out. Feeding this 3 back into the title lookup therefore
    // finds a different present than "half".
    EXPECT_EQ(JDC::getPresentItemNameToID("half"), 3); // 3.5 truncated
    EXPECT_EQ(JDC::getPresentItemNameToID("cake"), 1);
    EXPECT_EQ(JDC::getPresentItemNameToID("nothing"), -1);
    EXPECT_EQ(JDC::getPresentItemID(picojson::object{}), -1);
    // Present 7 has a row, so its absent title raises an error, where the unknown id 2 above gives
    // an empty string.
    EXPECT_THROW((void)JDC::getPresentItemIDToTitle(7), std::runtime_error); // no "item_title"
}

TEST_F(JsonDataConversionPurchaseTest, PresentLevelsAndFavourites)
{
    struct Case {
        int chara;
        int item;
        int level;
    };
    // A level needs both an entry in the character's map and a row for the present itself; either
    // one alone gives -1. Stored levels are truncated, so 1.8 counts as 1.
    const Case cases[] = {
        {0, 0, 2},
        {0, 1, 1},  // stored 1.8
        {0, 3, -1}, // not in alpha's map
        {0, 9, -1}, // in the map, but no such present
        {1, 3, 0},
        {1, 1, 2},
        {2, 0, -1}, // gamma has no map
        {8, 0, -1}, // no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chara << "/" << c.item);
        EXPECT_EQ(JDC::getPresentItemLv(c.chara, c.item), c.level);
        // Favourite means exactly level 2, so every miss is also not a favourite.
        EXPECT_EQ(JDC::isPresentItemFavorite(c.chara, c.item), c.level == 2);
    }

    ASSERT_NE(JDC::getPresentItemLevelList(), nullptr);
    EXPECT_EQ(JDC::getPresentItemLvToUpPts(1), 3);
    // As with characters, the first matching row wins over a later one.
    EXPECT_EQ(JDC::getPresentItemLvToUpPts(2), 5); // the first of two rows
    EXPECT_EQ(JDC::getPresentItemLvToUpPts(-1), -1);
    // Points are looked up by exact level, so the row for 0.5 is skipped and level 0 finds its own
    // row, worth 1.
    EXPECT_EQ(JDC::getPresentItemLvToUpPts(0), 1); // level 0.5 is not level 0
}

TEST_F(JsonDataConversionPurchaseTest, WithoutTablesEveryLookupMisses)
{
    test_support::TempDir empty;
    // The lookups now read a directory without tables. The pack type still answers 0 and the pack
    // list is still a vector, so callers see no difference from an unknown id.
    useResources(empty.str());
    EXPECT_EQ(JDC::getPurchaseList(), nullptr);
    EXPECT_EQ(JDC::getPurchaseNameToID("alpha_base"), -1);
    EXPECT_EQ(JDC::getPurchaseItemType(10), 0);
    EXPECT_TRUE(JDC::getCharaIDToPurchaseIDs(0).empty());
    EXPECT_EQ(JDC::getSetupDownloadFileVersion("a.zip"), -1);
    EXPECT_EQ(JDC::getPresentItemList(), nullptr);
    EXPECT_EQ(JDC::getPresentItemLv(0, 0), -1);
    EXPECT_EQ(JDC::getPresentItemLvToUpPts(0), -1);
}

} // namespace
