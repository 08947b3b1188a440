// A list as a person sees it, on the sample pictures: twenty buttons in a 600-high
// list over a white screen, scrolled to the middle, drawn only inside the list's
// view, with the sample scroll bar halfway down; a visible row answers a tap where
// it stands, a row scrolled out of the view does not. Kept under <build>/snapshots/.
#include "data/JsonTableManager.h"
#include "engine/base/Scene.h"
#include "engine/render/LayerColor.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/SampleScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;

// The sample palette (scripts/sample_art/palette.py).
const Color4B kPink(244, 143, 177, 255);
const Color4B kBrown(122, 84, 66, 255);
const Color4B kWhite(255, 255, 255, 255);

// A colour at an opacity over white.
Color4B overWhite(const Color4B& c, int opacity)
{
    auto mix = [opacity](int v) { return static_cast<uint8_t>((v * opacity + 255 * (255 - opacity)) / 255); };
    return Color4B(mix(c.r), mix(c.g), mix(c.b), 255);
}

class ScrollListSnapshotTest : public ui_test::SampleScreenWorld {
protected:
    void SetUp() override
    {
        SampleScreenWorld::SetUp();
        harness().view()->setDPI(160);
    }

    std::vector<int> clicks;
};

TEST_F(ScrollListSnapshotTest, TwentyButtonsClippedToTheViewScrolledToTheMiddleWithTheBar)
{
    scene()->addChild(engine::LayerColor::create(kWhite), -1);
    auto* list = new ScrollViewEx();
    ASSERT_TRUE(list->init());
    list->autorelease();
    list->setViewSize(Size(640, 600));
    list->setPosition(0, 180);
    list->setDirection(ScrollViewClone::VERTICAL);
    scene()->addChild(list);
    ScrollBar* bar = ScrollBar::create(list, 0);
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
    list->setScrollBar(bar);
    list->clearMenuArray();
    list->setContainer(engine::Layer::create());

    // The sample's pink button, 240 × 50, in rows 60 apart centred at container y
    // 1160 − 60 i.
    picojson::object* yes = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                            "widget_sample");
    ASSERT_NE(yes, nullptr);
    picojson::object element = yes->at("button_yes").get<picojson::object>();
    std::vector<MenuEx*> rows;
    for (int i = 0; i < 20; ++i) {
        MenuEx* row = MenuEx::createFromSettingJsonKey(element, true, engine::Color3B::GRAY, 48,
                                                       [this, i](engine::Ref*) { clicks.push_back(i); }, nullptr,
                                                       nullptr, Size(240, 50));
        ASSERT_NE(row, nullptr);
        row->setPosition(320.0f, 1160.0f - 60.0f * static_cast<float>(i));
        list->addChild(row);
        list->setMenuArray(row);
        rows.push_back(row);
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
    EXPECT_TRUE(clicks.empty()) << "a drag clicks nothing";

    const engine::Image shot = test_support::keepSnapshot(scene(), "scroll_list_middle");
    ASSERT_EQ(shot.getHeight(), 960);
    // Rows count from the top of the picture. On screen row i is centred at
    // y 1040 − 60 i (row 920 − (1040 − 60 i)): row 4 straddles the view's top edge
    // (row 180), row 14 its bottom edge (row 780). The bar, 8 wide at the right edge,
    // is 300 long and centred at row 480.
    const Color4B bar45 = overWhite(kBrown, 114);
    ui_test::expectProbes(shot, {
        {"row 5, inside", 320, 226, kPink},
        {"row 10, inside", 320, 526, kPink},
        {"row 4 just outside the top edge", 320, 179, kWhite},
        {"row 3 outside the view", 320, 100, kWhite},
        {"row 14 at the bottom edge", 320, 779, kPink},
        {"row 14 just outside the bottom edge", 320, 780, kWhite},
        {"row 15 outside the view", 320, 820, kWhite},
        {"beside a row", 150, 226, kWhite},
        {"the bar's middle", 636, 480, bar45},
        {"the bar's top end", 636, 336, bar45},
        {"above the bar", 636, 326, kWhite},
        {"below the bar", 636, 634, kWhite},
    }, "scroll_list_middle");
    // The edge of row 4's picture (its shadow) shows right at the top edge.
    EXPECT_FALSE(test_support::colourNear(test_support::pixelAt(shot, 320, 180), kWhite, 40));

    // A person taps the rows where they stand: row 8 clicks; row 2 stands above the
    // view, hidden, and takes no tap.
    harness().tapNode(rows[8]);
    harness().tapNode(rows[2]);
    EXPECT_EQ(clicks, std::vector<int>{8});
}

} // namespace
