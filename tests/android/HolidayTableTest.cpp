/*
 * Checks date lookups in a holiday table filled from the shipped resource, from JSON text and from
 * a scrambled file. Entries that are malformed are skipped one by one, whereas a load that fails
 * as a whole returns false and keeps the dates already held.
 */
#include "android/HolidayTable.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using android_desktop::HolidayTable;

TEST(HolidayTableTest, ShippedTableHoldsSubstituteAndCitizensHolidays)
{
    HolidayTable table;
    ASSERT_TRUE(table.loadFromFile(test_support::resourceDir() + "json/holiday_table.json"));
    EXPECT_TRUE(table.isHoliday(2024, 1, 1));
    EXPECT_TRUE(table.isHoliday(2024, 5, 6));  // Children's Day on a Sunday moves to Monday
    EXPECT_TRUE(table.isHoliday(2026, 9, 22)); // between two holidays
    EXPECT_TRUE(table.isHoliday(2025, 2, 24));
    EXPECT_FALSE(table.isHoliday(2024, 5, 7));
    // Dates outside the calendar or far beyond the table are answered with false.
    EXPECT_FALSE(table.isHoliday(2024, 13, 1));
    EXPECT_FALSE(table.isHoliday(2147483647, 1, 1));
    EXPECT_GE(table.size(), 60u);
}

TEST(HolidayTableTest, BadTextKeepsTheTableAndBadEntriesAreSkipped)
{
    HolidayTable table;
    // Of the six entries only 2024/01/01 and 2024/12/31 survive, so the size is 2; the additional
    // "name" key does no harm.
    ASSERT_TRUE(table.loadFromJson(R"({"holidays":[{"date":"2024/01/01"},{"date":"2024/1"},{"date":7},3,
        {"date":"2024/02/30x"},{"date":"2024/12/31","name":"x"}]})"));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_FALSE(table.loadFromJson("[1,2]"));
    EXPECT_FALSE(table.loadFromJson("{\"holidays\":{}}"));
    EXPECT_FALSE(table.loadFromJson("{broken"));
    EXPECT_TRUE(table.isHoliday(2024, 12, 31));
}

TEST(HolidayTableTest, ScrambledFileIsDescrambled)
{
    test_support::TempDir dir;
    std::string plain = R"({"holidays":[{"date":"2030/03/20"}]})";
    const char key = 0x5a;
    std::string bytes;
    for (char c : plain) {
        // XOR with one key byte: '{' (0x7b) is stored as 0x21. Applying the same key again
        // restores it.
        bytes += static_cast<char>(c ^ key);
    }
    // Key bytes decode to zero, so the plain text is followed by nine zero bytes that the loader
    // has to cope with.
    bytes.append(9, key);
    const std::string path = dir.str() + "holiday_table.bin";
    std::ofstream(path, std::ios::binary) << bytes;

    HolidayTable table;
    ASSERT_TRUE(table.loadFromFile(path));
    EXPECT_TRUE(table.isHoliday(2030, 3, 20));
    EXPECT_FALSE(table.loadFromFile(dir.str() + "missing.json"));
}

} // namespace
