// A content download as a person sees it on a screen: the size offer, then the
// indicator with its bar half full. Kept under <build>/snapshots/.
#include "tests/scenes/PurchaseWorld.h"

#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/SpriteEx.h"

namespace {

using engine::Color4B;
using scenes_test::PurchaseWorld;
using test_support::colourNear;
using test_support::pixelAt;

// These tests take pictures of a running download and compare single pixels with the colours
// expected there. SetUp brings every test to the open size offer over a plain yellow screen; one
// test shoots that, the other accepts and shoots the indicator at 50%. Probe points are worked out
// from the nodes' boxes by at(), so they follow the layout, and check() compares them with a small
// tolerance.
const Color4B kScreen(250, 220, 0, 255);
// The sample palette (scripts/sample_art/palette.py).
const Color4B kCream(255, 250, 240, 255);
// Expected both on the faces of the dialog's buttons and in the filled part of the bar.
const Color4B kPink(244, 143, 177, 255);
const Color4B kBarBack(90, 62, 50, 255);
// The screen behind the dialog's black backdrop.
const Color4B kDimmed(38, 34, 0, 255);

class PurchaseSceneSnapshotTest : public PurchaseWorld {
protected:
    void SetUp() override
    {
        PurchaseWorld::SetUp();
        // Runs the screen without a sub-window.
        runDownloadScreen(false);
        // The picture has to exist before createBG loads it; its 8 x 8 pixels are stretched over
        // 640 x 960.
        putPicture("screen.png", 8, 8, kScreen);
        picojson::object bg = ui_test::element(R"({"image": "screen.png", "disp_w": 640, "disp_h": 960})");
        screen->addChild(BaseScene::createBG(bg, nullptr), -1);
        serve({{"akari_base.zip", kMiB}, {"akari_voice01.zip", kMiB}});
        ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
        ASSERT_TRUE(waitForDialog("ダウンロード可能なデータがあります。\nダウンロードを開始しますか？\n"
                                  "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: 2.0MB"));
    }

    // Column and row (from the top) of a point of a node's screen box, given as
    // shares of its width and height from its left and top.
    std::pair<int, int> at(const engine::Node* node, float across, float down)
    {
        const engine::Rect box = harness().screenBox(node);
        const float height = harness().visibleSize().height;
        // Node boxes count upwards from the bottom and picture rows downwards from the top. With a
        // height of 960, a box top at 600 and a box height of 200, the middle is row 960 - (600 -
        // 100) = 460.
        return {static_cast<int>(box.getMinX() + across * box.size.width),
                static_cast<int>(height - (box.getMaxY() - down * box.size.height))};
    }
    struct Probe {
        const char* what;
        std::pair<int, int> point;
        Color4B expected;
    };
    void check(const engine::Image& shot, const std::string& name, const std::vector<Probe>& probes)
    {
        for (const Probe& p : probes) {
            const Color4B got = pixelAt(shot, p.point.first, p.point.second);
            // An expectation rather than an assertion, so one wrong colour does not hide the
            // results of the remaining probes.
            EXPECT_TRUE(colourNear(got, p.expected, 12))
                << p.what << " at (" << p.point.first << ", " << p.point.second
                << "): " << test_support::colourText(got) << "; see " << test_support::snapshotPath(name);
        }
    }
};

TEST_F(PurchaseSceneSnapshotTest, TheSizeOfferStandsOverTheDimmedScreen)
{
    const engine::Image shot = shoot("purchase_offer");
    auto* dialog = harness().findFirst<DialogLayer>();
    ASSERT_NE(dialog, nullptr);
    const Menu9SpriteEx* yes = dialog->getButtons()[0].button;
    const Menu9SpriteEx* no = dialog->getButtons()[1].button;
    // The faces are probed near their outer edges, at 0.1 and 0.9 of the width, to keep clear of
    // the captions in the middle.
    check(shot, "purchase_offer",
          {{"the screen, dimmed", {5, 5}, kDimmed},
           {"inside the frame, above the message", at(dialog->getFrameBack(), 0.5f, 0.04f), kCream},
           {"the face of はい", at(yes, 0.1f, 0.5f), kPink},
           {"the face of いいえ", at(no, 0.9f, 0.5f), kPink}});
    // The first answer stands on the right.
    EXPECT_GT(harness().screenCentre(yes).x, harness().screenCentre(no).x);
    EXPECT_TRUE(hasInk(shot, dialog->getButtons()[0].label)) << "はい";
    engine::Label* message = harness().findLabel(
        "ダウンロード可能なデータがあります。\nダウンロードを開始しますか？\n"
        "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: 2.0MB");
    ASSERT_NE(message, nullptr);
    // Heights grow upwards, so the message's lower edge must lie above the button's upper edge.
    EXPECT_GT(harness().screenBox(message).getMinY(), harness().screenBox(yes).getMaxY()) << "above the buttons";
}

TEST_F(PurchaseSceneSnapshotTest, HalfwayTheIndicatorShowsHalfTheBar)
{
    // Has to be set before the offer is accepted. With the second reply held, the download stays
    // at 1 of 2 MiB, a steady 50% to photograph.
    setFault("akari_voice01.zip", Fault::Held);
    answer("はい");
    ASSERT_TRUE(stepUntil([] { return indicatorPercent() == "50%"; }));
    harness().stepSeconds(0.3);
    const engine::Image shot = shoot("purchase_progress");
    IndicatorLayer* indicator = IndicatorLayer::getIndicator();
    ASSERT_NE(indicator, nullptr);
    // The middle of the bar node falls in the filled part. The empty part is found from the full
    // width instead: with a left edge of 100 and a width of 400, three quarters along is 400, on
    // the same row.
    const std::pair<int, int> filled = at(indicator->getBar(), 0.5f, 0.7f);
    check(shot, "purchase_progress",
          {{"the filled half of the bar", filled, kPink},
           {"the empty half of the bar",
            {static_cast<int>(indicator->getBarLeft() + 0.75f * indicator->getBarWidth()), filled.second},
            kBarBack}});
    EXPECT_EQ(indicatorMessage(), "ダウンロードしています");
    engine::Label* percent = harness().findLabel("50%");
    ASSERT_NE(percent, nullptr);
    EXPECT_TRUE(hasInk(shot, percent)) << "50%";
    // A smaller y is lower on the screen, so the percentage stands below the bar.
    EXPECT_LT(harness().screenCentre(percent).y, harness().screenCentre(indicator->getBar()).y);
}

} // namespace
