// The present count window on the sample layout, its buttons tapped where they stand
// (in drawing order: the field's tap area, reset, max, decide, close).
#include "engine/widgets/EditBox.h"
#include "home/PresentEditLayer.h"
#include "tests/home/PresentWorld.h"
#include "ui/EditBoxEx.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Exercises the count window from opening to report: openCount builds an item and shows the
// window, tap and type work its controls, and the fixture, as callback, records the item id and
// count that come back. The enumerators index the buttons that tap collects, so their order must
// match the order in which the window's children are found. Each openCount replaces the window the
// other helpers act on, so it has to come before them.
enum Button { INPUT, RESET, MAX, DECIDE, CLOSE };

class PresentEditLayerTest : public home_test::PresentWorld, public PresentEditLayer::Callback {
protected:
    PresentEditLayer* openCount(int favorite, int upPoints, int owned, int give = 1)
    {
        PresentCommon::_tagItem item;
        item.title = "花束";
        item.itemId = 0;
        item.level = 2;
        item.upPoints = upPoints;
        item.ownedCount = owned;
        item.giveCount = give;
        countWindow = PresentEditLayer::create(favorite, item, this);
        if (countWindow == nullptr) {
            ADD_FAILURE() << "no count window";
            return nullptr;
        }
        EXPECT_TRUE(countWindow->show(screen));
        harness().stepSeconds(0.3);
        return countWindow;
    }
    void tap(Button which)
    {
        std::vector<MenuEx*> buttons;
        for (MenuEx* button : harness().findAll<MenuEx>(countWindow)) {
            // Only direct children are wanted, and the touch block has to be left out because it
            // would shift the indexes.
            if (button->getParent() == countWindow && button != countWindow->getTouchBlock()) {
                buttons.push_back(button);
            }
        }
        ASSERT_EQ(buttons.size(), 5u);
        harness().tapNode(buttons[which]);
        harness().stepSeconds(0.3);
    }
    // Types into the field through its keyboard and presses return.
    void type(const std::string& text)
    {
        tap(INPUT);
        engine::EditBoxImpl* keyboard = countWindow->countField->getImpl();
        EXPECT_TRUE(keyboard->isKeyboardOpen());
        // The field opens with the give count in it, so without emptying it first a typed 7 would
        // join the old digits.
        while (!countWindow->countField->getText().empty()) {
            keyboard->deleteBackward();
        }
        keyboard->insertText(text);
        keyboard->pressReturn();
    }
    std::string field() { return countWindow->countField->getText(); }
    void onPresentItemEdited(PresentEditLayer* /*window*/, int itemId, int count) override
    {
        calls().record("edited " + std::to_string(itemId) + " " + std::to_string(count));
    }

    PresentEditLayer* countWindow = nullptr;
};

TEST_F(PresentEditLayerTest, TheNeedNoteAndTheMaxButtonFollowThePointsAndTheOwnedCount)
{
    // The need is the points missing from 30, divided by the up-points and rounded up; max is that
    // need cut to the owned count. At 25 points and 2 up-points, 5 are missing and 5 / 2 rounds up
    // to 3: owning 10 allows 3, owning 2 allows 2.
    const struct {
        int favorite, upPoints, owned, need;
        const char* max;
    } cases[] = {
        {25, 2, 10, 3, "3"}, {25, 2, 2, 3, "2"}, {29, 5, 10, 1, "1"}, {0, 1, 200, 30, "30"},
        // No up-points: no division by them.
        {10, 0, 5, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.favorite) + " / " + std::to_string(c.upPoints) + " / " + std::to_string(c.owned));
        ASSERT_NE(openCount(c.favorite, c.upPoints, c.owned), nullptr);
        EXPECT_EQ(countWindow->getNecessaryPresentCount(), c.need);
        char note[128];
        std::snprintf(note, sizeof note, "※あと%d個で「触れ合う」ポイントが満タンです。", c.need);
        EXPECT_TRUE(shows(note)) << note;
        EXPECT_EQ(field(), "1");
        tap(MAX);
        EXPECT_EQ(field(), c.max);
        tap(RESET);
        EXPECT_EQ(field(), "1");
        tap(DECIDE);
        EXPECT_EQ(calls().joined(), "edited 0 1");
        calls().clear();
    }
    PresentCommon::_tagItem none;
    none.upPoints = 0;
    // At 30 points the need is 0 even without up-points, while the 10-point case above gives 1.
    EXPECT_EQ(PresentEditLayer::create(30, none, this)->getNecessaryPresentCount(), 0);
}

TEST_F(PresentEditLayerTest, ATypedNumberIsCorrectedAtReturnAndAtClose)
{
    // With 29 points and 5 up-points the need is 1, which is also the highest count: 7 comes down
    // to 1, while 0 and an empty field go up to 1.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"7", "1"}, {"0", "1"}, {"", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NE(openCount(29, 5, 10), nullptr);
        type(c.typed);
        EXPECT_EQ(field(), c.shown);
        tap(CLOSE);
    }
    // Closing reports the count just as deciding does. The record is not cleared between the
    // cases, hence three entries.
    EXPECT_EQ(calls().joined(), "edited 0 1 edited 0 1 edited 0 1");
    calls().clear();

    // Typed and closed without the return key: the report is corrected all the same.
    ASSERT_NE(openCount(25, 2, 10, 2), nullptr);
    EXPECT_EQ(field(), "2");
    // setText bypasses the keyboard, so nothing corrects the 9 before closing. It is then cut to
    // the need of 3, not to the 10 owned.
    countWindow->countField->setText("9");
    tap(CLOSE);
    EXPECT_EQ(calls().joined(), "edited 0 3");
}

} // namespace
