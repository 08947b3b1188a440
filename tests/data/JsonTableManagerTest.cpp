/*
 * Checks how tables are looked up by number and by key, using a fixture whose table files are
 * partly missing, broken or empty. Lookups go through tables(), which hands back one shared
 * instance, and a result is either a pointer into the loaded tables or null. A bad number, a
 * missing key or a value of the wrong kind gives null, while a table that could not be loaded is
 * still there as an empty object. The loaded state lasts until releaseInstance(), so a test that
 * changes files has to release before it can see the change.
 */
#include "data/JsonTableManager.h"

#include "tests/data/TableFixture.h"

#include <filesystem>
#include <fstream>

namespace {

using Type = JsonTableManager::JsonType;

// The cast lets the tests ask for numbers that have no enumerator, including ones outside the
// table.
Type type(int n)
{
    return static_cast<Type>(n);
}

using JsonTableManagerTest = OddTablesFixture;

TEST_F(JsonTableManagerTest, TypesOutsideTheTableGiveNull)
{
    // Number 33 still gives a table in the next test, so 34 is the first one past the end.
    // Negative numbers must be refused as well, not used as an index.
    for (int n : {34, 35, -1, -34}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(tables()->getJsonObject(type(n)), nullptr);
        EXPECT_EQ(tables()->getJsonObject(type(n), "dialog"), nullptr);
        EXPECT_EQ(tables()->getJsonArray(type(n), "scroll_bar"), nullptr);
    }
}

TEST_F(JsonTableManagerTest, MissingAndEmptySlotsAreEmptyTablesNotNull)
{
    // Table 33's file is absent from the fixture; 18 and 19 have no file at all.
    for (int n : {1, 18, 19, 33}) {
        SCOPED_TRACE(n);
        auto* table = tables()->getJsonObject(type(n));
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->empty());
        EXPECT_EQ(tables()->getJsonArray(type(n), "bonus_table"), nullptr);
    }
}

TEST_F(JsonTableManagerTest, BrokenFilesLoadEmptyAndLaterTablesKeepTheirNumbers)
{
    // 1 is missing, 4 has a syntax error, 6 holds an array instead of an object,
    // 7 a number beyond the double range.
    for (auto broken : {JsonTableManager::RESOURCE_TABLE, JsonTableManager::LAYOUT_SPLASH,
                        JsonTableManager::LAYOUT_TITLE, JsonTableManager::LAYOUT_MAIN}) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(tables()->getJsonObject(broken)->empty());
    }

    // Intact tables must still answer under their own numbers. If a failed load were skipped
    // instead of leaving an empty slot, the tables after it would shift and these keys would be
    // sought in the wrong place.
    EXPECT_NE(tables()->getJsonObject(JsonTableManager::SETUP_DOWNLOAD_LIST, "file_info"), nullptr);
    EXPECT_NE(tables()->getJsonObject(JsonTableManager::LAYOUT_LOADING, "door"), nullptr);
    auto* bonus = tables()->getJsonArray(JsonTableManager::LAYOUT_LOGIN_BONUS, "bonus_table");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->size(), 2u);
    EXPECT_NE(tables()->getJsonObject(JsonTableManager::PRESENT_UP_TABLE, "alpha"), nullptr);
}

TEST_F(JsonTableManagerTest, KeyedLookupsCheckTheTypeAndNeverAddKeys)
{
    auto* common = tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON);
    ASSERT_NE(common, nullptr);
    // Taken before the keyed lookups so that the comparison at the end reveals a lookup that
    // inserted its key.
    const size_t keys = common->size();

    EXPECT_EQ(tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "scroll_bar"), nullptr);
    auto* bar = tables()->getJsonArray(JsonTableManager::LAYOUT_COMMON, "scroll_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), 2u);

    auto* dialog = tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->at("disp_w").get<double>(), 560);
    EXPECT_EQ(tables()->getJsonArray(JsonTableManager::LAYOUT_COMMON, "dialog"), nullptr);

    // A key holding null is neither; a missing key stays missing however often it is asked.
    EXPECT_EQ(tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "page_cursor"), nullptr);
    // The second pass would meet an entry that the first one had inserted by accident.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "indicator"), nullptr);
        EXPECT_EQ(tables()->getJsonArray(JsonTableManager::LAYOUT_COMMON, "indicator"), nullptr);
    }
    EXPECT_EQ(common->size(), keys);
    EXPECT_EQ(common->count("indicator"), 0u);
}

TEST_F(JsonTableManagerTest, PointersStayValidUntilReleaseAndOneInstanceServesAll)
{
    auto* first = tables();
    auto* dialog = first->getJsonObject(JsonTableManager::LAYOUT_COMMON, "dialog");
    EXPECT_EQ(tables(), first);
    // Compares addresses, not contents, so a reload or a copy between the two calls would fail
    // here.
    EXPECT_EQ(tables()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "dialog"), dialog);
}

TEST_F(JsonTableManagerTest, ReleaseThenGetInstanceReadsChangedFiles)
{
    JsonTableManager::releaseInstance(); // nothing to release yet: only clears the pointer
    test_support::TempDir dir;
    const std::string root = dir.str();
    std::filesystem::create_directories(root + "json/scene");
    const std::string file = root + "json/scene/layout_main.json";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the table is read.
    std::ofstream(file) << R"({"bg": {"disp_x": 1}})";
    useResources(root);

    auto* bg = tables()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->at("disp_x").get<double>(), 1);

    std::ofstream(file, std::ios::trunc) << R"({"bg": {"disp_x": 2}, "watch": {}})";
    // The loaded tables are kept as they were read.
    EXPECT_EQ(tables()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "watch"), nullptr);

    JsonTableManager::releaseInstance();
    // The pointer has to be fetched again, because the old one led into the tables that were just
    // released.
    bg = tables()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->at("disp_x").get<double>(), 2);
    EXPECT_NE(tables()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "watch"), nullptr);
}

} // namespace
