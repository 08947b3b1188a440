// The home widgets together as a person sees them: the clock at the top, the
// favourite gauge and the sub-menu row (kept as build/snapshots/home_widgets.png).
#include "data/DataManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Scene.h"
#include "home/MainDateLayer.h"
#include "home/MainFavoriteLayer.h"
#include "home/MainSubMenuLayer.h"
#include "save/SaveManager.h"
#include "tests/home/CharacterWorld.h"
#include "tests/support/LocalTime.h"
#include "tests/support/SnapshotFile.h"
#include "ui/NumberLayer.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using test_support::colourText;
using test_support::pixelAt;

class HomeWidgetsSnapshotTest : public home_test::CharacterWorld,
                                public MainFavoriteLayer::Callback,
                                public MainSubMenuLayer::Callback {
protected:
    void onClickFavoriteLayer(MainFavoriteLayer* /*layer*/) override {}
    void onSelectedSubMenu(MainSubMenuLayer* /*layer*/, MainCommon::SubMenu /*menu*/) override {}
};

TEST_F(HomeWidgetsSnapshotTest, TheClockGaugeAndSubMenuStandWhereTheLayoutPutsThem)
{
    engine::DeviceClock::setFixedMillis(test_support::localMillis(2027, 1, 5, 9, 5));
    ASSERT_TRUE(SaveManager::getInstance()->setFavoriteValue(10, DataManager::getInstance()->nowCharaID));
    MainDateLayer* clock = MainDateLayer::create();
    MainFavoriteLayer* gauge = MainFavoriteLayer::create(this);
    MainSubMenuLayer* menu = MainSubMenuLayer::create("main", this);
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(menu, nullptr);
    gauge->setPosition(580.0f, 500.0f);
    menu->setPosition(0.0f, 200.0f);
    scene()->addChild(gauge, 2);
    scene()->addChild(menu, 2);
    scene()->addChild(clock, 3);
    harness().stepFrame();

    const engine::Image shot = test_support::keepSnapshot(scene(), "home_widgets");
    ASSERT_GT(shot.getWidth(), 0);
    // The present button's face (pink), left of its gift, in the row's lower part.
    const Color4B face = pixelAt(shot, 75, 960 - 230);
    EXPECT_TRUE(test_support::colourNear(face, Color4B(252, 214, 226, 255))) << colourText(face);
    // The lowest heart is filled, the top one empty (grey).
    const engine::Vec2 low = harness().screenCentre(gauge->getIconLayers()[0]->getDigitSprites()[0]);
    const engine::Vec2 high = harness().screenCentre(gauge->getIconLayers()[2]->getDigitSprites()[0]);
    const Color4B filled = pixelAt(shot, static_cast<int>(low.x), 960 - static_cast<int>(low.y) + 3);
    const Color4B empty = pixelAt(shot, static_cast<int>(high.x), 960 - static_cast<int>(high.y) + 3);
    EXPECT_TRUE(test_support::colourNear(filled, Color4B(244, 143, 177, 255))) << colourText(filled);
    EXPECT_TRUE(test_support::colourNear(empty, Color4B(190, 190, 190, 255))) << colourText(empty);
    // The clock's digits leave brown ink in the time row.
    const engine::Rect hour = harness().screenBox(clock->getHour());
    const int ink = test_support::countPixels(shot, hour, 960.0f, [](const Color4B& c) {
        return test_support::colourNear(c, Color4B(122, 84, 66, 255), 20);
    });
    EXPECT_GT(ink, 100) << "hour box " << hour.origin.x << "," << hour.origin.y;
}

} // namespace
