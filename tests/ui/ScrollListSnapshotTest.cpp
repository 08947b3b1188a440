// A list as a person sees it: twenty buttons in a 600-high list over a white screen,
// scrolled to the middle, drawn only inside the list's view, with the bar halfway.
// The picture is kept under build/snapshots/ for people to look at.
#include "engine/base/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Snapshot.h"
#include "tests/ui/NineSliceWorld.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::Size;
using engine::Vec2;
using ui_test::RGBA;

using ScrollListSnapshotTest = ui_test::ScrollWorld;

TEST_F(ScrollListSnapshotTest, TwentyButtonsClippedToTheViewScrolledToTheMiddleWithTheBar)
{
    scene()->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), -1);
    // Rows 60 apart, centred at container y 1160 − 60 i.
    ScrollViewEx* list = addList(Size(640, 600), Vec2(0, 180), ScrollViewClone::VERTICAL);
    ScrollBar* bar = ScrollBar::create(list, 0);
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
    list->setScrollBar(bar);
    for (int i = 0; i < 20; ++i) {
        addRow(list, "row" + std::to_string(i), Vec2(320, 1160.0f - 60.0f * static_cast<float>(i)));
    }
    ASSERT_TRUE(list->ready(1200, 1));
    // A drag of 299.5 points up that slows to half a point before the finger lifts:
    // the content glides that half point on and rests in the middle.
    harness().touchDown(Vec2(600, 300));
    harness().touchMove(Vec2(600, 310));
    for (int step = 1; step <= 29; ++step) {
        harness().touchMove(Vec2(600, 310.0f + 10.0f * static_cast<float>(step)));
    }
    harness().touchMove(Vec2(600, 609.0f));
    harness().touchMove(Vec2(600, 609.5f));
    harness().touchUp(Vec2(600, 609.5f));
    harness().stepSeconds(1.0);
    ASSERT_EQ(list->getContentOffset().y, -300.0f);

    const std::string shots = std::string(CHARACLOCK_SNAPSHOT_DIR) + "/";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(engine::snapshot(scene(), shots + "scroll_list_middle.png"));
    const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(shots + "scroll_list_middle.png");
    engine::Image image;
    ASSERT_TRUE(bytes.has_value() && image.initWithImageData(bytes->data(), bytes->size()));

    // On screen row i is centred at 1040 − 60 i: row 4 straddles the view's top edge
    // (y 780), row 14 its bottom edge (y 180). The bar is 300 long, centred at 480.
    const RGBA red{255, 0, 0, 255};
    const RGBA white{255, 255, 255, 255};
    struct Probe {
        int x;
        int y;
        RGBA expected;
        const char* what;
    };
    const Probe probes[] = {
        {320, 740, red, "row 5, inside"},   {320, 440, red, "row 10, inside"},
        {320, 778, red, "row 4 below the top edge"}, {320, 781, white, "row 4 above the top edge"},
        {320, 860, white, "row 3 outside the view"}, {320, 181, red, "row 14 above the bottom edge"},
        {320, 178, white, "row 14 below the bottom edge"}, {320, 140, white, "row 15 outside the view"},
        {265, 740, white, "beside a row"},
        {637, 480, RGBA{141, 255, 141, 255}, "the bar at 45 %"}, {637, 631, white, "above the bar"},
        {637, 328, white, "below the bar"},  {637, 629, RGBA{141, 255, 141, 255}, "the bar's top"},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(ui_test::pixelAt(image, probe.x, probe.y), probe.expected) << probe.what;
    }
}

} // namespace
