/*
 * Exercises a parser that turns a JSON download list into entries looked up by file name. Two
 * levels of failure are told apart: a bad entry is dropped and counted while its neighbours stay,
 * but text without a usable "files" object makes parse() return false and leaves the earlier list
 * in force.
 */
#include "android/DownloadFileList.h"

#include <gtest/gtest.h>

namespace {

using android_desktop::DownloadFileList;

TEST(DownloadFileListTest, HoldsVersionsAndSizesOfWellFormedEntries)
{
    DownloadFileList list;
    // Both ends of the accepted range are covered, 0 and 2147483647, the largest signed 32-bit
    // value. The extra top-level key "other" is ignored and does not count as a refusal.
    ASSERT_TRUE(list.parse(R"({"files": {
        "a.zip": {"version": 3, "size": 1024},
        "zero.zip": {"version": 0, "size": 0},
        "max.zip": {"version": 2147483647, "size": 2147483647}
    }, "other": 1})"));
    ASSERT_NE(list.find("a.zip"), nullptr);
    EXPECT_EQ(list.find("a.zip")->version, 3);
    EXPECT_EQ(list.find("a.zip")->size, 1024);
    EXPECT_EQ(list.find("zero.zip")->size, 0);
    EXPECT_EQ(list.find("max.zip")->size, 2147483647);
    EXPECT_EQ(list.find("b.zip"), nullptr);
    EXPECT_EQ(list.refused(), 0);
}

TEST(DownloadFileListTest, BadEntriesAreLeftOutAndTheRestStays)
{
    DownloadFileList list;
    // Eleven entries, one good, hence ten refusals. Names with a separator or just ".." are
    // refused, as are missing, textual, negative and fractional numbers. 4294967296 is 2 to the
    // power 32, which would become 0 if cut to 32 bits.
    ASSERT_TRUE(list.parse(R"({"files": {
        "good.zip": {"version": 1, "size": 10},
        "../escape.zip": {"version": 1, "size": 10},
        "sub/inner.zip": {"version": 1, "size": 10},
        "back\\slash.zip": {"version": 1, "size": 10},
        "..": {"version": 1, "size": 10},
        "no_size.zip": {"version": 1},
        "text_version.zip": {"version": "2", "size": 10},
        "negative.zip": {"version": 1, "size": -1},
        "fraction.zip": {"version": 1.5, "size": 10},
        "huge.zip": {"version": 1, "size": 4294967296},
        "not_object.zip": 7
    }})"));
    EXPECT_NE(list.find("good.zip"), nullptr);
    EXPECT_EQ(list.refused(), 10);
    for (const char* name : {"../escape.zip", "sub/inner.zip", "no_size.zip", "huge.zip", "fraction.zip"}) {
        EXPECT_EQ(list.find(name), nullptr) << name;
    }
}

TEST(DownloadFileListTest, TextThatIsNoListKeepsTheListHeldBefore)
{
    DownloadFileList list;
    ASSERT_TRUE(list.parse(R"({"files": {"a.zip": {"version": 1, "size": 5}}})"));
    for (const char* text : {"", "not json", "[]", R"({"files": []})", R"({"list": {}})", "{\"files\": {}", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(list.parse(text));
        EXPECT_NE(list.find("a.zip"), nullptr);
    }
    // A valid list with no entries is a success and does replace the old one, unlike the texts
    // above.
    ASSERT_TRUE(list.parse(R"({"files": {}})"));
    EXPECT_TRUE(list.empty());
}

} // namespace
