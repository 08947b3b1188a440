/*
 * Exercises two text controls, the PlusMinusButton stepper and the CheckButton, by tapping their
 * labels. A tap changes the control's state and then calls its function object, which reads the
 * new state from the sender and records it; the setters change state silently. The stepper walks
 * either a numeric range or a list of values, and both wrap at their ends. Labels are found by
 * their text, so the texts have to match what the controls build. The last test looks at rendered
 * pixels instead of state.
 */
#include "ui/CheckButton.h"
#include "ui/PlusMinusButton.h"

#include "engine/base/Scene.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These have to match the stepper's labels character for character: the minus is the katakana long
// vowel mark and the plus is the full-width form, so ASCII signs would find nothing.
constexpr const char* kMinus = "[ー]";
constexpr const char* kPlus = "[＋]";

class TextButtonsTest : public ui_test::UiWorld {
protected:
    // Records "<what> <value>" or "<what> <index>:<value>" for every report.
    PlusMinusButton::Changed stepperRecorder()
    {
        // A range stepper has index -1 and records just the value, as "10"; a list stepper records
        // both, as "2:15".
        return [this](engine::Ref* sender) {
            auto* stepper = dynamic_cast<PlusMinusButton*>(sender);
            ASSERT_NE(stepper, nullptr) << "the sender is the stepper";
            const int index = stepper->getPMValuesIndex();
            calls().record((index >= 0 ? std::to_string(index) + ":" : "") + std::to_string(stepper->getPMValue()));
        };
    }
    PlusMinusButton* addStepper()
    {
        PlusMinusButton* stepper = PlusMinusButton::create();
        scene()->addChild(stepper);
        stepper->setPosition(100.0f, 400.0f);
        return stepper;
    }
    std::string reports() { return calls().joined(", "); }
    // White pixels of the snapshot inside the node's screen box: the text's ink.
    int inkIn(const engine::Image& shot, const engine::Node* node)
    {
        // White sums to 765 and the dark ground to 150, so a threshold of 600 counts pixels near
        // full white and leaves out the ground and the fainter edges of the glyphs.
        return test_support::countPixels(shot, harness().screenBox(node), harness().visibleSize().height,
                                         [](const engine::Color4B& c) { return c.r + c.g + c.b > 600; });
    }
};

// Passing an end jumps to the opposite end and drops the remainder. With a range of 0 to 10 and a
// step of 3, 9 goes to 12, which is past 10 and becomes 0; minus then gives -3, which becomes 10,
// and the next minus gives 7. Landing exactly on an end does not wrap. With a minimum of 5, 5 - 10
// goes to the maximum 20 and not to 0.
TEST_F(TextButtonsTest, RangeStepperWrapsPastEitherEnd)
{
    struct Case {
        const char* name;
        int value, minimum, maximum, step;
        std::vector<const char*> taps;
        const char* reports;
    };
    const Case cases[] = {
        {"plus past the maximum, minus past the minimum", 9, 0, 10, 3, {kPlus, kMinus, kMinus}, "0, 10, 7"},
        {"landing on the maximum stays", 7, 0, 10, 3, {kPlus, kPlus}, "10, 0"},
        {"landing on the minimum stays", 3, 0, 10, 3, {kMinus, kMinus}, "0, 10"},
        {"own minimum", 5, 5, 20, 10, {kMinus, kMinus, kPlus}, "20, 10, 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        PlusMinusButton* stepper = addStepper();
        ASSERT_TRUE(stepper->initLayout("音量", 24.0f, 120.0f, c.value, c.minimum, c.maximum, c.step,
                                        stepperRecorder()));
        for (const char* tap : c.taps) {
            ASSERT_TRUE(harness().tapLabel(tap));
        }
        EXPECT_EQ(reports(), c.reports);
        EXPECT_EQ(stepper->getPMValuesIndex(), -1);
        // In range form the setter takes the value as it is: 3 is accepted even in the last case,
        // whose minimum is 5.
        EXPECT_TRUE(stepper->setPMValue(3));
        EXPECT_EQ(stepper->getPMValue(), 3);
        // The stepper has to leave the scene before the next case, or two labels with the same
        // text would be there for tapLabel() to find.
        stepper->removeFromParent();
    }
    PlusMinusButton* fromZero = addStepper();
    ASSERT_TRUE(fromZero->initLayout("音量", 24.0f, 120.0f, 0, 10, 3, stepperRecorder()));
    calls().clear();
    // One step below 0 wraps to 10, which shows that the minimum left out of the call is 0.
    ASSERT_TRUE(harness().tapLabel(kMinus));
    EXPECT_EQ(reports(), "10") << "the short form starts the range at 0";
}

TEST_F(TextButtonsTest, ListStepperWrapsThroughItsValues)
{
    std::vector<int> values{5, 10, 15};
    PlusMinusButton* stepper = addStepper();
    // The number before the list is a starting index, not a value, so 0 selects 5.
    ASSERT_TRUE(stepper->initLayout("間隔", 24.0f, 120.0f, 0, values, stepperRecorder()));
    EXPECT_EQ(stepper->getPMValue(), 5);
    ASSERT_TRUE(harness().tapLabel(kMinus));
    ASSERT_TRUE(harness().tapLabel(kPlus));
    ASSERT_TRUE(harness().tapLabel(kPlus));
    // Minus from index 0 wraps to index 2, and plus from there wraps back to 0 before moving on to
    // 1.
    EXPECT_EQ(reports(), "2:15, 0:5, 1:10");
    // In list form the setter accepts a value from the list and otherwise returns false, leaving
    // the current one, unlike the range form.
    EXPECT_FALSE(stepper->setPMValue(99));
    EXPECT_EQ(stepper->getPMValue(), 10);
    EXPECT_EQ(stepper->getValues(), values);
}

// The index is checked before any label is made, so a refused stepper has no children and no
// index. The list of two values allows 0 and 1, which makes 2 the first index refused.
TEST_F(TextButtonsTest, ListStepperRefusesAnIndexOutsideItsList)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        int index;
    };
    const Case cases[] = {{"empty list", {}, 0}, {"negative index", {5, 10}, -1}, {"index past the end", {5, 10}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> values = c.values;
        PlusMinusButton* stepper = addStepper();
        EXPECT_FALSE(stepper->initLayout("間隔", 24.0f, 120.0f, c.index, values, stepperRecorder()));
        EXPECT_EQ(stepper->getChildrenCount(), 0u) << "nothing is built";
        EXPECT_EQ(stepper->getPMValuesIndex(), -1);
        stepper->removeFromParent();
    }
}

// The row runs minus, gap of 20, title box, gap of 20, plus. The title box keeps the requested
// width of 120 whatever the text, so the plus button stays put when the title changes. The button
// widths are read from the labels because they depend on the font.
TEST_F(TextButtonsTest, StepperRowLaysOutMinusTitlePlus)
{
    PlusMinusButton* stepper = addStepper();
    ASSERT_TRUE(stepper->initLayout("音量", 24.0f, 120.0f, 0, 10, 1, stepperRecorder()));
    engine::Label* minus = harness().findLabel(kMinus);
    engine::Label* title = harness().findLabel("音量");
    engine::Label* plus = harness().findLabel(kPlus);
    ASSERT_TRUE(minus != nullptr && title != nullptr && plus != nullptr);
    // Converts the node's own lower-left corner to world space, so the result does not depend on
    // anchors or on how deeply the label is nested.
    auto left = [](engine::Node* node) { return node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)).x; };
    const float minusWidth = minus->getContentSize().width;
    // The row starts at the stepper's own x, which addStepper() sets to 100.
    EXPECT_FLOAT_EQ(left(minus), 100.0f);
    EXPECT_EQ(title->getContentSize(), engine::Size(120.0f, 24.0f));
    EXPECT_FLOAT_EQ(left(title), 100.0f + minusWidth + 20.0f);
    EXPECT_FLOAT_EQ(left(plus), 100.0f + minusWidth + 20.0f + 120.0f + 20.0f);
    EXPECT_EQ(stepper->getContentSize(),
              engine::Size(minusWidth + 20.0f + 120.0f + 20.0f + plus->getContentSize().width, 24.0f));

    stepper->setPMTitle("音量（大）");
    EXPECT_EQ(title->getString(), "音量（大）");
    EXPECT_EQ(stepper->getPMValue(), 0) << "the title never shows the value";
}

TEST_F(TextButtonsTest, CheckButtonTogglesItsMarkAndReports)
{
    CheckButton* check = CheckButton::create();
    scene()->addChild(check);
    check->setPosition(100.0f, 300.0f);
    ASSERT_TRUE(check->initLayout("毎日", 24.0f, 200.0f, true, [this](engine::Ref* sender) {
        auto* button = dynamic_cast<CheckButton*>(sender);
        ASSERT_NE(button, nullptr) << "the sender is the check button";
        calls().record(button->isCheck() ? "marked" : "cleared");
    }));
    // The mark is part of the label's text, so toggling rewrites the string, and a label has to be
    // looked up again by its new text.
    ASSERT_NE(harness().findLabel("✓毎日"), nullptr);
    EXPECT_EQ(check->getContentSize(), engine::Size(200.0f, 24.0f));

    ASSERT_TRUE(harness().tapLabel("✓毎日"));
    EXPECT_NE(harness().findLabel("毎日"), nullptr);
    EXPECT_FALSE(check->isCheck());
    EXPECT_EQ(reports(), "cleared");

    check->setCheck(true);
    EXPECT_NE(harness().findLabel("✓毎日"), nullptr);
    EXPECT_EQ(reports(), "cleared") << "setting the mark does not report";

    CheckButton* unmarked = CheckButton::create();
    scene()->addChild(unmarked);
    ASSERT_TRUE(unmarked->initLayout("平日", 24.0f, 200.0f, false, nullptr));
    EXPECT_NE(harness().findLabel("平日"), nullptr) << "created without the mark";
}

// With no function object a tap is ignored as a whole, not just left unreported: the check button
// keeps its mark. setCheck() does not depend on the function object, as the next test shows by
// clearing a mark without one.
TEST_F(TextButtonsTest, TapsWithoutAFunctionObjectDoNothing)
{
    PlusMinusButton* stepper = addStepper();
    ASSERT_TRUE(stepper->initLayout("音量", 24.0f, 120.0f, 4, 10, 3, nullptr));
    ASSERT_TRUE(harness().tapLabel(kPlus));
    ASSERT_TRUE(harness().tapLabel(kMinus));
    EXPECT_EQ(stepper->getPMValue(), 4);

    CheckButton* check = CheckButton::create();
    scene()->addChild(check);
    check->setPosition(100.0f, 300.0f);
    ASSERT_TRUE(check->initLayout("毎日", 24.0f, 200.0f, true, nullptr));
    ASSERT_TRUE(harness().tapLabel("✓毎日"));
    EXPECT_TRUE(check->isCheck());
    EXPECT_NE(harness().findLabel("✓毎日"), nullptr);
}

// In UTF-8 the mark adds 3 bytes to the 90 of the title. The text is searched for in full, so a
// title cut short anywhere on its way to the label would not be found.
TEST_F(TextButtonsTest, LongTitlesAreShownWhole)
{
    std::string title;
    for (int i = 0; i < 30; ++i) {
        title += "目"; // 90 bytes, beyond a 64-byte buffer
    }
    CheckButton* check = CheckButton::create();
    scene()->addChild(check);
    ASSERT_TRUE(check->initLayout(title.c_str(), 24.0f, 800.0f, true, nullptr));
    EXPECT_NE(harness().findLabel("✓" + title), nullptr);
    check->setCheck(false);
    EXPECT_NE(harness().findLabel(title), nullptr);

    PlusMinusButton* stepper = addStepper();
    ASSERT_TRUE(stepper->initLayout(title.c_str(), 24.0f, 800.0f, 0, 10, 1, nullptr));
    stepper->setPMTitle((title + "!").c_str());
    EXPECT_NE(harness().findLabel(title + "!"), nullptr);
}

TEST_F(TextButtonsTest, SnapshotShowsTheRowAndTheMarkInWhite)
{
    // White text shows on a dark ground.
    scene()->addChild(engine::LayerColor::create(engine::Color4B(40, 40, 70, 255)), -1);
    PlusMinusButton* stepper = addStepper();
    ASSERT_TRUE(stepper->initLayout("音量", 32.0f, 160.0f, 0, 10, 1, stepperRecorder()));
    CheckButton* check = CheckButton::create();
    scene()->addChild(check);
    check->setPosition(100.0f, 300.0f);
    // An empty function object is passed instead of a null one because the tap below has to clear
    // the mark, and a tap without a function object changes nothing.
    ASSERT_TRUE(check->initLayout("毎日", 32.0f, 200.0f, true, [](engine::Ref*) {}));
    harness().stepFrame();

    const engine::Image marked = test_support::keepSnapshot(scene(), "text_buttons_marked");
    ASSERT_FALSE(marked.isEmpty());
    for (const char* text : {kMinus, "音量", kPlus, "✓毎日"}) {
        SCOPED_TRACE(text);
        // More than 20 bright pixels show that glyphs were really drawn, which finding the label
        // by its text cannot show.
        EXPECT_GT(inkIn(marked, harness().findLabel(text)), 20);
    }
    const int withMark = inkIn(marked, harness().findLabel("✓毎日"));
    ASSERT_TRUE(harness().tapLabel("✓毎日"));
    // Runs a frame after the tap, so that the snapshot is taken with the new text in place.
    harness().stepFrame();
    const engine::Image cleared = test_support::keepSnapshot(scene(), "text_buttons_cleared");
    const int withoutMark = inkIn(cleared, harness().findLabel("毎日"));
    EXPECT_GT(withoutMark, 20);
    // Compares the two counts instead of fixed numbers, so the check does not depend on how the
    // font draws its glyphs.
    EXPECT_LT(withoutMark, withMark) << "the mark's ink is gone";
}

} // namespace
