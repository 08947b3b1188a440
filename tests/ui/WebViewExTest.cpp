/*
 * Checks how a web view gets its size and place from a layout element. The first two tests use the
 * form that also positions the view, turning a distance from the top of the screen into a y
 * counted from the bottom; the last uses the form that only sizes it.
 */
#include "ui/WebViewEx.h"

#include "data/DataManager.h"
#include "tests/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

using WebViewExTest = ui_test::UiWorld;

TEST_F(WebViewExTest, ThePlacedFormIsSizedUnscaledAndCentredOnItsBox)
{
    picojson::object e = ui_test::element(R"({"disp_w": 600, "disp_h": 800, "disp_x": 20, "disp_y": 100})");
    WebViewEx* view = WebViewEx::createFromSettingJsonKey(e);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(visibleHeight(), 960.0f);
    EXPECT_EQ(view->getContentSize(), Size(600, 800));
    // x is 20 + 600 / 2 = 320. The centre lies 100 + 800 / 2 = 500 below the top, so y is 960 -
    // 500 = 460.
    EXPECT_EQ(view->getPosition(), Vec2(320, 460));
    EXPECT_EQ(view->layoutRect, Rect(20, 100, 600, 800));
    EXPECT_EQ(view->layoutCenter, Vec2(320, 460));
    EXPECT_EQ(view->layoutScale, Vec2(1, 1));
    EXPECT_EQ(view->getScaleX(), 1.0f);
    EXPECT_EQ(view->getBoundingBox(), Rect(20, 60, 600, 800)) << "its position is its centre";
}

TEST_F(WebViewExTest, MissingKeysCountAsZeroAndTheCorrectionIsAddedBeforeCutting)
{
    // UiWorld::TearDown puts this static back to -1.
    DataManager::_displayMode = 0; // the 640x1136 corrections apply
    picojson::object e
        = ui_test::element(R"({"disp_h": 300.7, "disp_y": 10, "640x1136": {"rev_w": 12.9, "rev_h": 0.5, "rev_x": 3}})");
    WebViewEx* view = WebViewEx::createFromSettingJsonKey(e, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(12, 300)) << "int(0 + 12.9) × int(int(300.7) + 0.5)";
    EXPECT_EQ(view->getPositionX(), 0.0f) << "without disp_x the x stays";
    // 150 is half of the cut height 300, not of 300.7.
    EXPECT_EQ(view->getPositionY(), visibleHeight() - (10.0f + 150.0f));
}

TEST_F(WebViewExTest, TheSizedFormLeavesThePlaceToTheCaller)
{
    picojson::object e = ui_test::element(R"({"disp_w": 600, "disp_h": 800, "disp_x": 20, "disp_y": 100})");
    WebViewEx* view = WebViewEx::createFromSettingJsonKeyScale(e);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(600, 800));
    EXPECT_EQ(view->getPosition(), Vec2(0, 0));
    EXPECT_EQ(view->layoutRect, Rect(0, 0, 600, 800));
}

} // namespace
