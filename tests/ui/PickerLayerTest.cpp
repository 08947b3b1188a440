// The drum-roll picker touched as a person does: the selected row in the middle,
// a drag or a tap that brings another row there and its report, rebuilding one
// column in place, dimming, defaults, and the refusals that keep it in range.
#include "engine/base/Scene.h"
#include "engine/text/Label.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/PickerLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// Texts repeat after 24 rows, so a row is told apart by its index and not by its text: row 30 of a
// 60-row column reads "6", as row 6 does.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(std::to_string(i % 24));
    }
    return texts;
}

// A 450 × 270 picker at (95, 300): five rows of 54 show, the middle one centred at
// screen y 435.
class PickerTest : public ui_test::ScrollWorld {
protected:
    // Fills the column data of nothing yet: the picker is in the scene with its size and report
    // function, and the test still has to call setRow, setPickerContents and updatePicker, in that
    // order. The checks here are EXPECT because ASSERT can't be used in a function that returns a
    // value.
    PickerLayer* addPicker()
    {
        auto* picker = new PickerLayer();
        EXPECT_TRUE(picker->init());
        picker->autorelease();
        picker->setContentSize(Size(450, 270));
        picker->setPosition(95, 300);
        picker->onSelected = [this](PickerLayer*, int column, int row) { reports.emplace_back(column, row); };
        scene()->addChild(picker);
        return picker;
    }

    // Three columns: 120 texts at 72, 60 at 30, 10 at 0; widths 150 by default.
    PickerLayer* addThreeColumns()
    {
        // setRow takes the number of columns, not of rows. The columns are then filled from 0
        // upwards, because a column past the next free one is refused, and updatePicker(-1) builds
        // them all.
        PickerLayer* picker = addPicker();
        picker->setRow(3);
        EXPECT_TRUE(picker->setPickerContents(numbered(120), 0, 72, 0));
        EXPECT_TRUE(picker->setPickerContents(numbered(60), 1, 30, 0));
        EXPECT_TRUE(picker->setPickerContents(numbered(10), 2, 0, 0));
        EXPECT_TRUE(picker->updatePicker(-1));
        return picker;
    }

    // Finds a row by its tag, which is its index in the column. The column must be built already,
    // since its view is dereferenced; a tag with no label gives null.
    static engine::Label* label(PickerLayer* picker, int column, int row)
    {
        return dynamic_cast<engine::Label*>(picker->getColumnView(column)->getContainer()->getChildByTag(row));
    }

    // The (column, row) pairs in the order in which onSelected delivered them; an empty list means
    // that no selection was reported.
    std::vector<std::tuple<int, int>> reports;
};

TEST_F(PickerTest, TheSelectedRowStartsInTheMiddleAndAnotherBroughtThereIsReported)
{
    PickerLayer* picker = addThreeColumns();
    ScrollViewClone* hours = picker->getColumnView(0);
    ASSERT_NE(hours, nullptr);
    // With row r of n in the middle the offset is -(n - 1 - r) × 54, so the last row rests at 0.
    // Here that is -(120 - 1 - 72) × 54 = -47 × 54 = -2538.
    EXPECT_EQ(hours->getContentOffset(), Vec2(0, -2538));
    // Three columns share the width of 450, 150 for each, so their centres lie at 95 + 75 = 170,
    // then 320 and 470. The height is 300 + 270 / 2 = 435.
    EXPECT_EQ(harness().screenCentre(label(picker, 0, 72)), Vec2(170, 435));
    EXPECT_EQ(harness().screenCentre(label(picker, 1, 30)), Vec2(320, 435));
    EXPECT_EQ(harness().screenCentre(label(picker, 2, 0)), Vec2(470, 435));

    // A slow drag three rows up settles at −2376 with row 75 in the middle.
    harness().touchDown(Vec2(170, 340));
    harness().touchMove(Vec2(170, 350));
    for (float y = 370; y <= 510; y += 20) {
        harness().touchMove(Vec2(170, y));
    }
    // The last two moves are 1.5 and 0.5 points, so the finger is nearly still when it lifts and
    // the distance decides the row: 172 points are a little over three rows of 54, which brings 72
    // to 75.
    harness().touchMove(Vec2(170, 511.5f));
    harness().touchMove(Vec2(170, 512));
    harness().touchUp(Vec2(170, 512));
    harness().stepSeconds(0.5);
    EXPECT_EQ(hours->getContentOffset(), Vec2(0, -2376));
    EXPECT_EQ(reports, (std::vector<std::tuple<int, int>>{{0, 75}}));
    EXPECT_EQ(picker->getSelectedIndex(0), 75);

    // A tap on the row two below the middle brings it there.
    harness().tapNode(label(picker, 0, 77));
    harness().stepSeconds(0.5);
    EXPECT_EQ(hours->getContentOffset(), Vec2(0, -2268));
    EXPECT_EQ(reports.back(), std::make_tuple(0, 77));
    EXPECT_EQ(picker->getSelectedIndex(1), 30) << "the other columns keep theirs";
}

TEST_F(PickerTest, RebuildingOneColumnLeavesTheOthersAsTheyAre)
{
    PickerLayer* picker = addThreeColumns();
    engine::Label* keptHour = label(picker, 0, 72);
    engine::Label* keptSnooze = label(picker, 2, 3);
    // Moves the third column away from its selected row 0, whose offset would be -9 × 54 = -486. A
    // rebuild that touched this column would put it back there and fail the check below.
    picker->getColumnView(2)->setContentOffset(Vec2(0, -108));
    // New contents are only stored here; the nodes change when updatePicker is called with this
    // column's index.
    ASSERT_TRUE(picker->setPickerContents(numbered(12), 1, 5, 0));
    ASSERT_TRUE(picker->updatePicker(1));

    // Comparing the pointers shows that the label nodes themselves were kept, not replaced by
    // others with the same text.
    EXPECT_EQ(label(picker, 0, 72), keptHour);
    EXPECT_EQ(label(picker, 2, 3), keptSnooze);
    EXPECT_EQ(picker->getColumnView(2)->getContentOffset(), Vec2(0, -108));
    EXPECT_EQ(picker->getColumnView(1)->getContainer()->getChildrenCount(), 12u);
    // 12 rows with row 5 selected leave 12 - 1 - 5 = 6 rows below the middle one.
    EXPECT_EQ(picker->getColumnView(1)->getContentOffset(), Vec2(0, -54 * 6));
    EXPECT_EQ(harness().screenCentre(label(picker, 1, 5)), Vec2(320, 435));
}

TEST_F(PickerTest, DisablingDimsEveryRowAndStopsTouches)
{
    PickerLayer* picker = addThreeColumns();
    picker->setEnabled(false);
    for (int column = 0; column < 3; ++column) {
        EXPECT_FALSE(picker->getColumnView(column)->isTouchEnabled());
        for (engine::Node* row : picker->getColumnView(column)->getContainer()->getChildren()) {
            // ASSERT ends the test at the first wrong row, where EXPECT could print a failure for
            // each of the 190 rows.
            ASSERT_EQ(row->getOpacity(), 128);
        }
    }
    // Row 74 is two below the middle and so on screen; with touches on, this tap would select it
    // and add a report.
    harness().tapNode(label(picker, 0, 74));
    harness().stepSeconds(0.5);
    EXPECT_TRUE(reports.empty());

    picker->setEnabled(true);
    EXPECT_TRUE(picker->getColumnView(0)->isTouchEnabled());
    EXPECT_EQ(label(picker, 0, 74)->getOpacity(), 255);
    EXPECT_EQ(label(picker, 2, 9)->getOpacity(), 255);
}

TEST_F(PickerTest, RowsDefaultToTheColumnWidthFiftyFourHighInFortyPoints)
{
    PickerLayer* picker = addPicker();
    picker->setRow(2);
    // The last argument is the column's width, and 0 asks for the default. The getter gives back
    // the 0 as it was set, not the width that the view gets.
    ASSERT_TRUE(picker->setPickerContents(numbered(5), 0, 2, 300));
    ASSERT_TRUE(picker->setPickerContents(numbered(5), 1, 2, 0));
    ASSERT_TRUE(picker->updatePicker(-1));
    EXPECT_EQ(picker->getScrollWidth(0), 300);
    EXPECT_EQ(picker->getScrollWidth(1), 0);
    // The default width is the picker's width divided by the column count, 450 / 2 = 225, and not
    // the 150 that column 0 leaves over. The view starts where column 0 ends, at x 300.
    EXPECT_EQ(picker->getColumnView(1)->getViewSize(), Size(225, 270));
    EXPECT_EQ(picker->getColumnView(1)->getPositionX(), 300.0f);
    EXPECT_EQ(label(picker, 0, 0)->getContentSize(), Size(300, 54));
    EXPECT_EQ(label(picker, 1, 0)->getContentSize(), Size(225, 54));
    EXPECT_EQ(label(picker, 1, 0)->getFontSize(), 40.0f);
    EXPECT_EQ(label(picker, 1, 0)->getFontFile(), "TT_Greco-DB.ttf");

    // Set sizes win; a new column count builds new views.
    picker->resetData();
    picker->setRow(1);
    picker->setPickerFontSize(32);
    picker->setPickerContentSize(Size(100, 60));
    ASSERT_TRUE(picker->setPickerContents(numbered(5), 0, 4, 0));
    ASSERT_TRUE(picker->updatePicker(-1));
    // The two views of the first build are gone, and one view for the new single column stands in
    // their place.
    EXPECT_EQ(picker->getChildrenCount(), 1u);
    EXPECT_EQ(label(picker, 0, 0)->getContentSize(), Size(100, 60));
    EXPECT_EQ(label(picker, 0, 0)->getFontSize(), 32.0f);
    EXPECT_EQ(picker->getColumnView(0)->getContentOffset(), Vec2(0, 0));
}

// The cases run in order on one picker, so a result can depend on the ones before: column 1 is
// refused while column 0 is empty and accepted once it is filled.
TEST_F(PickerTest, ContentsOutsideTheColumnsOrTheirEntriesAreRefused)
{
    PickerLayer* picker = addPicker();
    picker->setRow(3);
    struct Case {
        const char* what;
        int column;
        int entries;
        int selected;
        bool accepted;
    };
    const Case cases[] = {
        {"a negative column", -1, 5, 0, false},
        {"past the next free column", 1, 5, 0, false},
        {"column 0", 0, 5, 3, true},
        {"a selection equal to the entries", 0, 5, 5, false},
        {"a negative selection", 0, 5, -1, false},
        {"column 1", 1, 5, 0, true},
        {"column 2", 2, 5, 0, true},
        {"past the count", 3, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picker->setPickerContents(numbered(c.entries), c.column, c.selected, 0), c.accepted);
    }
    EXPECT_EQ(picker->getSelectedIndex(0), 3) << "refused selections keep the previous one";
    // Questions about a column out of range are answered with -1 for the selection and 0 for the
    // width.
    EXPECT_EQ(picker->getSelectedIndex(3), -1);
    EXPECT_EQ(picker->getScrollWidth(-1), 0);
}

TEST_F(PickerTest, AStaleSelectionIsBroughtInsideFewerEntries)
{
    PickerLayer* picker = addPicker();
    picker->setRow(1);
    ASSERT_TRUE(picker->setPickerContents(numbered(10), 0, 8, 0));
    // The call is refused because 7 lies outside 0 to 4, yet the five new entries replace the ten.
    // The earlier selection, 8, would then point past the end and is brought down to the last row,
    // 4.
    EXPECT_FALSE(picker->setPickerContents(numbered(5), 0, 7, 0));
    EXPECT_EQ(picker->getSelectedIndex(0), 4);
    ASSERT_TRUE(picker->updatePicker(-1));
    EXPECT_EQ(picker->getColumnView(0)->getContentOffset(), Vec2(0, 0));
    // A single column takes the whole width, so its centre is at 95 + 450 / 2 = 320.
    EXPECT_EQ(harness().screenCentre(label(picker, 0, 4)), Vec2(320, 435));
}

TEST_F(PickerTest, BuildingWithFewerFilledColumnsThanSetBuildsNothing)
{
    PickerLayer* picker = addPicker();
    picker->setRow(3);
    ASSERT_TRUE(picker->setPickerContents(numbered(5), 0, 0, 0));
    ASSERT_TRUE(picker->setPickerContents(numbered(5), 1, 0, 0));
    // Building needs as many filled columns as setRow announced. With two of three it returns
    // false before any view is added, so no half-built picker is shown.
    EXPECT_FALSE(picker->updatePicker(-1));
    EXPECT_EQ(picker->getChildrenCount(), 0u);
    EXPECT_EQ(picker->getBuiltCount(), 0);
    EXPECT_TRUE(harness().log().contains("2 columns filled of 3"));
}

TEST_F(PickerTest, AHiddenPickerIgnoresAColumnComingToRest)
{
    PickerLayer* picker = addThreeColumns();
    picker->setVisible(false);
    // Scrolls with animation to row 75, (120 - 1 - 75) × 54 = 2376. The column does come to rest
    // within the half second, but while the picker is hidden this neither reports nor changes the
    // selection.
    picker->getColumnView(0)->setContentOffset(Vec2(0, -2376), true);
    harness().stepSeconds(0.5);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(picker->getSelectedIndex(0), 72);
}

} // namespace
