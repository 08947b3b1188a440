/*
 * Checks how event tables get from JSON files into the EventManager, and what is left there when
 * one of them cannot be used. One test runs DataManager::init() with a single damaged file, one
 * hands parsed objects straight to setEventJsons, and one lets the ids in relative_table.json
 * decide the table keys. The managers are singletons, so a test that changes files on disk
 * releases them first and then loads again.
 */
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"

#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using data_test::eventRow;
using data_test::table;

class EventTableLoadTest : public data_test::EventTestWorld {};

TEST_F(EventTableLoadTest, OneBrokenOrMissingFileStopsTheLoadAndIsNamed)
{
    struct Case {
        const char* what;
        const char* content; // null: no file
        const char* logged;
    };
    for (const Case& c : {Case{"syntax error", R"({"イベントアクション": [)", "syntax error"},
                          Case{"missing file", nullptr, "not readable"},
                          Case{"not an object", "[]", "not an object"}}) {
        // Each case starts from a manager that has loaded nothing. Akari's file gets a usable row,
        // which leaves tsubame's as the only bad one.
        DataManager::releaseInstance();
        writeTable(0, table({eventRow(1, "タッチ時")}));
        const std::string path = root + "json/event_tsubame.json";
        std::remove(path.c_str());
        if (c.content != nullptr) {
            put(path, c.content);
        }
        test_support::LogCapture log;
        EXPECT_FALSE(data()->init()) << c.what;
        EXPECT_TRUE(log.contains("\"event_tsubame.json\"")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        // The event manager keeps the empty tables it was created with.
        EXPECT_FALSE(events().existEventJson(0)) << c.what;
        // Akari's own table was fine, yet after a failed init() she cannot be made current either.
        EXPECT_FALSE(data()->setNowChara(0, 0));
    }
}

TEST_F(EventTableLoadTest, SetEventJsonsReplacesTheTablesAndStopsAtAFileWithoutRows)
{
    // EXPECT rather than ASSERT, because the lambda returns a value and ASSERT works only in void
    // functions.
    auto parse = [](const std::string& text) {
        picojson::object out;
        EXPECT_TRUE(Util::parsePicojson(text, &out, nullptr)) << text;
        return out;
    };
    EventManager manager;
    // Rows are counted, not examined: two empty objects give a list of size 2.
    std::map<int, picojson::object> first{{5, parse(R"({"イベントアクション": [{}, {}]})")}};
    ASSERT_TRUE(manager.setEventJsons(first));
    EXPECT_EQ(manager.getEventList(5)->size(), 2u);

    // A std::map is walked in key order, so 0 is taken, 1 has no row array and ends the call, and
    // 2 is not reached although it is well formed. An empty array is enough for 0 to count as
    // existing. Table 5 is gone even though this second call fails.
    std::map<int, picojson::object> second{{0, parse(R"({"イベントアクション": []})")},
                                           {1, parse(R"({"rows": []})")},
                                           {2, parse(R"({"イベントアクション": []})")}};
    test_support::LogCapture log;
    EXPECT_FALSE(manager.setEventJsons(second));
    EXPECT_TRUE(log.contains("character 1"));
    EXPECT_FALSE(manager.existEventJson(5));
    EXPECT_TRUE(manager.existEventJson(0));
    EXPECT_FALSE(manager.existEventJson(1));
    EXPECT_FALSE(manager.existEventJson(2));
}

TEST_F(EventTableLoadTest, CharacterIdsBeyondTheIntRangeAreKeptAtItsEnds)
{
    DataManager::releaseInstance();
    JsonTableManager::releaseInstance();
    // Ids are limited to the int range and lose their fraction: 1e12 becomes INT_MAX, -1e12
    // becomes INT_MIN and 2.7 becomes 2. The limit matters because casting a double outside the
    // int range is undefined behaviour.
    put(root + "json/relative_table.json", R"({
      "base_characters": [
        {"chara_id": 1e12, "chara_name": "akari", "event_file": "event_akari.json"},
        {"chara_id": -1e12, "chara_name": "tsubame", "event_file": "event_tsubame.json"},
        {"chara_id": 2.7, "chara_name": "shion", "event_file": "event_shion.json"}
      ],
      "costumes": {}
    })");
    JsonTableManager::getInstance();
    ASSERT_TRUE(data()->init());
    EXPECT_TRUE(events().existEventJson(INT_MAX));
    EXPECT_TRUE(events().existEventJson(INT_MIN));
    EXPECT_TRUE(events().existEventJson(2));
    // NaN lies at neither end of the range, so it gets a fixed result of its own.
    EXPECT_EQ(JsonDataConversion::toIntInRange(std::nan("")), 0);
}

} // namespace
