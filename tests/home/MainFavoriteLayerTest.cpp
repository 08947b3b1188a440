// The favourite gauge on the sample layout: an 80 x 200 frame with 40-pixel hearts.
#include "home/MainFavoriteLayer.h"

#include "data/DataManager.h"
#include "engine/base/Scene.h"
#include "save/SaveManager.h"
#include "tests/home/CharacterWorld.h"
#include "ui/MenuEx.h"
#include "ui/NumberLayer.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

// Stands in as the gauge's owner and collects the gauges reported by taps, so a test can check
// both how many reports came and from whom.
class MainFavoriteLayerTest : public home_test::CharacterWorld, public MainFavoriteLayer::Callback {
protected:
    MainFavoriteLayer* makeGauge(int points)
    {
        // Stored before the gauge is made, so that its first frame already shows these points.
        EXPECT_TRUE(SaveManager::getInstance()->setFavoriteValue(points, DataManager::getInstance()->nowCharaID));
        MainFavoriteLayer* gauge = MainFavoriteLayer::create(this);
        if (gauge != nullptr) {
            gauge->setPosition(500.0f, 400.0f);
            scene()->addChild(gauge, 2);
            harness().stepFrame();
        }
        return gauge;
    }
    // The cells the hearts show, lowest first: "0" empty, "1" filled, "2" full.
    static std::string cells(const MainFavoriteLayer* gauge)
    {
        std::string text;
        for (const NumberLayer* icon : gauge->getIconLayers()) {
            // The cell is found from the texture offset: with 40-pixel cells an offset of 80 gives
            // column 2, a full heart. The half added below rounds away float error.
            const float column = icon->getDigitSprites()[0]->getTextureRect().origin.x / icon->getCellSize().width;
            text += static_cast<char>('0' + static_cast<int>(column + 0.5f));
        }
        return text;
    }
    void onClickFavoriteLayer(MainFavoriteLayer* layer) override { clicked.push_back(layer); }

    std::vector<MainFavoriteLayer*> clicked;
};

TEST_F(MainFavoriteLayerTest, EveryTenPointsFillAHeartAndThirtyMakeThemAllFull)
{
    const struct {
        int points;
        const char* cells;
    } cases[] = {{-1, "000"}, {0, "000"}, {9, "000"}, {10, "100"}, {25, "110"},
                 {29, "110"}, {30, "222"}, {45, "222"}};
    // The cases sit on both sides of each limit that matters: 9 fills nothing and 10 one heart, 29
    // still shows two, and 30 turns all three to the full cell. Points below zero or above 30
    // change nothing more.
    for (const auto& c : cases) {
        MainFavoriteLayer* gauge = makeGauge(c.points);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(cells(gauge), c.cells) << c.points << " points";
        // Taken out again so that the gauges of earlier cases do not pile up in the scene.
        gauge->removeFromParent();
    }
}

TEST_F(MainFavoriteLayerTest, TheHeartsStandEvenlyInTheFrameAndATapReportsTheGauge)
{
    MainFavoriteLayer* gauge = makeGauge(10);
    ASSERT_NE(gauge, nullptr);
    MenuEx* frame = harness().findFirst<MenuEx>(gauge);
    ASSERT_NE(frame, nullptr);
    const engine::Rect box = harness().screenBox(frame);
    EXPECT_EQ(box.size, engine::Size(80.0f, 200.0f));
    // Three 40-pixel hearts leave 80 of the 200 pixels, shared as four gaps of 20. The lowest
    // centre is therefore at 20 + 20 = 40, and each next one is 60 higher.
    const float expected[] = {40.0f, 100.0f, 160.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Vec2 heart = harness().screenCentre(gauge->getIconLayers()[i]->getDigitSprites()[0]);
        EXPECT_FLOAT_EQ(heart.y - box.getMinY(), expected[i]) << "heart " << i;
        EXPECT_FLOAT_EQ(heart.x, box.getMidX());
    }
    EXPECT_EQ(gauge->getContentSize(), engine::Size(80.0f, 200.0f));

    // The tap lands on the top heart, which is empty at 10 points, and must still count as a tap
    // on the gauge.
    harness().tap(harness().screenCentre(gauge->getIconLayers()[2]));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], gauge);
}

TEST_F(MainFavoriteLayerTest, AGaugeWithoutAnOwnerIsRefused)
{
    EXPECT_EQ(MainFavoriteLayer::create(nullptr), nullptr);
}

} // namespace
