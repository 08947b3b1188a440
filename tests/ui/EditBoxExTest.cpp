/*
 * Checks how a text field is built from a JSON element and how its keyboard is driven from code.
 * The fixture adds a field picture to the nine-slice world; each test then parses an element,
 * passes it to one of the two factories and compares size and position with worked values.
 * Positions are centres on the 960-high screen, with y turned to grow upwards.
 */
#include "ui/EditBoxEx.h"

#include "ui/Scale9SpriteEx.h"
#include "tests/ui/NineSliceWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Size;
using engine::Vec2;

class EditBoxExTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        putPicture("field.png", 20, 20, engine::Color4B(255, 255, 255, 255));
    }
};

TEST_F(EditBoxExTest, PlacedFieldIsSizedAndCentredWithIntegerHalves)
{
    picojson::object element = ui_test::element(
        R"({"image": "field.png", "disp_x": 100, "disp_y": 200, "disp_w": 300, "disp_h": 51, "inside_x": 5, "inside_y": 5, "inside_w": 10, "inside_h": 10})");
    EditBoxEx* field = EditBoxEx::createFromSettingJsonKey(element);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getContentSize(), Size(300, 51));
    // x is 100 + 300 / 2 = 250 and y is 960 - (200 + 25) = 735. Half of 51 is cut to 25; with 25.5
    // the y would be 734.5.
    EXPECT_EQ(field->getPosition(), Vec2(250, 735));
    // The background is the element's frame, stretched to the field and not placed itself.
    auto* background = dynamic_cast<Scale9SpriteEx*>(field->getBackground());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(300, 51));
    // The field alone carries the placement; a background placed as well would be shifted twice.
    EXPECT_EQ(background->getPosition(), Vec2(0, 0));
    EXPECT_EQ(background->getCapInsets(), engine::Rect(5, 5, 10, 10));
}

TEST_F(EditBoxExTest, SizedOnlyAndPartialPlacementLeaveTheOtherCoordinates)
{
    picojson::object element = ui_test::element(R"({"image": "field.png", "disp_x": 100, "disp_y": 200, "disp_w": 300, "disp_h": 51})");
    EditBoxEx* sized = EditBoxEx::createFromSettingJsonKeyScale(element);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), Size(300, 51));
    // This factory takes the size from the element and leaves the position alone, although disp_x
    // and disp_y are given.
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0));

    picojson::object noY = ui_test::element(R"({"image": "field.png", "disp_x": 100, "disp_w": 300, "disp_h": 51})");
    EditBoxEx* field = EditBoxEx::createFromSettingJsonKey(noY, false);
    ASSERT_NE(field, nullptr);
    // Each coordinate is handled by itself: without disp_y the y stays 0, while x is still
    // centred.
    EXPECT_EQ(field->getPosition(), Vec2(250, 0));
}

TEST_F(EditBoxExTest, TheCorrectionIsAddedToAllFourValues)
{
    // Selects the variant whose corrections are read from "640x1386"; it has to be set before the
    // field is created.
    setVariant(4);
    picojson::object element = ui_test::element(R"({"image": "field.png", "disp_x": 100, "disp_y": 200, "disp_w": 300, "disp_h": 51,
        "640x1386": {"rev_x": 10.5, "rev_y": -20, "rev_w": 1, "rev_h": 0.9}})");
    EditBoxEx* field = EditBoxEx::createFromSettingJsonKey(element);
    ASSERT_NE(field, nullptr);
    // 300 + 1 is 301, and 51 + 0.9 = 51.9 is cut to 51, not rounded up.
    EXPECT_EQ(field->getContentSize(), Size(301, 51));
    // x = int(110.5) + 301 / 2, y = 960 - (180 + 51 / 2).
    EXPECT_EQ(field->getPosition(), Vec2(260, 755));
}

TEST_F(EditBoxExTest, WithoutImageNoFieldAndWithoutASizeTheJsonError)
{
    picojson::object noImage = ui_test::element(R"({"disp_w": 300, "disp_h": 51})");
    EXPECT_EQ(EditBoxEx::createFromSettingJsonKey(noImage), nullptr);

    picojson::object noHeight = ui_test::element(R"({"image": "field.png", "disp_w": 300})");
    // A missing image gives null, but a missing size throws, so callers have two kinds of failure
    // to handle.
    EXPECT_THROW(EditBoxEx::createFromSettingJsonKey(noHeight), std::runtime_error);
    // The failed lookup must not add an empty "disp_h" to the caller's element, as operator[] on a
    // map would.
    EXPECT_EQ(noHeight.count("disp_h"), 0u);
}

TEST_F(EditBoxExTest, KeyboardOpensAndClosesFromCode)
{
    picojson::object element = ui_test::element(R"({"image": "field.png", "disp_w": 300, "disp_h": 51})");
    EditBoxEx* field = EditBoxEx::createFromSettingJsonKeyScale(element);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->getImpl()->isKeyboardOpen());
    field->openKeyboard();
    EXPECT_TRUE(field->getImpl()->isKeyboardOpen());
    // One call to openKeyboard() counts as exactly one opening.
    EXPECT_EQ(field->getImpl()->getOpenCount(), 1);
    field->closeKeyboard();
    EXPECT_FALSE(field->getImpl()->isKeyboardOpen());
}

} // namespace
