/*
 * Checks how position and size corrections are read from a layout element for the current screen
 * variant. The variant is the static _displayMode, and each value from 0 to 4 selects one
 * sub-object by its resolution key. It has to be set before the call, which fix does for most
 * tests. Neither master data nor save data is needed.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

namespace {

picojson::object parse(const std::string& text)
{
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    EXPECT_TRUE(error.empty()) << error;
    return value.get<picojson::object>();
}

class DisplayFixTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The mode is static and outlives the instance, so releasing the instance alone would pass
        // it on to the next test.
        DataManager::_displayMode = -1;
        DataManager::releaseInstance();
    }
    engine::Rect fix(const std::string& element, int variant)
    {
        DataManager::_displayMode = variant;
        picojson::object object = parse(element);
        return DataManager::getInstance()->getDisplayFixParam(object);
    }
};

TEST_F(DisplayFixTest, OnlyTheCurrentVariantCounts)
{
    // disp_x is outside the variant's object and must not reach the result.
    const std::string element = R"({"disp_x": 10, "640x1136": {"rev_y": 44}})";
    EXPECT_EQ(fix(element, 0), engine::Rect(0, 44, 0, 0));
    // Variants 1 to 4 have keys of their own that are absent here; the others match no key. Both
    // kinds give zero.
    for (int variant : {-1, 1, 2, 3, 4, 5, 100, -7}) {
        EXPECT_EQ(fix(element, variant), engine::Rect(0, 0, 0, 0)) << variant;
    }
}

TEST_F(DisplayFixTest, EachVariantReadsItsOwnKeyAndAbsentFieldsAreZero)
{
    const std::string element = R"({
        "640x1136": {"rev_x": 1, "rev_y": 2, "rev_w": 3, "rev_h": 4},
        "640x1024": {"rev_h": -10},
        "640x960": {"rev_x": 0.5},
        "640x853": {},
        "640x1386": {"rev_w": 7.25, "other": "ignored"}
    })";
    EXPECT_EQ(fix(element, 0), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(fix(element, 1), engine::Rect(0, 0, 0, -10));
    // Fractions are kept, not rounded.
    EXPECT_EQ(fix(element, 2), engine::Rect(0.5f, 0, 0, 0));
    EXPECT_EQ(fix(element, 3), engine::Rect(0, 0, 0, 0));
    EXPECT_EQ(fix(element, 4), engine::Rect(0, 0, 7.25f, 0));
    EXPECT_EQ(fix("{}", 0), engine::Rect(0, 0, 0, 0));
}

TEST_F(DisplayFixTest, TheSubObjectIsHandedOutWithoutCopy)
{
    DataManager::_displayMode = 2;
    picojson::object element = parse(R"({"640x960": {"rev_x": 3}})");
    picojson::object* sub = nullptr;
    ASSERT_TRUE(DataManager::getInstance()->getMultResolutionToPicojson(element, &sub));
    // Comparing addresses shows that a change made through sub would reach the element itself.
    EXPECT_EQ(sub, &element["640x960"].get<picojson::object>());

    // A marker that is never dereferenced. A null start value could not tell "left alone" from
    // "set to null".
    picojson::object* untouched = reinterpret_cast<picojson::object*>(0x1);
    DataManager::_displayMode = 0;
    EXPECT_FALSE(DataManager::getInstance()->getMultResolutionToPicojson(element, &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<picojson::object*>(0x1));
}

TEST_F(DisplayFixTest, TextureAndAnimatedPartCorrectionsAreZero)
{
    // The variant and its values are both present, so the zeros do not come from missing data.
    DataManager::_displayMode = 0;
    picojson::object element = parse(R"({"640x1136": {"rev_x": 5, "rev_w": 6}})");
    EXPECT_EQ(DataManager::getInstance()->getDisplayFixTexParam(element), engine::Size(0, 0));
    EXPECT_EQ(DataManager::getInstance()->getCharaDisplayFixParam(element), engine::Rect(0, 0, 0, 0));
}

} // namespace
