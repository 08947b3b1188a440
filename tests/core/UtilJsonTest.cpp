/*
 * Checks the JSON helpers of Util against picojson values. Most inputs go through a small local
 * parser first, so a test starts from a ready object and then looks at key lookup, the text form
 * of values, or key order. The parsing tests pre-fill the output object, which shows that success
 * replaces it and a refusal leaves it alone.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using TextMap = std::map<std::string, std::string>;

// The text must hold a top-level object: a parse error is recorded without stopping the test, and
// get then needs the value to be an object.
picojson::object parseObject(const std::string& text)
{
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    EXPECT_EQ(error, "");
    return value.get<picojson::object>();
}

TEST(UtilJsonTest, ExistKeyFillsTheTextMap)
{
    const picojson::object object = parseObject(R"({"a": 1, "b": "x"})");
    // The stale entry must vanish, so the map is replaced and not merged into.
    TextMap values = {{"stale", "gone"}};
    EXPECT_TRUE(Util::existPicojsonKey(object, "b", &values));
    EXPECT_EQ(values, (TextMap{{"a", "1"}, {"b", "x"}}));
    EXPECT_TRUE(Util::existPicojsonKey(object, "a"));
    EXPECT_FALSE(Util::existPicojsonKey(object, "c"));
}

TEST(UtilJsonTest, TextFormsOfEveryValueKind)
{
    const picojson::object object =
        parseObject(R"({"f": 1.5, "n": -3, "big": 1e300, "t": true, "no": false, "z": null, "arr": [1], "obj": {}})");
    TextMap values;
    // A missing key still fills the map.
    EXPECT_FALSE(Util::existPicojsonKey(object, "missing", &values));
    // Whole numbers print without a fraction, while 1e300 shows 17 significant digits. Arrays and
    // objects give only the name of their kind.
    EXPECT_EQ(values, (TextMap{{"f", "1.5"},
                               {"n", "-3"},
                               {"big", "1.0000000000000001e+300"},
                               {"t", "true"},
                               {"no", "false"},
                               {"z", "null"},
                               {"arr", "array"},
                               {"obj", "object"}}));

    // The map still holds eight entries here, so an empty object has to clear it.
    EXPECT_FALSE(Util::existPicojsonKey(picojson::object(), "a", &values));
    EXPECT_TRUE(values.empty());
}

TEST(UtilJsonTest, AllKeysInByteOrder)
{
    const picojson::object object = parseObject(R"({"b": 0, "あ": 0, "Z": 0, "a": 0, "": 0})");
    // Order follows UTF-8 bytes: "Z" is 0x5A, "a" is 0x61, and "あ" starts with 0xE3.
    EXPECT_EQ(Util::getPicojsonAllKeys(object), (std::vector<std::string>{"", "Z", "a", "b", "あ"}));
    EXPECT_TRUE(Util::getPicojsonAllKeys(picojson::object()).empty());
}

TEST(UtilJsonTest, ParseObject)
{
    picojson::object out = parseObject(R"({"old": 1})");
    std::string error = "untouched";
    ASSERT_TRUE(Util::parsePicojson<picojson::object>(R"({"name": "アラーム", "list": [1, 2]})", &out, &error));
    EXPECT_EQ(Util::getPicojsonAllKeys(out), (std::vector<std::string>{"list", "name"}));
    EXPECT_EQ(out["name"].get<std::string>(), "アラーム");
    EXPECT_EQ(error, "untouched");
}

TEST(UtilJsonTest, SyntaxErrorReportsTheLine)
{
    const std::string text = "{\n  \"a\": 1,\n  \"b\": 2 \"c\": 3\n}\n";
    picojson::object out = parseObject(R"({"keep": true})");
    std::string error;
    EXPECT_FALSE(Util::parsePicojson(text, &out, &error));
    EXPECT_EQ(error, "syntax error at line 3 near: \"c\": 3");
    EXPECT_TRUE(out.count("keep"));
    // The error pointer is optional; failure is still reported by the return value.
    EXPECT_FALSE(Util::parsePicojson<picojson::object>("{", &out, nullptr));
}

TEST(UtilJsonTest, OtherTopValuesAndOutOfRangeNumbersAreRefusedAndLeaveTheOutput)
{
    // The first five are valid JSON but no object. The last two overflow a double, one of them
    // nested in an array.
    for (const char* text : {"[1, 2]", "3", "\"text\"", "null", "true", R"({"n": 1e999})", R"({"a": [1, -1e400]})"}) {
        SCOPED_TRACE(text);
        picojson::object out = parseObject(R"({"keep": true})");
        std::string error;
        EXPECT_FALSE(Util::parsePicojson<picojson::object>(text, &out, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Util::getPicojsonAllKeys(out), std::vector<std::string>{"keep"});
    }
}

} // namespace
