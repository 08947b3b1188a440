/*
 * Checks that a tree of values survives being written as property list XML and read back, and that
 * input which cannot be read gives a failure and an empty map. Two helpers carry much of the work:
 * one hands a string to the reader as a pointer and a length, the other writes a map, reads the
 * text back and returns the result for comparison. Other tests feed the reader XML built by hand,
 * or go through the file utilities singleton in a temporary directory. The log sink and that
 * singleton are process-wide, so the tests using them put the old sink back or destroy the
 * instance.
 */
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace {

using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

bool parse(const std::string& text, ValueMap& out, std::string* error = nullptr)
{
    return PropertyList::parseMap(text.data(), text.size(), out, error);
}

// Uses the EXPECT macros since the ASSERT ones return without a value and would not compile in a
// function that returns a map. On failure the parser's error and the full text are printed.
ValueMap roundTrip(const ValueMap& map)
{
    std::string text;
    EXPECT_TRUE(PropertyList::serializeMap(map, text));
    ValueMap back;
    std::string error;
    EXPECT_TRUE(parse(text, back, &error)) << error << "\n" << text;
    return back;
}

TEST(PropertyListTest, TreeRoundTripsWithLimitsAndSpecialText)
{
    // The nested empty map must come back as an empty map under its key, not vanish as a null
    // does.
    ValueMap chara{{"00001", Value(ValueMap{{"favorite", Value(30)}, {"date", Value("2024/3/5/7/8/9")}})},
                   {"empty", Value(ValueMap{})}};
    ValueMap root{
        {"max", Value(INT_MAX)},
        {"min", Value(INT_MIN)},
        {"zero", Value(0)},
        {"markup", Value("< & > \" '")},
        {"japanese", Value("おはよう、ご主人様！")},
        {"lines", Value("first\nsecond\r\nthird\tend")},
        {"spaces", Value("  padded  ")},
        {"blank", Value(" ")},
        {"emptyText", Value("")},
        {"a<&>\"'key", Value(1)},
        {"キー", Value("値")},
        {"chara", Value(chara)},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(3)}), Value(ValueMap{{"k", Value(4)}}),
                                   Value(ValueVector{})})},
        {"real", Value(2.5)},
        {"yes", Value(true)},
        {"no", Value(false)},
    };
    ValueMap back = roundTrip(root);
    EXPECT_EQ(back, root);
    // The kinds are checked by themselves, so a number or flag that came back as another kind is
    // caught whatever equality makes of it.
    EXPECT_EQ(back.at("max").getType(), Value::Type::Integer);
    EXPECT_EQ(back.at("real").getType(), Value::Type::Double);
    EXPECT_EQ(back.at("yes").getType(), Value::Type::Boolean);
}

TEST(PropertyListTest, NullsAreLeftOutAndTheSameTreeGivesTheSameBytes)
{
    // A null has no place in the written text, so three entries go in and two come back. Writing
    // the original and the reread map must still give equal bytes.
    ValueMap a{{"b", Value(2)}, {"a", Value(1)}, {"gone", Value()}};
    ValueMap back = roundTrip(a);
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back.count("gone"), 0u);
    std::string first;
    std::string second;
    ASSERT_TRUE(PropertyList::serializeMap(a, first));
    ASSERT_TRUE(PropertyList::serializeMap(back, second));
    EXPECT_EQ(first, second);
    // The key b is listed first above, yet a is written first: the output does not follow the
    // order in which the entries were given.
    EXPECT_LT(first.find("<key>a</key>"), first.find("<key>b</key>"));
}

TEST(PropertyListTest, CharactersXmlCannotCarryAreNeverWrittenRaw)
{
    std::vector<std::string> warnings;
    // setSink hands back the sink it replaces. That one is kept and put back after the write, so
    // only warnings raised while serializing are collected.
    auto previous = engine::Log::setSink([&](engine::LogLevel level, const std::string&, const std::string& message) {
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(message);
        }
    });
    // The literals are split after each escape because b and c are hex digits and would be read as
    // part of it. The zero byte is appended as a string of its own, as a literal would end there.
    ValueMap map{{"ctl", Value(std::string("a\x01" "b\x1f" "c") + std::string(1, '\0'))},
                 {"bad", Value("x\xff\xfey\xc3")},
                 {"nonchar", Value("\xef\xbf\xbf")}};
    std::string text;
    ASSERT_TRUE(PropertyList::serializeMap(map, text));
    engine::Log::setSink(previous);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find('\xff'), std::string::npos);
    EXPECT_FALSE(warnings.empty());

    ValueMap back;
    ASSERT_TRUE(parse(text, back));
    // Each forbidden control character, the zero byte included, comes back as one U+FFFD, so the
    // three of them give three marks.
    EXPECT_EQ(back.at("ctl").asString(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD");
    // Replacement goes byte by byte: 0xff and 0xfe can never occur in UTF-8 and give two marks,
    // and 0xc3 starts a sequence that the end of the text cuts off, giving a third.
    EXPECT_EQ(back.at("bad").asString(), "x\xEF\xBF\xBD\xEF\xBF\xBDy\xEF\xBF\xBD");
    // The three bytes are well-formed UTF-8 for U+FFFF, but XML does not allow that character, so
    // it is replaced as a whole by a single mark.
    EXPECT_EQ(back.at("nonchar").asString(), "\xEF\xBF\xBD");
}

TEST(PropertyListTest, LongTextsKeepEverySequenceAcrossTheirWholeLength)
{
    // Pieces whose lengths do not divide any power of two, so sequences and
    // entities fall on every offset of a long text.
    struct Case {
        const char* name;
        std::string piece;
        std::string readBack;
    };
    // In the second case 0xe3 0x81 is the start of a three-byte sequence whose last byte is
    // missing. Each of the two bytes is replaced separately, which with 0xff makes three marks
    // after each x.
    const Case cases[] = {
        {"markup and sequences", "aあ<&\"\r\n😀", "aあ<&\"\r\n😀"},
        {"broken sequences", "x\xff\xe3\x81", "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        std::string expected;
        for (int i = 0; i < 3000; ++i) {
            text += c.piece;
            expected += c.readBack;
        }
        std::string written;
        ASSERT_TRUE(PropertyList::serializeMap(ValueMap{{"long", Value(text)}}, written));
        ValueMap back;
        ASSERT_TRUE(parse(written, back));
        EXPECT_EQ(back.at("long").asString(), expected);
    }
}

TEST(PropertyListTest, HandWrittenFileWithKeyWithoutValueAndOtherKinds)
{
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "plist.dtd">
<plist version="1.0">
<dict>
    <key>lonely</key>
    <key>n</key>
    <integer> 12 </integer>
    <key>big</key>
    <integer>99999999999</integer>
    <key>small</key>
    <integer>-99999999999</integer>
    <key>junk</key>
    <integer>abc</integer>
    <key>r</key>
    <real>1.5e3</real>
    <key>t</key>
    <true/>
    <key>f</key>
    <false/>
    <key>when</key>
    <date>2024-01-01T00:00:00Z</date>
    <key>arr</key>
    <array><key>stray</key><string>s</string><real>+2</real></array>
    <key>escaped</key>
    <string>&lt;&amp;&#x3042;<![CDATA[<raw>]]></string>
    <key>last</key>
</dict>
</plist>)";
    ValueMap map;
    std::string error;
    ASSERT_TRUE(parse(text, map, &error)) << error;
    // A key followed by another key, by the end of the dictionary or by a kind the reader does not
    // keep, such as a date, leaves no entry and does not fail the parse.
    EXPECT_EQ(map.count("lonely"), 0u);
    EXPECT_EQ(map.count("last"), 0u);
    EXPECT_EQ(map.count("when"), 0u);
    EXPECT_EQ(map.at("n"), Value(12));
    // Numbers outside the int range are clamped to the nearer limit rather than wrapped, and text
    // that is no number reads as 0.
    EXPECT_EQ(map.at("big"), Value(INT_MAX));
    EXPECT_EQ(map.at("small"), Value(INT_MIN));
    EXPECT_EQ(map.at("junk"), Value(0));
    EXPECT_EQ(map.at("r"), Value(1500.0));
    EXPECT_EQ(map.at("t"), Value(true));
    EXPECT_EQ(map.at("f"), Value(false));
    // The stray key inside the array is skipped and takes no slot, so the array has two elements.
    EXPECT_EQ(map.at("arr"), Value(ValueVector{Value("s"), Value(2.0)}));
    // Entities, a character reference and a CDATA section in one string element are joined into
    // one text, in order.
    EXPECT_EQ(map.at("escaped").asString(), "<&あ<raw>");
}

TEST(PropertyListTest, MalformedInputGivesAFailureValue)
{
    ValueMap full{{"a", Value(ValueMap{{"b", Value("text")}})}, {"c", Value(ValueVector{Value(1), Value(2)})}};
    std::string text;
    ASSERT_TRUE(PropertyList::serializeMap(full, text));

    // Both deep documents are well-formed, so only their nesting can make the reader refuse them.
    std::string deep = "<plist><dict>";
    for (int i = 0; i < 10000; ++i) {
        deep += "<key>k</key><dict>";
    }
    for (int i = 0; i < 10000; ++i) {
        deep += "</dict>";
    }
    deep += "</dict></plist>";
    std::string deepArrays = "<plist><dict><key>k</key>";
    for (int i = 0; i < 10000; ++i) {
        deepArrays += "<array>";
    }
    for (int i = 0; i < 10000; ++i) {
        deepArrays += "</array>";
    }
    deepArrays += "</dict></plist>";

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", text.substr(0, text.size() / 2)},
        {"empty", ""},
        {"not xml", "hello"},
        {"array root", "<plist><array><integer>1</integer></array></plist>"},
        {"mismatched", "<plist><dict><key>a</key><string>x</dict></plist>"},
        {"deep dicts", deep},
        {"deep arrays", deepArrays},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        // The stale entry shows that a failed parse clears the output instead of leaving old or
        // half-read data in it.
        ValueMap out{{"stale", Value(1)}};
        std::string error;
        EXPECT_FALSE(parse(input, out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
    }
    ValueMap out;
    // A null pointer with length 0 is refused too, and the error argument may be left out.
    EXPECT_FALSE(PropertyList::parseMap(nullptr, 0, out));
}

TEST(PropertyListTest, NestingAtTheLimitIsAcceptedAndBeyondItRefusedOnWrite)
{
    // The root map counts as a level: nested(1) is an empty map and nested(3) is {k: {k: {}}}.
    auto nested = [](int levels) {
        Value v(ValueMap{});
        for (int i = 1; i < levels; ++i) {
            v = Value(ValueMap{{"k", v}});
        }
        return v.asValueMap();
    };
    ValueMap ok = nested(PropertyList::kMaxDepth);
    EXPECT_EQ(roundTrip(ok), ok);
    std::string text;
    std::string error;
    EXPECT_FALSE(PropertyList::serializeMap(nested(PropertyList::kMaxDepth + 1), text, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PropertyListTest, FileUtilsReadsAndWritesMaps)
{
    test_support::TempDir dir;
    auto* fu = engine::FileUtils::getInstance();
    std::string path = dir.str() + "tree.plist";
    ValueMap map{{"k", Value("v")}};
    ASSERT_TRUE(fu->writeValueMapToFile(map, path));
    EXPECT_EQ(fu->getValueMapFromFile(path), map);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir.str() + "broken.plist") << "<plist><dict><key>";
    // A broken file and a missing one both read as an empty map, so the map alone does not tell a
    // caller which happened.
    EXPECT_TRUE(fu->getValueMapFromFile(dir.str() + "broken.plist").empty());
    EXPECT_TRUE(fu->getValueMapFromFile(dir.str() + "missing.plist").empty());
    // Writing does not create missing directories; it returns false.
    EXPECT_FALSE(fu->writeValueMapToFile(map, dir.str() + "no/dir/tree.plist"));
    engine::FileUtils::destroyInstance();
}

} // namespace
