/*
 * Checks the character and costume lookups of JsonDataConversion against tables with odd rows:
 * fractional ids, repeated ids and names, and absent fields. The lookups are static and read the
 * tables that the fixture has put in place, so the last test only has to switch the resource
 * directory to see them all miss. A miss is reported as null, -1 or an empty string according to
 * the return type, while an absent field is sometimes a default and sometimes an exception.
 */
#include "data/JsonDataConversion.h"

#include "tests/data/TableFixture.h"

#include <stdexcept>

namespace {

using JDC = JsonDataConversion;

using JsonDataConversionCharaTest = OddTablesFixture;

TEST_F(JsonDataConversionCharaTest, CharacterIdsAreTruncatedAndTheFirstRowWins)
{
    struct Case {
        int id;
        const char* name;
        const char* title;
    };
    // The stored number is truncated before it is compared, so 3.7 answers to id 3. Ids 4 and -1
    // have no row, and their empty names also tell the loop to expect a null row.
    const Case cases[] = {
        {0, "alpha", "アルファ"}, // a later row with id 0 is shadowed
        {3, "frac", "フラク"},    // stored as 3.7
        {1, "beta", "ベータ"},
        {4, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(JDC::getCharaIDToName(c.id), c.name);
        EXPECT_EQ(JDC::getCharaIDToTitle(c.id), c.title);
        EXPECT_EQ(JDC::getCharaIDToJson(c.id) != nullptr, *c.name != '\0');
    }
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(JDC::getCharaIDToJson(3), nullptr);
    EXPECT_EQ(JDC::getCharaJsonToID(*JDC::getCharaIDToJson(3)), 3);
    // A row without an id reads as -1, the same value that a failed name lookup gives.
    EXPECT_EQ(JDC::getCharaJsonToID(picojson::object{}), -1);

    // By name: exact, first row wins over a later row of the same name.
    EXPECT_EQ(JDC::getCharaNameToID("alpha"), 0);
    // Names are compared with case.
    EXPECT_EQ(JDC::getCharaNameToID("Alpha"), -1);
    EXPECT_EQ(JDC::getCharaNameToTitle("frac"), "フラク");
    EXPECT_EQ(JDC::getCharaNameToTitle("nobody"), "");
    EXPECT_EQ(JDC::getCharaNameToJson("nobody"), nullptr);
}

TEST_F(JsonDataConversionCharaTest, PreinFlagsAndTheDefaultCharacter)
{
    EXPECT_TRUE(JDC::isPrein(0));
    EXPECT_FALSE(JDC::isPrein(1)); // false
    EXPECT_FALSE(JDC::isPrein(2)); // absent
    EXPECT_FALSE(JDC::isPrein(9)); // no row
    // alpha's false is passed over; of frac (3.7) and beta, the earlier row wins.
    EXPECT_EQ(JDC::getDefaultPreinCharaID(), 3);
}

TEST_F(JsonDataConversionCharaTest, CostumeListsAndCounts)
{
    // 0 and -1 differ: 0 is a list with nothing in it, -1 means that there is no list.
    EXPECT_EQ(JDC::getCostumeCount(0), 4);
    EXPECT_EQ(JDC::getCostumeCount(3), 0);  // an empty array
    EXPECT_EQ(JDC::getCostumeCount(2), -1); // no "costumes" entry
    EXPECT_EQ(JDC::getCostumeCount(9), -1); // no character
    EXPECT_EQ(JDC::getCostumeList(-1), nullptr);
    EXPECT_EQ(JDC::getCostumeList(9), nullptr);
    // Costumes are filed under the character's name, so two ids with one name share the same
    // array; the pointers are equal, not just the contents.
    EXPECT_EQ(JDC::getCostumeList(5), JDC::getCostumeList(0)); // the same "chara_name"
    ASSERT_NE(JDC::getCostumeList(), nullptr);
    EXPECT_EQ(JDC::getCostumeList()->size(), 3u);
}

TEST_F(JsonDataConversionCharaTest, CostumeRowsByIdAndName)
{
    picojson::array* alpha = JDC::getCostumeList(0);
    ASSERT_NE(alpha, nullptr);
    // These two rows are picked by position because they lack the very field that a lookup would
    // use.
    const picojson::object* noId = &(*alpha)[2].get<picojson::object>();
    const picojson::object* noName = &(*alpha)[3].get<picojson::object>();

    // Addresses are compared, which shows that the lookup returns the row inside the list and not
    // a copy.
    EXPECT_EQ(JDC::getCostumeJson(alpha, 1), &(*alpha)[1].get<picojson::object>()); // 1.9
    // An absent id reads as -1, so asking for -1 finds that row instead of missing.
    EXPECT_EQ(JDC::getCostumeJson(alpha, -1), noId);
    EXPECT_EQ(JDC::getCostumeJson(alpha, 7), nullptr);
    EXPECT_EQ(JDC::getCostumeJson(nullptr, 0), nullptr);
    EXPECT_EQ(JDC::getCostumeID(*noId), -1);
    EXPECT_EQ(JDC::getCostumeName(*noName), "");

    EXPECT_EQ(JDC::getCostumeNameToID(0, "alpha_c01"), 1);
    EXPECT_EQ(JDC::getCostumeNameToID(0, ""), 4); // the first row without a name
    // This row exists but has no id, and the result is the same -1 as for a character without
    // costumes on the next line.
    EXPECT_EQ(JDC::getCostumeNameToID(0, "alpha_noid"), -1);
    EXPECT_EQ(JDC::getCostumeNameToID(2, "alpha_c00"), -1);
    EXPECT_EQ(JDC::getCostumeIDToName(0, 1), "alpha_c01");
    // Costume 4 exists without a name, so an empty result does not prove that the costume is
    // absent.
    EXPECT_EQ(JDC::getCostumeIDToName(0, 4), "");
    EXPECT_EQ(JDC::getCostumeIDToName(1, 1), "");

    // An unknown name reads as id -1, which the row without an id answers to.
    EXPECT_EQ(JDC::getCostumeJson(alpha, 0, "no_such"), noId);
    EXPECT_EQ(JDC::getCostumeJson(alpha, 0, "alpha_c00"), &(*alpha)[0].get<picojson::object>());
    // Beta's list has no row without an id, so here the same -1 finds nothing.
    EXPECT_EQ(JDC::getCostumeJson(JDC::getCostumeList(1), 1, "no_such"), nullptr);
}

TEST_F(JsonDataConversionCharaTest, CostumeTitlesFlagsAndTypes)
{
    EXPECT_EQ(JDC::getCostumeTitle(0, 1), "浴衣");
    EXPECT_EQ(JDC::getCostumeTitle(0, 9), "");
    EXPECT_EQ(JDC::getCostumeTitle(2, 0), "");
    EXPECT_TRUE(JDC::isCostumePrein(0, 0));
    EXPECT_FALSE(JDC::isCostumePrein(0, 1)); // no "prein"
    EXPECT_FALSE(JDC::isCostumePrein(1, 0));
    EXPECT_FALSE(JDC::isCostumePrein(2, 0)); // no costume list
    EXPECT_EQ(JDC::getCostumeType(0, 1), 2);
    // Again the row without an id, reached through -1; its type is 3, whereas the unknown costume
    // 9 gives -1.
    EXPECT_EQ(JDC::getCostumeType(0, -1), 3);
    EXPECT_EQ(JDC::getCostumeType(0, 9), -1);
}

TEST_F(JsonDataConversionCharaTest, AbsentRequiredFieldsRaiseTheJsonError)
{
    // Character 6 has a row but no title. With no row at all the answer would be an empty string,
    // as for id 4 above.
    EXPECT_THROW((void)JDC::getCharaIDToTitle(6), std::runtime_error);
}

TEST_F(JsonDataConversionCharaTest, WithoutMasterDataEveryLookupMisses)
{
    test_support::TempDir empty;
    // From here on lookups read an empty directory, so there are no tables behind them; each must
    // return its miss value and not throw.
    useResources(empty.str());
    EXPECT_EQ(JDC::getCharaList(), nullptr);
    EXPECT_EQ(JDC::getCharaIDToJson(0), nullptr);
    EXPECT_EQ(JDC::getCharaNameToID("alpha"), -1);
    EXPECT_EQ(JDC::getDefaultPreinCharaID(), -1);
    EXPECT_EQ(JDC::getCostumeList(), nullptr);
    EXPECT_EQ(JDC::getCostumeCount(0), -1);
    EXPECT_EQ(JDC::getCostumeTitle(0, 0), "");
}

} // namespace
