// The widget kit's sample screen on the sample resources: built from layout_common's
// "widget_sample" elements and the sample pictures, kept as a snapshot under
// <build>/snapshots/ and checked at known pixels; its buttons answer real taps.
#include "ui/WidgetSampleLayer.h"

#include "engine/base/Scene.h"
#include "engine/text/Label.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/SampleScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/MenuToggleEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color4B;
using test_support::colourNear;
using test_support::colourText;
using test_support::pixelAt;

// The sample palette (scripts/sample_art/palette.py).
const Color4B kCream(255, 250, 240, 255);
// These values must match the pictures the screen is built from, as the probes below compare
// rendered pixels with them.
const Color4B kPaper(255, 253, 248, 255);
const Color4B kPink(244, 143, 177, 255);
const Color4B kBrownLight(176, 132, 108, 255);
const Color4B kGreen(120, 190, 140, 255);
const Color4B kGrey(190, 190, 190, 255);
const Color4B kWhite(255, 255, 255, 255);

// Puts a fresh sample screen into the running scene for each test and collects the names its
// widgets report.
class WidgetSampleScreenTest : public ui_test::SampleScreenWorld {
protected:
    void SetUp() override
    {
        SampleScreenWorld::SetUp();
        screen = WidgetSampleLayer::create();
        ASSERT_NE(screen, nullptr);
        // Names are kept in the order of the taps, so a test can compare the whole sequence and
        // notice a missing or an extra report.
        screen->onTap = [this](const std::string& name) { tapped.push_back(name); };
        scene()->addChild(screen);
        // One frame runs with the screen attached before a test body looks at it.
        harness().stepFrame();
    }

    // Pixels of the label's screen box darker than the background: its ink.
    int inkPixels(const engine::Image& image, const engine::Label* label)
    {
        const engine::Rect box = harness().screenBox(label);
        const float height = harness().visibleSize().height;
        int ink = 0;
        // The box is measured from the bottom of the screen but image rows count from the top, so
        // the vertical range is flipped. On a 960-high screen a box from y 500 to 540 covers rows
        // 420 to 459.
        for (int row = static_cast<int>(height - box.getMaxY()); row < static_cast<int>(height - box.getMinY()); ++row) {
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const Color4B c = pixelAt(image, x, row);
                // The sum runs from 0 to 765. The darkest colour of the palette above,
                // kBrownLight, adds up to 416, so borders and fills in these colours do not count
                // as ink.
                if (c.r + c.g + c.b < 400) {
                    ++ink;
                }
            }
        }
        return ink;
    }

    WidgetSampleLayer* screen = nullptr;
    std::vector<std::string> tapped;
};

TEST_F(WidgetSampleScreenTest, SnapshotShowsTheFrameTheCaptionsInkAndTheButtonsWhereTheLayoutPutsThem)
{
    const engine::Image shot = test_support::keepSnapshot(scene(), "widget_sample");
    // The probe coordinates are fixed for this size, so a shot of another size ends the test
    // before they are read.
    ASSERT_EQ(shot.getWidth(), 640);
    ASSERT_EQ(shot.getHeight(), 960);

    // The two numbers are x and the row from the top. The yes button's centre is at x 180, row
    // 390, so its probe at 100, 412 reads the fill well to the left of the middle, where the
    // caption stands.
    ui_test::expectProbes(shot, {
        {"wallpaper stripe", 10, 20, kCream},
        {"background between the two buttons", 330, 390, kCream},
        {"frame's left edge (nine-slice corner pixels kept)", 61, 200, kPink},
        {"frame's inside", 90, 140, kCream},
        {"frame's bottom edge", 320, 288, kPink},
        {"yes button's fill", 100, 412, kPink},
        {"no button's fill", 380, 412, kPaper},
        {"disabled button's grey", 240, 532, kGrey},
        {"nine-slice button's left edge", 121, 626, kBrownLight},
        {"nine-slice button's inside", 140, 640, kPaper},
        {"toggle's track, on", 455, 736, kGreen},
        {"toggle's knob on the right", 534, 734, kWhite},
        {"text field's border", 81, 852, kBrownLight},
        {"text field's inside", 552, 828, kWhite},
    }, "widget_sample");

    // The captions are drawn by the fallback font: their boxes hold real ink.
    ASSERT_NE(screen->caption, nullptr);
    EXPECT_GT(screen->caption->getContentSize().width, 200.0f);
    EXPECT_GT(inkPixels(shot, screen->caption), 400);
    for (const char* caption : {"はい", "いいえ", "準備中", "アラームを設定する", "ボイス"}) {
        engine::Label* label = harness().findLabel(caption);
        ASSERT_NE(label, nullptr) << caption;
        // The floor is lower than the 400 above because some of these captions are only two or
        // three characters long.
        EXPECT_GT(inkPixels(shot, label), 60) << caption;
    }
    // Each button caption stands on its button's centre.
    const engine::Vec2 yes = harness().screenCentre(screen->yesButton);
    EXPECT_NEAR(yes.x, 180.0f, 0.5f);
    // 390 is the distance from the top edge; screenCentre counts from the bottom, which gives 570.
    EXPECT_NEAR(yes.y, 960.0f - 390.0f, 0.5f);
    const engine::Vec2 yesCaption = harness().screenCentre(harness().findLabel("はい"));
    EXPECT_NEAR(yesCaption.x, yes.x, 1.0f);
    EXPECT_NEAR(yesCaption.y, yes.y, 1.0f);
}

TEST_F(WidgetSampleScreenTest, TapsOnTheCaptionsReachTheButtonsBeneathThem)
{
    // A true result only tells that the tap was made: the disabled button's caption gives it too.
    // Whether a button answered is settled by the list of names below.
    EXPECT_TRUE(harness().tapLabel("はい"));
    EXPECT_TRUE(harness().tapLabel("いいえ"));
    EXPECT_TRUE(harness().tapLabel("準備中")); // disabled: no report
    EXPECT_TRUE(harness().tapLabel("アラームを設定する"));
    // The toggle has to start on, otherwise the tap would not show a change to off.
    ASSERT_TRUE(screen->toggle->getSelected());
    harness().tapNode(screen->toggle);
    EXPECT_FALSE(screen->toggle->getSelected());
    // The disabled button is absent although it was tapped third. The list is compared before the
    // press below, so nothing that press reports can enter it.
    EXPECT_EQ(tapped, (std::vector<std::string>{"button_yes", "button_no", "button_nine", "toggle"}));

    // Held down, the yes button shows its pressed picture; the snapshot keeps that look.
    harness().touchDown(harness().screenCentre(screen->yesButton));
    // The snapshot has to be taken between touchDown and touchUp, while the finger is still on the
    // button.
    const engine::Image pressed = test_support::keepSnapshot(scene(), "widget_sample_pressed");
    harness().touchUp(harness().screenCentre(screen->yesButton));
    // This is the point probed as the yes button's fill in the test above. At rest it is kPink
    // (244, 143, 177); pressed it is darker.
    const Color4B fill = pixelAt(pressed, 100, 412);
    EXPECT_TRUE(colourNear(fill, Color4B(216, 96, 136, 255))) << colourText(fill);
}

} // namespace
