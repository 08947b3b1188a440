// The message dialog as a person meets it: find the caption, tap it, wait.
#include "tests/ui/ScreenWorld.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "ui/DialogLayer.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <memory>

namespace {

// An owner that records each report with what it can still see of the dialog.
class RecordingOwner : public DialogLayer::Callback {
public:
    // The recorder may be null at first, because the fixture's owner is built before SetUp(). It
    // has to be attached before a dialog reports, since the report uses it without a check.
    explicit RecordingOwner(test_support::CallRecorder* calls = nullptr) : calls_(calls) {}
    void attach(test_support::CallRecorder* calls) { calls_ = calls; }
    void onDialogClosed(DialogLayer* dialog, int dialogId, int result) override
    {
        // Writes the id, the result and what the static queries say during the report. "report 7 0
        // shown found" means dialog 7 closed with result 0 while a dialog was still shown and this
        // one could still be found by its tag.
        calls_->record("report " + std::to_string(dialogId) + " " + std::to_string(result) +
                       (DialogLayer::isShowDialog() ? " shown" : " gone") +
                       (DialogLayer::isShowDialog(dialog->getTag()) ? " found" : ""));
    }

private:
    test_support::CallRecorder* calls_;
};

class DialogLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        // Fine frames, so the 0.01 s steps of the dialog can be told apart.
        engine::Director::getInstance()->setAnimationInterval(0.005f);
        owner.attach(&calls());
        runScreen("home");
        // Drops whatever was played while the screen came up, so effectsPlayed() starts empty for
        // the test.
        engine::SoundPlayer::getInstance()->clearEvents();
    }

    DialogLayer* showOwned(DialogLayer* dialog)
    {
        EXPECT_NE(dialog, nullptr);
        // The tag must be set before the dialog reports: the "found" part of the record and
        // isShowDialog(600) both look it up.
        dialog->setTag(600);
        EXPECT_TRUE(dialog->show());
        return dialog;
    }
    // Through the opening animation.
    void open() { harness().stepSeconds(0.15); }
    // Left of the frame, which is 560 wide and starts at x 40.
    engine::Vec2 outside() const { return {20.0f, 20.0f}; }

    // As a fixture member it lives through the test body and TearDown(), so dialogs may keep a
    // plain pointer to it.
    RecordingOwner owner;
};

TEST_F(DialogLayerTest, OkHasOneCentredCancelButtonReportingZero)
{
    DialogLayer* dialog = showOwned(DialogLayer::createOK("保存しました", &owner, 7));
    ASSERT_EQ(dialog->getButtons().size(), 1u);
    EXPECT_EQ(dialog->getButtons()[0].text, "了解");
    EXPECT_NEAR(dialog->getButtons()[0].button->getPositionX(), 320.0f, 0.5f);
    EXPECT_EQ(dialog->getCancelIndex(), 0);
    open();
    tapLabel("了解");
    // The effect's name and its volume; 30 is the dialog's default. The single button is the
    // cancel button, so it plays the cancel sound.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@30"});
    // Long enough for the close animation, the report and the removal after it.
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "report 7 0 shown found");
    EXPECT_FALSE(DialogLayer::isShowDialog());
    EXPECT_FALSE(DialogLayer::isShowDialog(600));
}

TEST_F(DialogLayerTest, YesIsRightAndDecidesNoIsLeftAndCancels)
{
    struct Case {
        const char* caption;
        const char* expected;
        const char* effect;
    };
    // The result is the button's index: はい is 0 and いいえ is 1. The cancel index is 1 here, so the
    // second row expects the cancel sound.
    for (const Case& c : {Case{"はい", "report 3 0 shown found", "se_01@30"},
                          Case{"いいえ", "report 3 1 shown found", "se_03@30"}}) {
        SCOPED_TRACE(c.caption);
        // Both records are emptied for each row, because the checks below compare them whole.
        calls().clear();
        engine::SoundPlayer::getInstance()->clearEvents();
        DialogLayer* dialog = showOwned(DialogLayer::createYN("消しますか？", &owner, 3));
        EXPECT_GT(labelCentre("はい").x, labelCentre("いいえ").x);
        const auto& buttons = dialog->getButtons();
        // Equal gaps left, between and right of the 200-wide buttons in the 560-wide frame.
        const float gap = (560.0f - 2 * 200.0f) / 3.0f;
        EXPECT_NEAR(buttons[1].button->getPositionX(), 40.0f + gap + 100.0f, 0.5f);
        EXPECT_NEAR(buttons[0].button->getPositionX(), 40.0f + 2 * gap + 300.0f, 0.5f);
        open();
        tapLabel(c.caption);
        harness().stepSeconds(0.5);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.effect});
    }
}

TEST_F(DialogLayerTest, ThreeCaptionsStackInAColumnTopFirst)
{
    DialogLayer* three = DialogLayer::create("どれにしますか", "一", "二", "三", &owner, 1);
    ASSERT_NE(three, nullptr);
    // The last of the three captions cancels.
    EXPECT_EQ(three->getCancelIndex(), 2);
    const auto& buttons = three->getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(buttons[i].button->getPositionX(), 320.0f, 0.5f);
        // Caption and button have the same position, so each caption must be laid out together
        // with its button.
        EXPECT_EQ(buttons[i].label->getPosition(), buttons[i].button->getPosition());
    }
    // Neighbouring centres are 102 apart. World y grows upwards, so the first button has the
    // largest y.
    EXPECT_NEAR(buttons[0].button->getPositionY() - buttons[1].button->getPositionY(), 72.0f + 30.0f, 0.5f);
    EXPECT_GT(buttons[1].button->getPositionY(), buttons[2].button->getPositionY());

    // Two stack only when asked; a third without a second does not count.
    DialogLayer* column = DialogLayer::create(nullptr, "m", "一", "二", nullptr, &owner, 1, false, true,
                                              engine::Size::ZERO);
    // The ninth argument, true, asks for the column; equal x shows that the two are not side by
    // side.
    EXPECT_NEAR(column->getButtons()[0].button->getPositionX(), column->getButtons()[1].button->getPositionX(), 0.1f);
    EXPECT_EQ(DialogLayer::create("m", "一", nullptr, "三", &owner, 1)->getButtons().size(), 1u);
    // Without a first caption there is no button to show, and so no dialog.
    EXPECT_EQ(DialogLayer::create("m", nullptr, nullptr, nullptr, &owner, 1), nullptr);
}

TEST_F(DialogLayerTest, MessageSitsBelowTheTitleOrSixtyBelowTheTop)
{
    DialogLayer* plain = DialogLayer::createOK("短い", &owner, 1);
    const engine::Rect frame = plain->getFrameBack()->getBoundingBox();
    // Finds a label by its exact text among the dialog's direct children and returns its upper
    // edge. The -1 for "not found" lies far below the frame, so the distance checks fail instead
    // of passing by chance.
    auto labelTop = [](DialogLayer* dialog, const std::string& text) {
        for (engine::Node* child : dialog->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label->getString() == text) {
                return label->getBoundingBox().getMaxY();
            }
        }
        return -1.0f;
    };
    EXPECT_NEAR(frame.getMaxY() - labelTop(plain, "短い"), 60.0f, 0.5f);

    DialogLayer* titled = DialogLayer::createOK("お知らせ", "短い", &owner, 1);
    // Stays 0 if the title is missing, which makes the difference below negative and fails the
    // check.
    float titleBottom = 0.0f;
    for (engine::Node* child : titled->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label != nullptr && label->getString() == "お知らせ") {
            titleBottom = label->getBoundingBox().getMinY();
        }
    }
    // y grows upwards, so the gap is the title's lower edge minus the message's upper edge.
    EXPECT_NEAR(titleBottom - labelTop(titled, "短い"), 30.0f, 0.5f);
}

TEST_F(DialogLayerTest, OnlyAOneLineMessageIsCentredUnlessAsked)
{
    // Takes the first label that is not the button's caption; these dialogs have no title, so that
    // is the message. Right stands for "no message found", since no check expects it.
    auto alignOf = [](DialogLayer* dialog) {
        for (engine::Node* node : dialog->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() != "了解") {
                return label->getHorizontalAlignment();
            }
        }
        return engine::TextHAlignment::Right;
    };
    using engine::TextHAlignment;
    EXPECT_EQ(alignOf(DialogLayer::createOK("短い", &owner, 1)), TextHAlignment::Center);
    EXPECT_EQ(alignOf(DialogLayer::createOK("一行目\n二行目", &owner, 1)), TextHAlignment::Left);
    // 90 letters, doubled below to 180 without a line break, so the message becomes several lines
    // by wrapping alone.
    const std::string longText(30 * 3, 'a');
    EXPECT_EQ(alignOf(DialogLayer::createOK((longText + longText).c_str(), &owner, 1)), TextHAlignment::Left);
    // The eighth argument, true, asks for centring, and then two lines are centred as well.
    EXPECT_EQ(alignOf(DialogLayer::create(nullptr, "一行目\n二行目", "了解", nullptr, nullptr, &owner, 1, true, false,
                                          engine::Size::ZERO)),
              TextHAlignment::Center);
}

TEST_F(DialogLayerTest, AnOutsideTapClosesOnlyOnceOpenAndOnlyWhenAllowed)
{
    DialogLayer* dialog = showOwned(DialogLayer::createOK("m", &owner, 2));
    // 0.05 s is well inside the opening, which open() gives 0.15 s, so the next tap comes too
    // early to count.
    harness().stepSeconds(0.05);
    harness().tap(outside()); // still opening
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "");
    const engine::Rect frame = dialog->getFrameBack()->getBoundingBox();
    // 10 in from the frame's upper left corner, where there is no button.
    harness().tap({frame.getMinX() + 10.0f, frame.getMaxY() - 10.0f}); // inside the frame, on no button
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "");
    harness().tap(outside());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@30"});
    harness().stepSeconds(0.5);
    // -1 is the result when the dialog closes without a button being chosen.
    EXPECT_EQ(log(), "report 2 -1 shown found");

    calls().clear();
    DialogLayer* must = DialogLayer::createOK("m", &owner, 4);
    // The flag is set before the dialog is shown, and the two taps below try it both during and
    // after the opening.
    must->closeOnTouchOutside = false;
    showOwned(must);
    harness().tap(outside());
    open();
    harness().tap(outside());
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(DialogLayer::isShowDialog());
}

TEST_F(DialogLayerTest, TheReportComesOnceJustAfterTheCloseAnimation)
{
    DialogLayer* dialog = showOwned(DialogLayer::createOK("m", &owner, 5));
    open();
    dialog->close(false);
    // Still within the close animation, so nothing has been reported.
    harness().stepSeconds(0.1);
    EXPECT_EQ(log(), "");
    // Now 0.115 s after close(). The report has been made but the removal, 0.01 s later, has not;
    // with coarse frames both could fall into one step.
    harness().stepSeconds(0.015);
    EXPECT_EQ(log(), "report 5 -1 shown found");
    EXPECT_TRUE(DialogLayer::isShowDialog(600)) << "removed 0.01 s after its report";
    harness().stepSeconds(0.02);
    EXPECT_FALSE(DialogLayer::isShowDialog(600));
    // Counted again after the removal, which must not report a second time.
    EXPECT_EQ(calls().count("report 5 -1 shown found"), 1u);
}

TEST_F(DialogLayerTest, OverlappingClosesReportOnce)
{
    struct Case {
        const char* name;
        // Each row decides for itself whether to open the dialog first, since showOwned() leaves
        // it at the start of its opening.
        std::function<void(DialogLayer*)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"close while opening", [](DialogLayer* d) { d->close(false); }, "report 9 -1 shown found"},
        {"close twice",
         [this](DialogLayer* d) {
             open();
             d->close(false);
             harness().stepSeconds(0.05);
             d->close(false);
         },
         "report 9 -1 shown found"},
        {"a tap, then allClose",
         [this](DialogLayer*) {
             open();
             // The tap has already settled the result as 0, so the allClose() after it must
             // neither change the report nor add another.
             tapLabel("了解");
             ModalLayer::allClose();
         },
         "report 9 0 shown found"},
        {"allClose while opening", [](DialogLayer*) { ModalLayer::allClose(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        DialogLayer* dialog = showOwned(DialogLayer::createOK("m", &owner, 9));
        c.act(dialog);
        harness().stepSeconds(0.5);
        // An empty string is expected for allClose() during the opening: that dialog goes away
        // without any report.
        EXPECT_EQ(log(), c.expected);
        // Checked for each row, because a dialog left over would also disturb the next one.
        EXPECT_FALSE(DialogLayer::isShowDialog());
    }
}

TEST_F(DialogLayerTest, TheOwnerWinsOverTheSelectorAndCanLetGo)
{
    DialogLayer* both = showOwned(DialogLayer::createOK("m", &owner, 1));
    // Both receivers are set, yet the record below holds the owner's report alone.
    both->setSelector([this](DialogLayer*, int id, int result) {
        calls().record("selector " + std::to_string(id) + " " + std::to_string(result));
    });
    open();
    tapLabel("了解");
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "report 1 0 shown found");

    // An owner that goes first detaches; the selector still hears the dialog.
    calls().clear();
    // Held by pointer so that it can be destroyed while its dialog is still shown.
    auto shortLived = std::make_unique<RecordingOwner>(&calls());
    DialogLayer* orphan = showOwned(DialogLayer::createOK("m", shortLived.get(), 2));
    orphan->setSelector([this](DialogLayer*, int id, int result) {
        calls().record("selector " + std::to_string(id) + " " + std::to_string(result));
    });
    orphan->detachCallback(&owner); // not its owner: no effect
    // Must come before the reset: the dialog keeps the owner's address and would otherwise report
    // to a destroyed object.
    orphan->detachCallback(shortLived.get());
    shortLived.reset();
    open();
    tapLabel("了解");
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "selector 2 0");
}

TEST_F(DialogLayerTest, SettersRefuseValuesOutOfRange)
{
    DialogLayer* dialog = DialogLayer::createYN("m", &owner, 1);
    EXPECT_EQ(dialog->getSEVolume(), 30);
    // The buttons have the indices 0 and 1, so 2 and -1 are refused and the cancel index stays 1.
    EXPECT_FALSE(dialog->setCancelIndex(2));
    EXPECT_FALSE(dialog->setCancelIndex(-1));
    EXPECT_EQ(dialog->getCancelIndex(), 1);
    EXPECT_TRUE(dialog->setCancelIndex(0));
    EXPECT_FALSE(dialog->setSEVolume(101));
    EXPECT_FALSE(dialog->setSEVolume(-1));
    // The refused calls left the default volume as it was.
    EXPECT_EQ(dialog->getSEVolume(), 30);
    // A null message is an empty one, not a crash.
    EXPECT_NE(DialogLayer::createOK(nullptr, &owner, 1), nullptr);
    // A sender that is not a node is ignored.
    dialog->clickButtonCallback(nullptr);
    // Still -1, because no button was chosen.
    EXPECT_EQ(dialog->getResult(), -1);
}

TEST_F(DialogLayerTest, AReportCanShowTheNextDialogOnTheSameScreen)
{
    // Taken before any dialog is shown, to compare with the second dialog's parent.
    engine::Node* host = scene();
    DialogLayer* first = showOwned(DialogLayer::createOK("m", nullptr, 1));
    DialogLayer* second = nullptr;
    // Captures by reference: `second` has to live until the stepping below has run the selector.
    first->setSelector([&](DialogLayer*, int, int) {
        second = DialogLayer::createOK("next", nullptr, 2);
        EXPECT_TRUE(second->show());
    });
    open();
    tapLabel("了解");
    // The second dialog appears during the first one's report, before the first is removed.
    // Stepping past that removal shows that it does not take the new dialog with it.
    harness().stepSeconds(0.5);
    ASSERT_NE(second, nullptr);
    // The new dialog hangs on the screen's scene, not on the dialog that is closing.
    EXPECT_EQ(second->getParent(), host);
    EXPECT_TRUE(DialogLayer::isShowDialog());
}

} // namespace
