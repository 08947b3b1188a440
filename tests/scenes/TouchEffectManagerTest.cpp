// The touch bursts: the pool of 25, how a burst of sparks flies and ends.
#include "tests/scenes/TabScreenWorld.h"

#include "scenes/TouchEffect.h"
#include "scenes/TouchEffectManager.h"

#include <cmath>

namespace {

class TouchEffectManagerTest : public scenes_test::TabScreenWorld {};

TEST_F(TouchEffectManagerTest, TheTwentySixthBurstIsRefusedAndTheFirstToFinishReused)
{
    TouchEffectManager effects;
    ASSERT_TRUE(effects.init(scene(), TouchEffectManager::Type{0}));
    ASSERT_EQ(effects.getEffects().size(), 25U);
    // The pool keeps its own reference, so this pointer stays good after the burst has left the
    // scene.
    BaseEffect* first = effects.getEffects().front().get();
    ASSERT_TRUE(effects.start({100.0f, 100.0f}, 5));
    EXPECT_EQ(first->getParent(), scene());
    EXPECT_EQ(first->getLocalZOrder(), 5);
    // The head start separates the first burst from the rest: after the later 0.25 s it is 0.45 s
    // old and over, while the other 24 are still playing.
    harness().stepSeconds(0.2);
    for (int i = 1; i < 25; ++i) {
        ASSERT_TRUE(effects.start({200.0f, 200.0f}, 5)) << "burst " << i + 1;
    }
    EXPECT_FALSE(effects.start({300.0f, 300.0f}, 5)) << "all 25 are playing";
    harness().stepSeconds(0.25);
    EXPECT_FALSE(first->isAnimating());
    EXPECT_EQ(first->getParent(), nullptr) << "a finished burst leaves the screen";
    ASSERT_TRUE(effects.start({300.0f, 300.0f}, -1));
    EXPECT_EQ(first->getParent(), scene()) << "the first to finish plays again";
    EXPECT_EQ(first->getPosition(), engine::Vec2(300.0f, 300.0f));
    // Stopping must end the bursts that are still under way, not just the finished ones.
    EXPECT_TRUE(effects.stop());
    for (const engine::RefPtr<BaseEffect>& effect : effects.getEffects()) {
        EXPECT_FALSE(effect->isAnimating());
        EXPECT_EQ(effect->getParent(), nullptr);
    }
}

TEST_F(TouchEffectManagerTest, AnotherKindLeavesAnEmptyPool)
{
    TouchEffectManager effects;
    // A valid kind fills the pool first, so the refusal below also shows that the old effects are
    // dropped.
    ASSERT_TRUE(effects.init(scene(), TouchEffectManager::Type{1}));
    EXPECT_EQ(effects.getEffects().size(), 25U);
    EXPECT_FALSE(effects.init(scene(), TouchEffectManager::Type{2}));
    EXPECT_TRUE(effects.getEffects().empty());
    EXPECT_FALSE(effects.start({10.0f, 10.0f}, 0));
}

TEST_F(TouchEffectManagerTest, SparksFlyOutAtThirtySixDegreeStepsAndAreGoneAfterPointFourSeconds)
{
    TouchEffectManager effects;
    ASSERT_TRUE(effects.init(scene(), TouchEffectManager::Type{0}));
    // A draw is lo + raw % span, so equal raw values send all ten sparks equally far and one
    // distance fits every check.
    scriptRandom({}, 100); // every distance 150
    ASSERT_TRUE(effects.start({320.0f, 480.0f}, 9995));
    BaseEffect* burst = effects.getEffects().front().get();
    ASSERT_EQ(burst->getChildren().size(), 10U);
    harness().stepSeconds(0.2);
    int i = 0;
    for (engine::Node* particle : burst->getChildren()) {
        const engine::Vec2 at = particle->getPosition();
        const double degrees = std::atan2(at.y, at.x) * 180.0 / M_PI;
        // atan2 answers between -180 and 180, so the angle is shifted into 0 to 360: spark 6, at
        // 216 degrees, comes out as -144.
        EXPECT_NEAR(std::fmod(degrees + 360.0, 360.0), 36.0 * i, 0.01) << "particle " << i;
        // Expects 75 units. Sparks cover 375 units a second, so the tolerance of 6 allows about 16
        // ms of frame timing.
        EXPECT_NEAR(std::hypot(at.x, at.y), 150.0 * 0.2 / 0.4, 6.0) << "half way at half time";
        EXPECT_GT(particle->getOpacity(), 0) << "faded in";
        ++i;
    }
    // Makes 0.41 s in all, just past the burst's end.
    harness().stepSeconds(0.21);
    EXPECT_FALSE(burst->isAnimating());
    EXPECT_TRUE(burst->getChildren().empty());
    EXPECT_EQ(burst->getParent(), nullptr);
}

} // namespace
