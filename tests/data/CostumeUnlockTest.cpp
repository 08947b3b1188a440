/*
 * Checks how DataManager unlocks costumes from a JSON table of conditions. Each test writes a
 * table, drops the cached table manager, and calls checkUnlockCostume for a character. The result
 * is then read in three places: the return value, the unlock flag in SVCostume, and its list of
 * notices. The flags live in a save tree shared within a test, so a loop that needs locked
 * costumes has to reset it.
 */
#include "data/DataManager.h"

#include "data/JsonTableManager.h"
#include "save/SVCostume.h"
#include "tests/data/DataTestWorld.h"
#include "tests/data/MasterData.h"

#include <string>
#include <vector>

namespace {

using engine::Value;

// akari (0) has costumes 0-3, 0 pre-installed; tsubame (1) only costume 0; the
// content packs are "p1" and "p2".
class CostumeUnlockTest : public data_test::DataTestWorld {
protected:
    void SetUp() override
    {
        DataTestWorld::SetUp();
        data_test::writeMasterData(root,
                                   {{0, "akari", true, true, {{0, true}, {1, false}, {2, false}, {3, false}}},
                                    {1, "tsubame"}},
                                   {"p1", "p2"});
    }

    // A fresh table of unlock entries: the object under "conditions".
    void useTable(const std::string& conditions)
    {
        // The file is written before the instance is released, so that the next lookup builds its
        // table from the new text.
        put(root + "json/costume_unlock_table.json", R"({"conditions": )" + conditions + "}");
        JsonTableManager::releaseInstance();
    }
    void useAkariEntries(const std::string& entries) { useTable(R"({"akari": )" + entries + "}"); }

    // Only the costume name is quoted here. The other two arguments go in as raw JSON, which lets
    // a test pass a wrong type such as "1" in quotes.
    static std::string entry(const std::string& costume, const std::string& purchases, const std::string& orMore)
    {
        return R"({"unlock": ")" + costume + R"(", "condition": {"purchases": )" + purchases + R"(, "or_more": )"
               + orMore + "}}";
    }

    // The list holds character numbers, not costume numbers: unlocking akari_c03 gives {0}.
    static std::vector<int> notices()
    {
        std::vector<int> ids;
        SVCostume::getInstance()->getNoticeCostume(&ids);
        return ids;
    }

    static DataManager* data() { return DataManager::getInstance(); }
    static SVCostume* costumes() { return SVCostume::getInstance(); }
};

TEST_F(CostumeUnlockTest, AnEntryUnlocksWhenEnoughOfItsNamesAreContentPacks)
{
    struct Case {
        const char* what;
        const char* purchases;
        const char* orMore;
        bool unlocks;
    };
    // The number of listed names that are packs must reach the whole part of or_more, and -1 asks
    // for all names. So ["x", "y", "p1"] counts 1 and misses 2, while an empty list reaches 0.
    const Case cases[] = {
        {"one of two packs", R"(["p1", "p2"])", "1", true},
        {"three of two packs", R"(["p1", "p2"])", "3", false},
        {"all, one name no pack", R"(["p1", "nope"])", "-1", false},
        {"all, both packs", R"(["p1", "p2"])", "-1", true},
        {"whole-number part of 2.9 is 2", R"(["p1", "p2"])", "2.9", true},
        {"names that are no packs do not count", R"(["x", "y", "p1"])", "2", false},
        {"none of none", "[]", "0", true},
    };
    for (const Case& c : cases) {
        // A new tree locks costume 3 again; otherwise the rows after the first success would find
        // it already unlocked and get false.
        tree() = save_test::defaultTree(4);
        useAkariEntries("[" + entry("akari_c03", c.purchases, c.orMore) + "]");
        EXPECT_EQ(data()->checkUnlockCostume(0), c.unlocks) << c.what;
        EXPECT_EQ(costumes()->isUnlock(0, 3), c.unlocks) << c.what;
        EXPECT_EQ(notices(), c.unlocks ? std::vector<int>{0} : std::vector<int>{}) << c.what;
    }
}

TEST_F(CostumeUnlockTest, AnUnlockedCostumeIsNeverUnlockedOrNoticedAgain)
{
    useAkariEntries("[" + entry("akari_c03", R"(["p1", "p2"])", "1") + "]");
    ASSERT_TRUE(data()->checkUnlockCostume(0));
    // With the first notice cleared, a second one would show up in the list below.
    costumes()->resetNoticeCostume();

    EXPECT_FALSE(data()->checkUnlockCostume(0));
    EXPECT_TRUE(notices().empty());
}

TEST_F(CostumeUnlockTest, CostumeZeroUnlocksWithoutANotice)
{
    useAkariEntries("[" + entry("akari_c00", R"(["p1"])", "1") + "]");
    // Being pre-installed does not count as unlocked: the check still reports a change, only
    // without a notice.
    EXPECT_TRUE(data()->checkUnlockCostume(0));
    EXPECT_TRUE(costumes()->isUnlock(0, 0));
    EXPECT_TRUE(notices().empty());
}

TEST_F(CostumeUnlockTest, EntriesForNoCostumeOrAnUnlockedOneAreSkippedBeforeTheirCondition)
{
    costumes()->setUnlock(0, 1, true);
    // The skipped entries' conditions are malformed: reading them would raise.
    useAkariEntries(R"([{"unlock": "no_such_costume", "condition": "bad"},
                        {"unlock": "akari_c01", "condition": 5},
                        )" + entry("akari_c02", R"(["p2"])", "1")
                    + "]");
    // Skipping an entry does not end the search, so the third one is still reached and unlocks
    // costume 2.
    EXPECT_TRUE(data()->checkUnlockCostume(0));
    EXPECT_TRUE(costumes()->isUnlock(0, 2));
    EXPECT_EQ(notices(), std::vector<int>{0});
}

TEST_F(CostumeUnlockTest, NoEntriesForTheCharacterChangeNothing)
{
    // In turn: conditions that are no object, entries for another character only, and an empty
    // list.
    const std::string tables[] = {
        R"("not an object")",
        R"({"tsubame": [)" + entry("tsubame_c00", R"(["p1"])", "1") + "]}",
        R"({"akari": []})",
    };
    // The snapshot covers the whole save tree, so a stray write outside the costume data would
    // fail the test too.
    const Value before(tree());
    for (const std::string& conditions : tables) {
        useTable(conditions);
        EXPECT_FALSE(data()->checkUnlockCostume(0)) << conditions;
        EXPECT_EQ(Value(tree()), before) << conditions;
    }
    put(root + "json/costume_unlock_table.json", "{}");
    JsonTableManager::releaseInstance();
    EXPECT_FALSE(data()->checkUnlockCostume(0));
    // A negative character number is answered with false, not with an error.
    EXPECT_FALSE(data()->checkUnlockCostume(-1));
}

TEST_F(CostumeUnlockTest, AMalformedEntryRaisesTheJsonError)
{
    // Costume 3 has to be locked for this, as an unlocked one is skipped before its condition is
    // read. Here or_more is a string; below, a pack name is a number.
    useAkariEntries("[" + entry("akari_c03", R"(["p1"])", R"("1")") + "]");
    EXPECT_ANY_THROW(data()->checkUnlockCostume(0));
    useAkariEntries("[" + entry("akari_c03", "[1]", "1") + "]");
    EXPECT_ANY_THROW(data()->checkUnlockCostume(0));
}

} // namespace
