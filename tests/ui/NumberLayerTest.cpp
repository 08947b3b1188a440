/*
 * Builds number layers over a small generated digit sheet and checks which cell each place shows,
 * where it stands and whether it is visible. SetUp adds the pictures and parses the sheet element,
 * make() turns that element into a layer in the running scene, and place() and cell() read the
 * result back from the digit sprites. Place 0 is the units digit, so place numbers run against the
 * reading order. The tests compare texture rectangles, positions and flags, not rendered pixels.
 */
#include "ui/NumberLayer.h"

#include "engine/actions/ActionColor.h"
#include "engine/base/Scene.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Rect;
using engine::Size;
using ui_test::element;

// "digits.png" is a sheet of 5 × 2 cells of 10 × 10 texels, laid out at 100 × 40,
// so one digit shows 20 × 20.
class NumberLayerTest : public ui_test::UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        putPicture("digits.png", 50, 20);
        putPicture("digits_big.png", 100, 20);
        sheet = element(R"({"image":"digits.png","disp_x":0,"disp_y":0,"disp_w":100,"disp_h":40})");
    }

    // The division is columns by rows, 5 × 2 for digits.png. Layers stay in the scene until the
    // test ends, so one test can hold several side by side.
    NumberLayer* make(int places, NumberLayer::Align align, bool leadingZeros, Size division = Size(5, 2))
    {
        NumberLayer* layer = NumberLayer::create(places, division, sheet, align, leadingZeros);
        EXPECT_NE(layer, nullptr);
        scene()->addChild(layer);
        return layer;
    }

    static SpriteEx* place(NumberLayer* layer, int i) { return layer->getDigitSprites().at(static_cast<size_t>(i)); }

    // The cell a place shows, as (column, row) of 10-texel cells.
    static std::pair<int, int> cell(NumberLayer* layer, int i)
    {
        // A rectangle starting at (20, 10) gives (2, 1), the cell of digit 7.
        const Rect& rect = place(layer, i)->getTextureRect();
        return {static_cast<int>(rect.origin.x / 10.0f), static_cast<int>(rect.origin.y / 10.0f)};
    }

    picojson::object sheet;
};

// With five columns the column is the digit modulo 5 and the row the digit divided by 5: 7 gives
// column 2, row 1.
TEST_F(NumberLayerTest, EachDigitShowsItsCellCountedRowByRow)
{
    NumberLayer* layer = make(1, NumberLayer::ALIGN_LEFT, false);
    EXPECT_EQ(layer->getDigitSize(), Size(20, 20));
    EXPECT_EQ(layer->getCellSize(), Size(10, 10));
    EXPECT_EQ(layer->getContentSize(), Size(20, 20));
    const struct {
        int digit;
        std::pair<int, int> cell;
    } cases[] = {{0, {0, 0}}, {4, {4, 0}}, {5, {0, 1}}, {7, {2, 1}}, {9, {4, 1}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(layer->updateNumber(c.digit));
        EXPECT_EQ(cell(layer, 0), c.cell) << c.digit;
        EXPECT_EQ(place(layer, 0)->getTextureRect().size, Size(10, 10));
        // The cell shows at the digit size.
        EXPECT_FLOAT_EQ(place(layer, 0)->getScaleX() * 10.0f, 20.0f);
    }
}

// The value 7 needs one of the two places. The spare place 1 shows the zero cell (0, 0) with
// leading zeros and is hidden without them.
TEST_F(NumberLayerTest, LeadingZerosFillEveryPlaceOtherwiseUnusedPlacesHide)
{
    NumberLayer* zeros = make(2, NumberLayer::ALIGN_LEFT, true);
    ASSERT_TRUE(zeros->updateNumber(7));
    EXPECT_TRUE(place(zeros, 0)->isVisible());
    EXPECT_TRUE(place(zeros, 1)->isVisible());
    EXPECT_EQ(cell(zeros, 0), std::make_pair(2, 1));
    EXPECT_EQ(cell(zeros, 1), std::make_pair(0, 0));

    NumberLayer* plain = make(2, NumberLayer::ALIGN_LEFT, false);
    ASSERT_TRUE(plain->updateNumber(7));
    EXPECT_TRUE(place(plain, 0)->isVisible());
    EXPECT_FALSE(place(plain, 1)->isVisible());
    EXPECT_EQ(cell(plain, 0), std::make_pair(2, 1));
}

// 123 needs three places, so the update returns false. The number itself is still stored, while
// the sprites go on showing 45: the 5 in place 0 and the 4 in place 1.
TEST_F(NumberLayerTest, AValueWiderThanThePlacesKeepsTheOldDigits)
{
    NumberLayer* layer = make(2, NumberLayer::ALIGN_LEFT, false);
    ASSERT_TRUE(layer->updateNumber(45));
    EXPECT_FALSE(layer->updateNumber(123));
    EXPECT_EQ(layer->getNumber(), 123);
    EXPECT_EQ(cell(layer, 0), std::make_pair(0, 1));
    EXPECT_EQ(cell(layer, 1), std::make_pair(4, 0));
    EXPECT_TRUE(place(layer, 1)->isVisible());
}

// Three digits 20 wide make a row of 60. Centred it runs from -30 to 30, left-aligned from 0 to 60
// and right-aligned from -60 to 0; the expected values are the digit centres, 10 in from each
// digit's edge.
TEST_F(NumberLayerTest, AlignmentPlacesTheDigitsAroundTheOrigin)
{
    const struct {
        NumberLayer::Align align;
        float centres[3]; // places 2, 1, 0: reading order
    } cases[] = {
        {NumberLayer::ALIGN_CENTER, {-20, 0, 20}},
        {NumberLayer::ALIGN_LEFT, {10, 30, 50}},
        {NumberLayer::ALIGN_RIGHT, {-50, -30, -10}},
    };
    for (const auto& c : cases) {
        NumberLayer* layer = make(3, c.align, false);
        ASSERT_TRUE(layer->updateNumber(123));
        for (int i = 0; i < 3; ++i) {
            // Place 2 - i turns reading order into place order: i = 0 is the hundreds digit in
            // place 2.
            EXPECT_FLOAT_EQ(place(layer, 2 - i)->getPosition().x, c.centres[i]) << c.align << " digit " << i;
            EXPECT_FLOAT_EQ(place(layer, 2 - i)->getPosition().y, 0.0f);
        }
    }
}

TEST_F(NumberLayerTest, ASheetOfNoWholeColumnUsesTheFirstRow)
{
    // 0.5 columns cut to none: the column would be a modulo by zero.
    NumberLayer* half = make(1, NumberLayer::ALIGN_LEFT, false, Size(0.5f, 2));
    ASSERT_TRUE(half->updateNumber(3));
    // The column is not wrapped here, so digit 3 starts three cell widths along the first row.
    EXPECT_FLOAT_EQ(place(half, 0)->getTextureRect().origin.x, 3 * half->getCellSize().width);
    EXPECT_FLOAT_EQ(place(half, 0)->getTextureRect().origin.y, 0.0f);

    NumberLayer* none = make(1, NumberLayer::ALIGN_LEFT, false, Size(0, 2));
    EXPECT_TRUE(none->updateNumber(3));
    EXPECT_FLOAT_EQ(place(none, 0)->getTextureRect().origin.y, 0.0f);
}

// The minus sign takes up a place but has no cell. In three places -5 shows only its 5, or 05 with
// leading zeros and the top place hidden; in a single place it does not fit and is refused.
TEST_F(NumberLayerTest, ANegativeValueDrawsItsDigitsWithoutASignCell)
{
    NumberLayer* plain = make(3, NumberLayer::ALIGN_LEFT, false);
    ASSERT_TRUE(plain->updateNumber(-5));
    EXPECT_TRUE(place(plain, 0)->isVisible());
    EXPECT_EQ(cell(plain, 0), std::make_pair(0, 1));
    EXPECT_FALSE(place(plain, 1)->isVisible());
    EXPECT_FALSE(place(plain, 2)->isVisible());

    NumberLayer* zeros = make(3, NumberLayer::ALIGN_LEFT, true);
    ASSERT_TRUE(zeros->updateNumber(-5));
    EXPECT_FALSE(place(zeros, 2)->isVisible());
    EXPECT_EQ(cell(zeros, 1), std::make_pair(0, 0));
    EXPECT_EQ(cell(zeros, 0), std::make_pair(0, 1));
    EXPECT_FALSE(make(1, NumberLayer::ALIGN_LEFT, false)->updateNumber(-5));
}

TEST_F(NumberLayerTest, ASwappedSheetRedrawsTheStoredNumber)
{
    NumberLayer* layer = make(2, NumberLayer::ALIGN_LEFT, false);
    ASSERT_TRUE(layer->updateNumber(17));
    // 10 × 2 cells of 10 × 10 texels at 200 × 40: digits stay 20 × 20.
    picojson::object big = element(R"({"image":"digits_big.png","disp_x":0,"disp_y":0,"disp_w":200,"disp_h":40})");
    // No updateNumber follows, so the swap itself must redraw 17. The expected sizes show that a
    // row count of 0 keeps the earlier two rows: 20 / 2 gives cells 10 high and 40 / 2 digits 20
    // high.
    EXPECT_TRUE(layer->changeTextureFromSettingJsonKey(big, Size(10, 0)));
    EXPECT_EQ(layer->getCellSize(), Size(10, 10));
    EXPECT_EQ(layer->getDigitSize(), Size(20, 20));
    EXPECT_EQ(layer->getOriginSpriteSize(), Size(200, 40));
    EXPECT_EQ(cell(layer, 0), std::make_pair(7, 0));
    EXPECT_EQ(cell(layer, 1), std::make_pair(1, 0));
    EXPECT_FLOAT_EQ(place(layer, 1)->getPosition().x, 10.0f);
}

TEST_F(NumberLayerTest, AnActionOnTheLayerReachesEveryDigit)
{
    NumberLayer* layer = make(2, NumberLayer::ALIGN_LEFT, true);
    // The fade targets the layer alone, so the digits reach 0 only if the layer passes its opacity
    // on. Stepping 0.25 s goes past the 0.2 s fade, so final values are compared.
    layer->runAction(engine::FadeTo::create(0.2f, 0));
    harness().stepSeconds(0.25);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(place(layer, 0)->getOpacity(), 0);
    EXPECT_EQ(place(layer, 1)->getOpacity(), 0);
}

} // namespace
