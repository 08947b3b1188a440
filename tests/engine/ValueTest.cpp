/*
 * Checks how a variant value converts between numbers, booleans and text, and how its maps and
 * lists behave when read, changed, copied and assigned. Conversions are table-driven; the
 * container test works on one nested tree, each step building on the state left by the one before.
 */
#include "engine/files/Value.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(ValueTest, ScalarConversions)
{
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Fractions are cut towards zero, so -2.75 gives -2, and numbers too large for int stop at
    // INT_MAX. Text is read as its leading number: "123abc" gives 123 and "abc" gives 0. As a
    // boolean, text is true for a non-zero number or the word "true", although that word is still
    // 0 as a number.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(42), 42, 42.0, true, "42"},
        {Value(-7), -7, -7.0, true, "-7"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value(-2.75), -2, -2.75, true, "-2.75"},
        {Value(1e20), INT_MAX, 1e20, true, "1e+20"},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value("123abc"), 123, 123.0, true, "123abc"},
        {Value(" -15"), -15, -15.0, true, " -15"},
        {Value("abc"), 0, 0.0, false, "abc"},
        {Value(""), 0, 0.0, false, ""},
        {Value("true"), 0, 0.0, true, "true"},
        {Value("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
        {Value("3.5"), 3, 3.5, true, "3.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, ContainersAreHandlesOnlyOfTheirOwnKind)
{
    ValueMap inner{{"n", Value(1)}};
    Value map(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("a")})}});
    ASSERT_NE(map.asValueMapPtr(), nullptr);
    EXPECT_EQ(map.asValueVectorPtr(), nullptr);
    // Asking for the wrong kind gives null through the pointer form and an empty container through
    // the reference form.
    EXPECT_EQ(Value(5).asValueMapPtr(), nullptr);
    EXPECT_TRUE(Value("x").asValueMap().empty());

    // A handle changes the stored tree; a copy does not share it.
    Value copy = map;
    (*map.asValueMapPtr())["inner"].asValueMapPtr()->at("n") = 2;
    EXPECT_EQ(map.asValueMap().at("inner").asValueMap().at("n").asInt(), 2);
    EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);
    EXPECT_NE(copy, map);

    // Assigning a value that lives inside the target keeps it intact.
    Value tree = map;
    // The source is part of the tree being replaced, so it must be secured before the old content
    // is freed.
    tree = tree.asValueMap().at("inner");
    EXPECT_EQ(tree.asValueMap().at("n").asInt(), 2);
    Value moved(ValueVector{Value(ValueVector{Value(3)})});
    // The same holds for a move: [[3]] becomes [3], leaving one element that is the number 3.
    moved = std::move(moved.asValueVectorPtr()->at(0));
    ASSERT_EQ(moved.asValueVector().size(), 1u);
    EXPECT_EQ(moved.asValueVector()[0].asInt(), 3);
}

} // namespace
