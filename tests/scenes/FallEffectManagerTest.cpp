// The falling pictures: the season's kind, where a spawn starts, how it moves and
// when it goes.
#include "tests/scenes/TabScreenWorld.h"

#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "scenes/FallEffect.h"
#include "scenes/FallEffectManager.h"
#include "ui/SpriteEx.h"

#include <cmath>

namespace {

class FallEffectManagerTest : public scenes_test::TabScreenWorld {
protected:
    FallEffectManager* addManager(int type)
    {
        FallEffectManager* manager = FallEffectManager::create(FallEffectManager::Type{type});
        scene()->addChild(manager);
        return manager;
    }
    picojson::object& effectLayout()
    {
        return *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "effect");
    }
};

TEST_F(FallEffectManagerTest, TheSeasonPicksTheKindAndItsPace)
{
    struct Case {
        int month;
        int type;
        int shortest, longest;
    };
    const Case cases[] = {{1, 4, 125, 250}, {4, 0, 125, 250}, {7, 2, 500, 1000}, {10, 3, 125, 250}};
    for (const Case& c : cases) {
        setNow(2026, c.month, 15);
        FallEffectManager* manager = FallEffectManager::createSeason();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getType(), c.type) << "month " << c.month;
        EXPECT_EQ(manager->getShortestInterval(), c.shortest) << "month " << c.month;
        EXPECT_EQ(manager->getLongestInterval(), c.longest) << "month " << c.month;
    }
    // The interval is drawn between the bounds, both included.
    setNow(2026, 7, 15);
    FallEffectManager* summer = FallEffectManager::createSeason();
    scriptRandom({500});
    ASSERT_TRUE(summer->start());
    EXPECT_FLOAT_EQ(summer->getNextInterval(), 1.0f);
    EXPECT_FALSE(summer->start()) << "a running manager refuses a second start";
}

TEST_F(FallEffectManagerTest, ASpawnStartsAboveTheTopAndFallsByItsDrawnSpeeds)
{
    FallEffectManager* manager = addManager(0);
    const float height = harness().visibleSize().height;
    // Picture 0, scale 100 %, direction 120°, speeds 3.00 and 2.00, turn 0.80°,
    // opacity 80 %, no mirror; y 30 above the top; x draw 300 (-20 + 320).
    scriptRandom({0, 20, 60, 220, 120, 160, 50, 0, 20, 320}, 1);
    manager->occ();
    manager->resetTime(); // the next spawn is 126 ms away
    ASSERT_EQ(manager->getEffects().size(), 1U);
    BaseFallEffect* effect = manager->getEffects().front();
    EXPECT_EQ(effect->getContentSize(), engine::Size(28.0f, 28.0f));
    EXPECT_FLOAT_EQ(effect->getPositionY(), std::trunc(height + 30.0f + 14.0f));
    EXPECT_FLOAT_EQ(effect->getPositionX(), 300.0f);
    EXPECT_GT(effect->getPositionY() - 14.0f, height) << "wholly above the screen";
    EXPECT_NEAR(effect->getVelocity().x, 3.0 * std::cos(120.0 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(effect->getVelocity().y, 2.0 * std::sin(120.0 * M_PI / 180.0), 1e-5);

    // A tick without a due spawn moves it by the velocity (no nudge: draws give 1).
    const engine::Vec2 before = effect->getPosition();
    manager->updateTimer(0.001f);
    EXPECT_NEAR(effect->getPositionX(), before.x + effect->getVelocity().x, 1e-4);
    EXPECT_NEAR(effect->getPositionY(), before.y - effect->getVelocity().y, 1e-4);

    // Falling below the bottom ends it; the tick after removes it.
    effect->setPositionY(-14.0f + effect->getVelocity().y - 0.5f);
    manager->updateTimer(0.001f);
    EXPECT_FALSE(effect->isAnimating());
    EXPECT_EQ(effect->getParent(), manager) << "still there on the tick it left the screen";
    manager->updateTimer(0.001f);
    EXPECT_TRUE(manager->getEffects().empty());
    EXPECT_TRUE(manager->getChildren().empty());
}

TEST_F(FallEffectManagerTest, RunningItKeepsPicturesFallingAcrossTheScreen)
{
    scriptRandom({}, 7);
    FallEffectManager* manager = addManager(0);
    ASSERT_TRUE(manager->start());
    harness().stepSeconds(3.0);
    EXPECT_GE(manager->getEffects().size(), 5U) << "one spawn every 125-250 ms";
    for (BaseFallEffect* effect : manager->getEffects()) {
        EXPECT_LT(effect->getPositionY(), harness().visibleSize().height + 60.0f);
    }
}

TEST_F(FallEffectManagerTest, APictureTooWideToDriftInIsSkippedNotDrawnForEver)
{
    // 1360 wide after the 80 % scale: half of it is more than the screen plus 20.
    effectLayout()["fall_effect_list01"] = picojson::value(picojson::array{picojson::value(
        ui_test::element(R"({"image": "fall_petal_01.png", "disp_w": 1700, "disp_h": 28})"))});
    FallEffectManager* manager = addManager(0);
    scriptRandom({}, 0); // direction 60°: drifting right
    manager->occ();
    EXPECT_TRUE(manager->getEffects().empty());
    EXPECT_TRUE(manager->getChildren().empty());
    EXPECT_TRUE(harness().log().contains("spawn skipped"));
}

TEST_F(FallEffectManagerTest, SnowFallsStraightAndFadesBelowItsLine)
{
    FallEffectManager* manager = addManager(4);
    // Picture 0, scale 80 %, speeds 1.50 and 1.00, opacity 80 % (204), no mirror,
    // fade line at 30 % of the height; then y and x.
    scriptRandom({0, 30, 70, 20, 50, 0, 10, 0, 100}, 1);
    manager->occ();
    manager->resetTime();
    ASSERT_EQ(manager->getEffects().size(), 1U);
    auto* snow = dynamic_cast<FallEffect05*>(manager->getEffects().front());
    ASSERT_NE(snow, nullptr);
    const float height = harness().visibleSize().height;
    EXPECT_GT(snow->getVelocity().x, 0.0f);
    EXPECT_LT(snow->getVelocity().x, 1e-9f);
    EXPECT_FLOAT_EQ(snow->getVelocity().y, 1.0f);
    EXPECT_EQ(snow->getFadeLine(), static_cast<int>(height - 0.7f * height));
    auto* picture = dynamic_cast<SpriteEx*>(snow->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getOpacity(), 204);
    manager->updateTimer(0.001f);
    EXPECT_EQ(picture->getOpacity(), 204) << "above the line";
    snow->setPositionY(static_cast<float>(snow->getFadeLine()));
    manager->updateTimer(0.001f);
    manager->updateTimer(0.001f);
    EXPECT_EQ(picture->getOpacity(), 202);
}

} // namespace
