// The paged manual on page 1 of 3 and a three-column picker as a person sees them,
// kept under <build>/snapshots/ and checked at known pixels.
#include "data/JsonTableManager.h"
#include "engine/base/GLView.h"
#include "engine/render/LayerColor.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/PagerTouches.h"
#include "tests/ui/SamplePalette.h"
#include "tests/ui/SampleScreenWorld.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"
#include "ui/PickerLayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using namespace ui_test::palette;

// White under the window's black backdrop at 216.
const Color4B kDimmed(39, 39, 39, 255);

class PagerSnapshotTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        harness().view()->setDPI(160);
        screen = runScreen("home");
    }

    // Whether some pixel in the box (column x0..x1, rows row0..row1) is dark ink.
    static bool inkIn(const engine::Image& shot, int x0, int x1, int row0, int row1)
    {
        for (int row = row0; row < row1; ++row) {
            for (int x = x0; x < x1; ++x) {
                const Color4B c = test_support::pixelAt(shot, x, row);
                if (c.r < 90 && c.g < 90 && c.b < 90) {
                    return true;
                }
            }
        }
        return false;
    }

    ui_test::RecordingScreen* screen = nullptr;
};

TEST_F(PagerSnapshotTest, TheManualOnItsSecondPageWithTheIconsAndTheLockedButton)
{
    picojson::object* entry = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE,
                                                                             "main_top");
    ASSERT_NE(entry, nullptr);
    screen->addChild(engine::LayerColor::create(kWhite), -1);
    PageManualLayer* manual = PageManualLayer::create(*entry, nullptr, true, 0);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->show(screen));
    harness().stepSeconds(0.3);
    ui_test::flickPages(harness(), 560, -1, 540);
    ASSERT_EQ(manual->getPager()->getCurrentPage(), 1);

    const engine::Image shot = test_support::keepSnapshot(screen, "manual_page_1");
    ASSERT_EQ(shot.getHeight(), 960);
    // The 560 × 600 page stands at x 40, rows 118.5 to 718.5, its 280 × 300 picture
    // doubled: the title band, then the clock centred at row 458. The icons, 24
    // wide and 34 apart, are centred at row 735.5 from x 281; the close button's
    // centre is at row 809.5, drawn in its grey-tinted disabled look.
    const Color4B disabledFill(216 * 166 / 255, 96 * 166 / 255, 136 * 166 / 255, 255);
    ui_test::expectProbes(shot, {
        {"the title band", 100, 170, kPink},
        {"the clock's centre", 320, 458, kPinkDark},
        {"the clock's rim", 426, 458, kBrown},
        {"the clock's face", 260, 458, kWhite},
        {"the backdrop beside the page", 20, 400, kDimmed},
        {"icon 0, another page", 281, 735, kGrey},
        {"icon 1, the current page", 315, 729, kPink},
        {"icon 2, another page", 349, 735, kGrey},
        {"between the icons", 298, 735, kDimmed},
        {"the locked close button", 320, 790, disabledFill},
    }, "manual_page_1", 12);
}

TEST_F(PagerSnapshotTest, APickerShowsFiveRowsOfEachColumnInsideItsArea)
{
    screen->addChild(engine::LayerColor::create(kWhite), -1);
    auto* picker = new PickerLayer();
    ASSERT_TRUE(picker->init());
    picker->autorelease();
    picker->setContentSize(engine::Size(450, 270));
    picker->setPosition(95, 300);
    screen->addChild(picker);
    picker->setRow(3);
    std::vector<std::string> hours;
    std::vector<std::string> minutes;
    for (int i = 0; i < 120; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", i % 24);
        hours.emplace_back(text);
        std::snprintf(text, sizeof text, "%02d", i % 60);
        minutes.emplace_back(text);
    }
    ASSERT_TRUE(picker->setPickerContents(hours, 0, 72, 0));
    ASSERT_TRUE(picker->setPickerContents(minutes, 1, 90, 0));
    ASSERT_TRUE(picker->setPickerContents({"5分", "10分", "15分"}, 2, 1, 0));
    ASSERT_TRUE(picker->updatePicker(-1));
    harness().stepFrame();

    const engine::Image shot = test_support::keepSnapshot(screen, "picker_three_columns");
    ASSERT_EQ(shot.getHeight(), 960);
    // The picker stands at rows 390 to 660; the middle row (centre row 525) shows
    // "00", "30" and "10分" centred in columns at x 170, 320 and 470. The snooze
    // column has a row above its middle one and a row below, none further.
    for (int centre : {170, 320, 470}) {
        EXPECT_TRUE(inkIn(shot, centre - 40, centre + 40, 505, 545)) << "the middle row at x " << centre;
    }
    EXPECT_TRUE(inkIn(shot, 140, 200, 395, 440)) << "the top row of the hours";
    EXPECT_TRUE(inkIn(shot, 430, 510, 455, 495)) << "the snooze above the middle";
    EXPECT_FALSE(inkIn(shot, 430, 510, 395, 450)) << "nothing two rows above the snooze's middle";
    EXPECT_FALSE(inkIn(shot, 95, 545, 340, 389)) << "rows outside the area are clipped";
    EXPECT_FALSE(inkIn(shot, 95, 545, 661, 720));
    ui_test::expectProbes(shot, {{"between the columns' texts", 245, 525, kWhite}}, "picker_three_columns");
}

} // namespace
