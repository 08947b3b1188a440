/*
 * Checks a holder that keeps one option at a time as a string map plus a kind number. Payload
 * opens that stored form to the tests, and Reads tries all five getters at once on an object.
 * Together they show which getter answers, what it returns and that a refused getter leaves its
 * output alone. Each new option replaces both the map and the kind of the one before.
 */
#include "ui/OptionExtend.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using StringMap = std::map<std::string, std::string>;

// Shows the stored text form.
class Payload : public OptionExtend {
public:
    const StringMap& text() const { return payload_; }
    // Gives -1 before anything is stored, then 0 for an int, 1 for an int list, 2 for a string, 3
    // for a string list and 4 for a map.
    int kind() const { return kind_; }
};

// Every getter's output, each starting from a marker value that a failed read keeps.
struct Reads {
    // The outputs come first: they are set before the reads run.
    int outValue = 1234;
    std::vector<int> outValues{99};
    std::string outString = "marker";
    std::vector<std::string> outStrings{"marker"};
    StringMap outData{{"marker", "m"}};
    bool value, values, string, strings, data;

    explicit Reads(const OptionExtend& o)
        : value(o.getOptionValue(&outValue)), values(o.getOptionValues(&outValues)),
          string(o.getOptionString(&outString)), strings(o.getOptionStrings(&outStrings)),
          data(o.getOptionData(&outData))
    {
    }
    // Each bool adds 0 or 1, so a sum of 1 means that exactly one getter answered.
    int successes() const { return value + values + string + strings + data; }
};

TEST(OptionExtendTest, ANewObjectAnswersNothingAndTouchesNoOutput)
{
    Payload p;
    EXPECT_EQ(p.kind(), -1);
    const Reads r(p);
    EXPECT_EQ(r.successes(), 0);
    EXPECT_EQ(r.outValue, 1234);
    EXPECT_EQ(r.outValues, std::vector<int>{99});
    EXPECT_EQ(r.outString, "marker");
    EXPECT_EQ(r.outStrings, std::vector<std::string>{"marker"});
    EXPECT_EQ(r.outData, (StringMap{{"marker", "m"}}));
}

TEST(OptionExtendTest, OnlyTheKindLastStoredCanBeRead)
{
    Payload p;
    p.setOption(7);
    Reads r(p);
    EXPECT_TRUE(r.value);
    EXPECT_EQ(r.outValue, 7);
    EXPECT_EQ(r.successes(), 1);
    EXPECT_EQ(r.outValues, std::vector<int>{99});
    EXPECT_EQ(r.outString, "marker");
    EXPECT_EQ(r.outStrings, std::vector<std::string>{"marker"});
    EXPECT_EQ(r.outData, (StringMap{{"marker", "m"}}));

    // The string goes in only to be replaced: a leftover "str" entry would show up in the map
    // compared below.
    p.setOption(std::string("x"));
    p.setOption(3);
    EXPECT_EQ(p.text(), (StringMap{{"val", "3"}})) << "the earlier \"str\" entry is gone";
    EXPECT_FALSE(Reads(p).string);

    // This map has the same "val" key that a stored int uses, so the kind, not the keys, must
    // decide which getter answers.
    p.setOption(StringMap{{"val", "5"}, {"k", "v"}});
    const Reads m(p);
    EXPECT_FALSE(m.value) << "a map holding \"val\" is still a map";
    EXPECT_TRUE(m.data);
    EXPECT_EQ(m.outData, (StringMap{{"val", "5"}, {"k", "v"}})) << "replaced, not merged";
    EXPECT_EQ(m.successes(), 1);
}

TEST(OptionExtendTest, EachKindKeepsItsTextForm)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so each row can call
        // its own setOption overload.
        void (*store)(OptionExtend&);
        int kind;
        StringMap text;
    };
    // Lists keep their length under "size" and their items under "0", "1" and so on. An empty list
    // therefore still leaves one entry, size 0.
    const Case cases[] = {
        {"negative int", [](OptionExtend& o) { o.setOption(-1); }, 0, {{"val", "-1"}}},
        {"zero", [](OptionExtend& o) { o.setOption(0); }, 0, {{"val", "0"}}},
        {"int list", [](OptionExtend& o) { o.setOption(std::vector<int>{5, -2, 40}); }, 1,
         {{"size", "3"}, {"0", "5"}, {"1", "-2"}, {"2", "40"}}},
        {"empty int list", [](OptionExtend& o) { o.setOption(std::vector<int>{}); }, 1, {{"size", "0"}}},
        {"UTF-8 string", [](OptionExtend& o) { o.setOption(std::string("了解")); }, 2, {{"str", "了解"}}},
        {"string list with an empty entry",
         [](OptionExtend& o) { o.setOption(std::vector<std::string>{"a", ""}); }, 3,
         {{"size", "2"}, {"0", "a"}, {"1", ""}}},
        {"map", [](OptionExtend& o) { o.setOption(StringMap{{"file", "a.zip"}}); }, 4, {{"file", "a.zip"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Payload p;
        // Storing a string first makes each case prove that the old content is replaced as well.
        p.setOption(std::string("left over"));
        c.store(p);
        EXPECT_EQ(p.kind(), c.kind);
        EXPECT_EQ(p.text(), c.text);
        EXPECT_EQ(Reads(p).successes(), 1);
    }
}

TEST(OptionExtendTest, ListsReadBackInOrderIntoAnEmptiedOutput)
{
    Payload p;
    p.setOption(std::vector<int>{5, -2, 40});
    // Four old values against three stored ones: if the getter did not empty the output first,
    // extra values would remain.
    std::vector<int> values{1, 2, 3, 4};
    ASSERT_TRUE(p.getOptionValues(&values));
    EXPECT_EQ(values, (std::vector<int>{5, -2, 40}));
    int single = 8;
    EXPECT_FALSE(p.getOptionValue(&single));
    EXPECT_EQ(single, 8);

    p.setOption(std::vector<int>{});
    // An empty list is a successful read too, and it clears the three values left by the read
    // before.
    ASSERT_TRUE(p.getOptionValues(&values));
    EXPECT_TRUE(values.empty());

    p.setOption(std::vector<std::string>{"a", ""});
    std::vector<std::string> texts{"old"};
    ASSERT_TRUE(p.getOptionStrings(&texts));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", ""}));
    ASSERT_TRUE(p.getOptionStrings(&texts)) << "reading does not consume";
    EXPECT_EQ(texts.size(), 2u);

    // The lowest 32-bit int must survive the way to text and back. It is written as a subtraction
    // because 2147483648 does not fit an int before the minus is applied.
    p.setOption(-2147483647 - 1);
    int lowest = 0;
    ASSERT_TRUE(p.getOptionValue(&lowest));
    EXPECT_EQ(lowest, -2147483647 - 1);
}

// Each getter is asked right after its own kind is stored, so the null pointer is the only reason
// left for a refusal; a wrong kind would return false as well.
TEST(OptionExtendTest, NullOutputsAreRefused)
{
    Payload p;
    p.setOption(1);
    EXPECT_FALSE(p.getOptionValue(nullptr));
    p.setOption(std::vector<int>{1});
    EXPECT_FALSE(p.getOptionValues(nullptr));
    p.setOption(std::string("s"));
    EXPECT_FALSE(p.getOptionString(nullptr));
    p.setOption(std::vector<std::string>{"s"});
    EXPECT_FALSE(p.getOptionStrings(nullptr));
    p.setOption(StringMap{});
    EXPECT_FALSE(p.getOptionData(nullptr));
}

} // namespace
