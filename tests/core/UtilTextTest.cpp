/*
 * Checks the text helpers of Util: splitting, replacing, trimming, counting, number parsing, size
 * and version formats, and server addresses. Most tests are tables of input and expected output,
 * run in a loop that names the failing row. The version and server tests instead change settings
 * that outlive a single call, so they put them back before they end.
 */
#include "core/Util.h"
#include "engine/base/Application.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(UtilTextTest, SplitPiecesBetweenDelimiters)
{
    struct Case {
        std::string text;
        std::string delimiter;
        Pieces expected;
    };
    // A delimiter closes a piece, so one at the end adds no empty piece: "a/" gives one piece and
    // "a//" gives two. Matches are taken from the left without overlap, so "aaa" on "aa" gives ""
    // and "a". Empty text has no pieces, and an empty delimiter leaves the text whole.
    const Case cases[] = {
        {"a/b", "/", {"a", "b"}},
        {"a//b", "/", {"a", "", "b"}},
        {"/a", "/", {"", "a"}},
        {"a/", "/", {"a"}},
        {"a//", "/", {"a", ""}},
        {"/", "/", {""}},
        {"", "/", {}},
        {"abc", "/", {"abc"}},
        {"5:00", ":", {"5", "00"}},
        {"a<>b<><>c", "<>", {"a", "b", "", "c"}},
        {"aaa", "aa", {"", "a"}},
        {"自己紹介：ボイス", "：", {"自己紹介", "ボイス"}},
        {"a/b", "", {"a/b"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" on \"" + c.delimiter + "\"");
        EXPECT_EQ(Util::stringSplit(c.text, c.delimiter), c.expected);
        // The overload taking a char must agree, but it can only be tried with one-byte
        // delimiters; "：" takes three bytes in UTF-8.
        if (c.delimiter.size() == 1) {
            EXPECT_EQ(Util::stringSplit(c.text, c.delimiter[0]), c.expected);
        }
    }
}

TEST(UtilTextTest, ReplaceForwardBackwardAndCounted)
{
    struct Case {
        std::string text;
        std::string from;
        std::string to;
        bool fromEnd;
        int count;
        std::string expected;
    };
    // A count of zero or less replaces every match. Inserted text is not searched again, or "a" to
    // "aa" would never end. Direction matters when matches overlap: in "aaa" the forward search
    // takes bytes 0 and 1 and gives "ba", the backward one takes bytes 1 and 2 and gives "ab". An
    // empty search text changes nothing.
    const Case cases[] = {
        {"img_<R>_<R>.png", "<R>", "07", false, 0, "img_07_07.png"},
        {"img_<R>_<R>.png", "<R>", "07", false, 1, "img_07_<R>.png"},
        {"img_<R>_<R>.png", "<R>", "07", true, 1, "img_<R>_07.png"},
        {"img_<R>_<R>.png", "<R>", "07", true, 0, "img_07_07.png"},
        {"img_<R>_<R>.png", "<R>", "07", false, -3, "img_07_07.png"},
        {"aXa", "a", "aa", false, 0, "aaXaa"},
        {"aXa", "a", "aa", true, 0, "aaXaa"},
        {"aaa", "aa", "b", false, 0, "ba"},
        {"aaa", "aa", "b", true, 0, "ab"},
        {"ボイスAボイス", "ボイス", "", false, 0, "A"},
        {"abc", "x", "y", false, 0, "abc"},
        {"abc", "", "y", false, 0, "abc"},
        {"abc", "", "y", true, 5, "abc"},
        {"", "a", "b", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + c.from + "->" + c.to + (c.fromEnd ? " from end " : " ") + std::to_string(c.count));
        EXPECT_EQ(Util::stringReplace(c.text, c.from, c.to, c.fromEnd, c.count), c.expected);
    }
    // Without the last two arguments the replacement runs forward over all matches.
    EXPECT_EQ(Util::stringReplace("<R1>_<R2>", "<R1>", "03"), "03_<R2>");
}

TEST(UtilTextTest, SplitVectorReadsIntegersWithoutThrowing)
{
    EXPECT_FALSE(Util::splitVector(nullptr, "1/2", "/"));

    // The old contents must not survive in front of the new numbers.
    std::vector<int> out = {42, 43};
    // Each piece gives one number, so positions are kept: "x" and the empty piece become 0, "7abc"
    // stops at the letter, and values beyond int are clamped. The last slash adds no tenth number.
    ASSERT_TRUE(Util::splitVector(&out, "1/-2/x/+3/ 4/99999999999/-99999999999/7abc//", "/"));
    EXPECT_EQ(out, (std::vector<int>{1, -2, 0, 3, 4, INT_MAX, INT_MIN, 7, 0}));

    // Empty text counts as success and empties the vector; only a null output is refused.
    ASSERT_TRUE(Util::splitVector(&out, "", "/"));
    EXPECT_TRUE(out.empty());
}

TEST(UtilTextTest, TrimRemovesWhiteSpaceAndFullWidthSpaces)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"  a b  ", "a b"},         {"\u3000a\u3000", "a"}, {"a\u3000b", "a b"}, {"\t\n\v\f\r ", ""},
        {"\u3000\u3000", ""},        {"", ""},               {"x", "x"},          {"\r\nline\r\n", "line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::stringTrim(c.text), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(UtilTextTest, WlenCountsUtf8Characters)
{
    struct Case {
        std::string text;
        int expected;
    };
    // A leading byte order mark counts as nothing, and a four-byte emoji counts as one. Broken
    // input still gets a count: two stray continuation bytes make 2, and a sequence cut short
    // makes 1.
    const Case cases[] = {
        {"", 0},       {"abc", 3},           {"あいう", 3},         {"\xEF\xBB\xBF" "あa", 2}, {"\xEF\xBB\xBF", 0},
        {"a😀b", 3},   {"\x80\x80", 2},      {"\xEF\xBB", 1},       {"a\xE3", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::wlen(c.text), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(UtilTextTest, StoullParsesDecimalAndClamps)
{
    struct Case {
        std::string text;
        uint64_t expected;
    };
    // A minus sign gives 0, where the C function strtoull would wrap to a huge value.
    // 18446744073709551615 is the largest that fits; one more is clamped to it. Leading zeros do
    // not mean octal.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"123", 123},
        {"42abc", 42},
        {" +9", 9},
        {"-5", 0},
        {"0012", 12},
        {"1715000000000", 1715000000000ull},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", UINT64_MAX},
        {"99999999999999999999999", UINT64_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::stoull(c.text), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(UtilTextTest, FileSizeFormat)
{
    struct Case {
        uint64_t bytes;
        const char* expected;
    };
    constexpr uint64_t kGiB = 1024ull * 1024ull * 1024ull;
    // The unit is chosen before rounding: 1048575 is below 1 MB, so it is shown as 1023.999 KB
    // rounded to 1024.0KB. Zero alone has no decimal, and GB is the largest unit, so 5120 GB stays
    // as it is.
    const Case cases[] = {
        {0, "0B"},           {3, "3.0B"},          {500, "500.0B"},          {1000, "1000.0B"},
        {1023, "1023.0B"},   {1024, "1.0KB"},      {1536, "1.5KB"},          {2097152, "2.0MB"},
        {1048575, "1024.0KB"}, {3u * 1024u * 1024u * 1024u, "3.0GB"}, {UINT_MAX, "4.0GB"},
        // Totals past 32 bits.
        {4 * kGiB, "4.0GB"}, {9 * kGiB / 2, "4.5GB"}, {5120 * kGiB, "5120.0GB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getFileSizeFormat(c.bytes), c.expected) << c.bytes;
    }
}

TEST(UtilTextTest, AppliVersionValue)
{
    struct Case {
        std::string version;
        int expected;
    };
    // The value is major * 10000 + minor * 100 + patch, so 2.10.0 gives 20000 + 1000. Exactly
    // three parts are needed, otherwise the answer is -1; a part without digits counts as 0. A
    // huge major part is clamped and does not overflow.
    const Case cases[] = {
        {"1.2.3", 10203}, {"1.1.9", 10109}, {"2.10.0", 21000}, {"1..3", 10003}, {"a.b.c", 0},
        {"1.2", -1},      {"1.2.3.4", -1},  {"1.2.", -1},      {"", -1},        {"99999999999.0.0", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getAppliVersionValue(c.version), c.expected) << "\"" << c.version << "\"";
    }
}

TEST(UtilTextTest, AppliVersionValueOfTheRunningApp)
{
    // This needs a state with no installed source and no live application object; an empty version
    // name gives the same -1.
    EXPECT_EQ(Util::getAppliVersionValue(), -1);
    Util::setAppliVersionSource([] { return std::string(); });
    EXPECT_EQ(Util::getAppliVersionValue(), -1);
    Util::setAppliVersionSource([] { return std::string("2.0.1"); });
    EXPECT_EQ(Util::getAppliVersionValue(), 20001);
    // An empty function uninstalls the source, so later tests do not see 2.0.1.
    Util::setAppliVersionSource({});
}

TEST(UtilTextTest, TheRunningVersionIsTheApplicationObjectsUnlessASourceIsInstalled)
{
    struct App : engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    EXPECT_EQ(Util::getAppliVersionName(), "");
    {
        // The inner scope limits the object's life: its version is visible only until the closing
        // brace, and the name is empty again afterwards.
        App app;
        // The desktop build's setting, in the x.y.z form.
        EXPECT_EQ(Util::getAppliVersionName(), app.getVersionName());
        EXPECT_GT(Util::getAppliVersionValue(), 0);
        app.setVersionName("2.0.1");
        EXPECT_EQ(Util::getAppliVersionValue(), 20001);
        Util::setAppliVersionSource([] { return std::string("3.0.0"); });
        EXPECT_EQ(Util::getAppliVersionName(), "3.0.0");
        Util::setAppliVersionSource({});
        // The installed source only hid the application's own setting; 2.0.1 is back once the
        // source is gone.
        EXPECT_EQ(Util::getAppliVersionName(), "2.0.1");
    }
    EXPECT_EQ(Util::getAppliVersionName(), "");
}

TEST(UtilTextTest, ServerURLJoinsBaseProductionAndPath)
{
    // The base address is shared by the whole process, so it is kept here to be restored at the
    // end.
    const std::string defaultBase = Util::getServerBaseURL();
    EXPECT_FALSE(defaultBase.empty());
    EXPECT_EQ(Util::concatServerURL("/data/get_date.json"), defaultBase + "/production/data/get_date.json");

    // The slash at the end of this base must not be doubled in front of "production".
    Util::setServerBaseURL("http://127.0.0.1:8123/app/");
    EXPECT_EQ(Util::concatServerURL("/android/download_file_list.json"),
              "http://127.0.0.1:8123/app/production/android/download_file_list.json");
    Util::setServerBaseURL(defaultBase);
}

} // namespace
