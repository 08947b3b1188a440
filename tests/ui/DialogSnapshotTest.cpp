// Dialogs over a screen, drawn by the software renderer and checked at known pixels.
#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "ui/DialogLayer.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/SpriteEx.h"
#include "tests/support/SnapshotFile.h"

namespace {

using engine::Color4B;

// Strong red and green with no blue, so the dimmed screen is easily told from the frame's and the
// button's colours.
const Color4B kScreen(250, 220, 0, 255);
// The sample palette (scripts/sample_art/palette.py).
const Color4B kCream(255, 250, 240, 255);
const Color4B kPinkDark(216, 96, 136, 255);
const Color4B kPink(244, 143, 177, 255);
// The screen behind the 216 black backdrop.
const Color4B kDimmed(38, 34, 0, 255);

class DialogSnapshotTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        runScreen("home");
        putPicture("screen.png", 8, 8, kScreen);
        picojson::object bg = ui_test::element(R"({"image": "screen.png", "disp_w": 640, "disp_h": 960})");
        // The 8 × 8 picture is stretched to 640 × 960, giving one flat colour behind the dialog
        // wherever a pixel is read.
        SpriteEx* picture = BaseScene::createBG(bg, nullptr);
        // The negative order draws it behind the scene's other children.
        scene()->addChild(picture, -1);
    }
    // Row of a y in engine coordinates.
    static int row(float y) { return 960 - 1 - static_cast<int>(y); }
};

TEST_F(DialogSnapshotTest, OneButtonDialogOverAScreen)
{
    DialogLayer* dialog = DialogLayer::createOK("お知らせ", "保存しました", nullptr, 1);
    ASSERT_TRUE(dialog->show());
    // Past the opening animation, so the frame and backdrop are read in their final state.
    harness().stepSeconds(0.3);
    const engine::Image shot = shoot("dialog_one_button");
    const engine::Rect frame = dialog->getFrameBack()->getBoundingBox();
    const Menu9SpriteEx* button = dialog->getButtons()[0].button;
    const int top = row(frame.getMaxY());
    // Black at 216 / 255 leaves 39 / 255 of the screen: 250 becomes 38 and 220 becomes 34.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, 5, 5), kDimmed)) << "the screen, dimmed";
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(frame.getMinX()) - 2, 480), kDimmed)) << "left of the frame";
    // The edge colour covers the pixel 2 in from the left but not the one 6 in. Going 150 down
    // stays clear of the frame's upper corner.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(frame.getMinX()) + 2, top + 150), kPinkDark))
        << "the frame's edge";
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(frame.getMinX()) + 6, top + 150), kCream))
        << "just inside the frame's edge";
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, 320, top + 15), kCream)) << "inside the frame, above the title";
    // 90 left of the centre is still on the 200-wide button, but away from the middle, where the
    // short caption stands.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(button->getPositionX()) - 90,
                                           row(button->getPositionY())),
                     kPink))
        << "the button's face";
    EXPECT_TRUE(hasInk(shot, dialog->getButtons()[0].label)) << "the caption";
    EXPECT_NEAR(button->getPositionX(), 320.0f, 0.5f);
}

TEST_F(DialogSnapshotTest, TwoButtonDialogOverAScreen)
{
    DialogLayer* dialog = DialogLayer::createYN("消しますか？", nullptr, 2);
    ASSERT_TRUE(dialog->show());
    harness().stepSeconds(0.3);
    const engine::Image shot = shoot("dialog_two_buttons");
    // The positions come from the dialog itself, so the pixels follow the layout and no button
    // place is fixed here.
    for (const DialogLayer::_tagButtonInfo& info : dialog->getButtons()) {
        SCOPED_TRACE(info.text);
        const engine::Vec2 at = info.button->getPosition();
        EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(at.x) - 90, row(at.y)), kPink));
        EXPECT_TRUE(hasInk(shot, info.label));
    }
    // Between the two buttons lies the frame's paper.
    const float between = (dialog->getButtons()[0].button->getPositionX() +
                           dialog->getButtons()[1].button->getPositionX()) / 2.0f;
    // Halfway between the centres is the gap between the buttons, so paper here shows that they do
    // not touch.
    EXPECT_TRUE(nearColour(test_support::pixelAt(shot, static_cast<int>(between), row(dialog->getButtons()[0].button->getPositionY())), kCream));
}

} // namespace
