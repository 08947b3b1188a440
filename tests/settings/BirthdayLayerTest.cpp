// The birthday window as a person uses it: the wheels open on the stored date, a
// stop on another row moves the date, the set button asks before it reports, the
// cancel button reports nothing chosen.
#include "settings/BirthdayLayer.h"

#include "engine/base/Ref.h"
#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/PickerLayer.h"
#include "ui/ScrollViewClone.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Owner : public BirthdayLayer::Callback {
public:
    // Keeps every report in order, so a test can tell a missing or repeated call from a wrong
    // date. A cancelled window reports 0, 0.
    void onBirthdaySelected(int month, int day) override { reports.emplace_back(month, day); }
    std::vector<std::pair<int, int>> reports;
};

// The window on a 640 × 960 screen of the sample set.
class BirthdayLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        // The window is shown on the running scene through a static_cast, so that scene has to be
        // a BaseScene.
        runScreen("options");
    }

    BirthdayLayer* open(int month, int day, bool cancellable = true)
    {
        BirthdayLayer* window = BirthdayLayer::create(month, day, &owner, 70, cancellable);
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            EXPECT_TRUE(window->show(static_cast<BaseScene*>(scene())));
            harness().stepSeconds(0.12);
        }
        return window;
    }

    static engine::Label* row(BirthdayLayer* window, int column, int index)
    {
        // Each row's label carries its index as its tag. The result is null when the column or the
        // row does not exist.
        ScrollViewClone* view = window->getPicker()->getColumnView(column);
        return view == nullptr ? nullptr : dynamic_cast<engine::Label*>(view->getContainer()->getChildByTag(index));
    }
    static size_t rows(BirthdayLayer* window, int column)
    {
        return window->getPicker()->getColumnView(column)->getContainer()->getChildrenCount();
    }
    // The texts on the selected rows of both wheels.
    static std::string shown(BirthdayLayer* window)
    {
        PickerLayer* picker = window->getPicker();
        engine::Label* month = row(window, 0, picker->getSelectedIndex(0));
        engine::Label* day = row(window, 1, picker->getSelectedIndex(1));
        // A missing row turns into \"?\", so the comparison fails with readable text instead of a
        // null access.
        return (month == nullptr ? "?" : month->getString()) + (day == nullptr ? "?" : day->getString());
    }
    // Taps the row of a wheel and lets it come to rest in the middle.
    void stopAt(BirthdayLayer* window, int column, int index)
    {
        engine::Label* label = row(window, column, index);
        // This assertion leaves only the helper, and the calling test goes on to its own checks.
        ASSERT_NE(label, nullptr);
        harness().tapNode(label);
        // The window takes over the new date once the wheel has stopped, so the wait is needed
        // before reading the result.
        harness().stepSeconds(0.6);
    }

    Owner owner;
};

TEST_F(BirthdayLayerTest, OpensOnTheStoredDateOrTheNearestValidOne)
{
    struct Case {
        int month;
        int day;
        const char* shown;
    };
    // Month and day are limited separately: the month to 1 to 12, then the day to 1 up to that
    // month's last. So 13/40 becomes 12/31, and -4/12 keeps its 12. February accepts 29, as no
    // year is known.
    const Case cases[] = {
        {0, 0, "1月1日"},   {2, 29, "2月29日"}, {3, 3, "3月3日"},     {-4, 12, "1月12日"},
        {13, 40, "12月31日"}, {2, 31, "2月29日"}, {4, 31, "4月30日"}, {6, -1, "6月1日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        BirthdayLayer* window = open(c.month, c.day);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shown(window), c.shown);
        window->removeFromParent();
    }

    BirthdayLayer* window = open(2, 29);
    ASSERT_NE(window, nullptr);
    // The month wheel holds the twelve months five times over. Row 0 shows the current month and
    // the selection sits at 36 = 3 * 12, the same month three rounds on. Row 59 is eleven months
    // after February, hence January.
    EXPECT_EQ(rows(window, 0), 60u);
    EXPECT_EQ(window->getPicker()->getSelectedIndex(0), 36);
    // The day wheel holds the month's days three times, here 3 * 29. It also starts at the current
    // day, so the 29th is in rows 0 and 58 = 2 * 29, and row 86, 28 steps after row 58, is the
    // 28th.
    EXPECT_EQ(rows(window, 1), 87u);
    EXPECT_EQ(window->getPicker()->getSelectedIndex(1), 58);
    EXPECT_EQ(row(window, 0, 0)->getString(), "2月") << "the wheel starts at the current month";
    EXPECT_EQ(row(window, 0, 59)->getString(), "1月");
    EXPECT_EQ(row(window, 1, 86)->getString(), "28日");
}

TEST_F(BirthdayLayerTest, StoppingAWheelMovesTheDateAndKeepsItEndless)
{
    BirthdayLayer* window = open(12, 31);
    ASSERT_NE(window, nullptr);
    // December has 93 day rows with the 31st selected at 62. Moving past it wraps to the 1st of
    // the same month and leaves the month alone.
    stopAt(window, 1, 63); // one row below the 31st
    EXPECT_EQ(shown(window), "12月1日");
    EXPECT_EQ(window->getPicker()->getSelectedIndex(1), 62) << "rebuilt around the new day";
    // The wheel was rebuilt with the 1st at row 62, so row 61 is the 31st again.
    stopAt(window, 1, 61);
    EXPECT_EQ(shown(window), "12月31日");

    stopAt(window, 0, 37);
    EXPECT_EQ(shown(window), "1月31日");
    // After each stop the wheel is rebuilt with the new month back at 36. That is why row 37 means
    // the next month every time, and why the wheel never runs out of rows.
    EXPECT_EQ(window->getPicker()->getSelectedIndex(0), 36);
    EXPECT_EQ(rows(window, 1), 93u);

    stopAt(window, 0, 37);
    EXPECT_EQ(shown(window), "2月29日") << "the 31st does not fit February";
    EXPECT_EQ(rows(window, 1), 87u);
    EXPECT_EQ(window->getPicker()->getSelectedIndex(1), 58);

    // Going back to January keeps the 29th, because the day cut for February is not remembered.
    // The 29th is then at row 62, which puts the 31st at 64.
    stopAt(window, 0, 35);
    stopAt(window, 1, 64); // the 31st of January
    // Three rows past January is April, where the 31st is cut to the 30th and the day wheel
    // shrinks to 3 * 30 rows.
    stopAt(window, 0, 39);
    EXPECT_EQ(shown(window), "4月30日");
    EXPECT_EQ(rows(window, 1), 90u);
    // Both indices count from zero, so April is 3 and the 30th is 29.
    EXPECT_EQ(window->getMonthIndex(), 3);
    EXPECT_EQ(window->getDayIndex(), 29);
}

TEST_F(BirthdayLayerTest, TheSetButtonAsksBeforeItReports)
{
    BirthdayLayer* window = open(3, 3);
    ASSERT_NE(window, nullptr);
    // The window removes itself from the screen once confirmed, and this reference keeps it alive
    // for the getParent check at the end.
    const engine::RefPtr<BirthdayLayer> keep(window);
    harness().tapNode(window->getSetButton());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_01@70"});
    harness().stepSeconds(0.3);
    EXPECT_NE(harness().findLabel("誕生日に設定しますか？\n\n3月3日\n"), nullptr);

    // Refusing closes only the question. The window keeps its date and the set button must work a
    // second time.
    tapLabel("いいえ");
    harness().stepSeconds(0.5);
    EXPECT_EQ(harness().findLabel("誕生日に設定しますか？\n\n3月3日\n"), nullptr);
    EXPECT_NE(window->getParent(), nullptr) << "the window stays open";
    EXPECT_TRUE(owner.reports.empty());
    EXPECT_EQ(shown(window), "3月3日");

    harness().tapNode(window->getSetButton());
    harness().stepSeconds(0.3);
    tapLabel("はい");
    harness().stepSeconds(0.5);
    // Comparing the whole list also shows that the date was reported exactly once.
    EXPECT_EQ(owner.reports, (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(BirthdayLayerTest, CancelReportsNothingChosen)
{
    BirthdayLayer* window = open(5, 20);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getCancelButton(), nullptr);
    harness().tapNode(window->getCancelButton());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@70"});
    // Read directly after the tap, while the window is still closing. The report arrives only when
    // the closing is over, which the 0.2 s below allows for.
    EXPECT_TRUE(owner.reports.empty()) << "not before the closing has ended";
    harness().stepSeconds(0.2);
    EXPECT_EQ(owner.reports, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(BirthdayLayerTest, ButtonsShareTheRowUnderTheFrameWithEqualGaps)
{
    BirthdayLayer* window = open(3, 3);
    ASSERT_NE(window, nullptr);
    const engine::Rect frame = harness().screenBox(window->getFrame());
    EXPECT_EQ(frame, engine::Rect(53, 300, 534, 360));
    const engine::Rect cancel = harness().screenBox(window->getCancelButton());
    const engine::Rect set = harness().screenBox(window->getSetButton());
    // The frame is 534 wide and the two buttons take 400 of it together. The remaining 134 is
    // shared by three gaps, about 44.67 each: left, between and right.
    const float gap = 134.0f / 3.0f;
    EXPECT_NEAR(cancel.getMinX() - frame.getMinX(), gap, 0.01);
    EXPECT_NEAR(set.getMinX() - cancel.getMaxX(), gap, 0.01);
    EXPECT_NEAR(frame.getMaxX() - set.getMaxX(), gap, 0.01);
    EXPECT_EQ(cancel.getMidY(), 200.0f);
    // Comes to 200, measured down from the frame's lower edge at 300, so both buttons share one
    // centre line.
    EXPECT_EQ(harness().screenCentre(window->getSetButton()).y, 300.0f - 60.0f - 40.0f);
    window->removeFromParent();

    BirthdayLayer* titleWindow = open(0, 0, false);
    ASSERT_NE(titleWindow, nullptr);
    EXPECT_EQ(titleWindow->getCancelButton(), nullptr);
    EXPECT_EQ(harness().findAll<MenuEx>(titleWindow).size(), 1u);
    // With no cancel button the set button moves to the middle of the 640-wide screen and stays on
    // the same line.
    EXPECT_EQ(harness().screenCentre(titleWindow->getSetButton()), engine::Vec2(320, 200));
}

TEST_F(BirthdayLayerTest, SnapshotOpenOnTheThirdOfMarch)
{
    BirthdayLayer* window = open(3, 3, false);
    ASSERT_NE(window, nullptr);
    const engine::Image shot = shoot("birthday_picker_3_3");
    // The selected rows sit on the frame's band.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, 80, 470), engine::Color4B(252, 214, 226, 255)));
    // The two probes lie near opposite sides of the frame, one above and one below the screen's
    // middle row 480, where the selection rests.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, 560, 490), engine::Color4B(252, 214, 226, 255)));
    // For 3 March the selected rows are 36 = 3 * 12 and 62 = 2 * 31, since March has 31 days.
    EXPECT_TRUE(hasInk(shot, row(window, 0, 36)));
    EXPECT_TRUE(hasInk(shot, row(window, 1, 62)));
    EXPECT_NE(harness().findLabel("誕生日を設定してください"), nullptr);
    EXPECT_NE(harness().findLabel("月"), nullptr);
    EXPECT_NE(harness().findLabel("日"), nullptr);
}

} // namespace
