// The frame play of the eye and mouth parts, the blink cycle and the lip cycle.
#include "home/CharacterAnimeParts.h"

#include "core/Util.h"
#include "home/CharacterPlayer.h"
#include "tests/home/CharacterWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The time that watch() counts for one stepFrame() call, also used as the unit of tolerance when
// times are compared.
constexpr double kFrame = 1.0 / 60.0;

// The visible frame of a part, -1 when none shows.
int visibleFrame(const CharacterLayer::AnimeParts* parts)
{
    // Doubles as the check that at most one frame shows: a second visible frame finds the value
    // already set and fails the test.
    int visible = -1;
    for (std::size_t i = 0; i < parts->getSprites().size(); ++i) {
        if (parts->getSprites()[i]->isVisible()) {
            EXPECT_EQ(visible, -1) << "two frames show";
            visible = static_cast<int>(i);
        }
    }
    return visible;
}

class CharacterAnimeTest : public home_test::CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        layer = makeLayer();
        ASSERT_NE(layer, nullptr);
    }
    // The visible frame each time it changes while the clock runs for `seconds`,
    // with the time of the change.
    std::vector<std::pair<double, int>> watch(const CharacterLayer::AnimeParts* parts, double seconds)
    {
        // The frame showing at the start is not recorded, so the first entry is the first real
        // change. Times come from the harness clock and can be subtracted from one another.
        std::vector<std::pair<double, int>> changes;
        int last = visibleFrame(parts);
        for (double t = 0.0; t < seconds; t += kFrame) {
            harness().stepFrame();
            const int now = visibleFrame(parts);
            if (now != last) {
                changes.emplace_back(harness().elapsedSeconds(), now);
                last = now;
            }
        }
        return changes;
    }
    static std::vector<int> framesOf(const std::vector<std::pair<double, int>>& changes)
    {
        std::vector<int> frames;
        for (const auto& change : changes) {
            frames.push_back(change.second);
        }
        return frames;
    }

    CharacterLayer* layer = nullptr;
};

// Takes the steps by hand to check the order of the frames apart from any timing. Frames run up to
// the last and back down: four frames give 1, 2, 3, 2, 1, 0, and neither end is shown twice.
TEST_F(CharacterAnimeTest, StepsPlayForwardsAndBack)
{
    const struct {
        int frames;
        int loops;
        std::vector<int> shown; // after each step
        // The value returned by each step; an empty list leaves it unchecked. With loops 0 and
        // three frames, the four steps 1, 2, 1, 0 return true, and the fifth returns false and
        // stays on frame 0.
        std::vector<bool> running;
    } cases[] = {
        {3, -1, {1, 2, 1, 0, 1, 2, 1, 0, 1}, {}},
        {3, 0, {1, 2, 1, 0, 0, 0}, {true, true, true, true, false, false}},
        {4, -1, {1, 2, 3, 2, 1, 0, 1, 2}, {}},
        {1, -1, {0, 0, 0, 0}, {}},
        {0, -1, {-1, -1, -1, -1}, {}},
        {0, 0, {-1, -1, -1}, {true, false, false}},
    };
    picojson::object part;
    part["template"] = picojson::value(picojson::object{{"image", picojson::value("akari_pose01_01_eye_00.png")}});
    for (const auto& c : cases) {
        CharacterLayer::AnimeParts* parts =
            CharacterLayer::AnimeParts::create(layer, layer->player->baseSprite.get(), part);
        ASSERT_NE(parts, nullptr);
        // The same picture serves for every frame, because the test looks at which sprite is
        // visible and not at what it shows.
        std::vector<std::string> files(static_cast<std::size_t>(c.frames), "akari_pose01_01_eye_00.png");
        ASSERT_TRUE(parts->changeSprites(files));
        // A timer that never fires in the test: the steps are taken by hand.
        ASSERT_TRUE(parts->start(&CharacterLayer::timerAnimeMouth, c.loops, 1000.0f));
        // A part that is already running refuses a second start.
        EXPECT_FALSE(parts->start(&CharacterLayer::timerAnimeMouth, c.loops, 1000.0f));
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const bool running = parts->updateAnime();
            EXPECT_EQ(visibleFrame(parts), c.shown[i]) << c.frames << " frames, loops " << c.loops << ", step " << i + 1;
            if (!c.running.empty()) {
                EXPECT_EQ(running, c.running[i]) << c.frames << " frames, step " << i + 1;
            }
        }
        parts->stop();
        // The cases share one body sprite, so each must take its frames away again. The child
        // count after the loop would otherwise exceed the three eye and four mouth frames.
        parts->clearSprites();
    }
    EXPECT_EQ(layer->player->baseSprite->getChildrenCount(), 7u) << "only the body's own frames stay";
}

TEST_F(CharacterAnimeTest, ABlinkShowsFramesOneTwoOneZeroThenWaits)
{
    for (uint32_t seed : {1u, 7u, 2024u}) {
        // A fixed seed makes the waits repeatable. The source has to be set before the new layer
        // is made, so that its blinks draw from it from the beginning.
        Util::setRandomSource([generator = std::mt19937(seed)]() mutable { return static_cast<uint32_t>(generator()); });
        layer->removeFromParent();
        layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        // Long enough for the two blinks, eight changes, demanded next, even when the waits come
        // out near their longest of 5 s.
        const auto changes = watch(layer->player->eyeParts.get(), 16.0);
        ASSERT_GE(changes.size(), 8u) << "seed " << seed;
        // Goes blink by blink, four changes each; a blink cut off by the end of the watch is
        // skipped.
        for (std::size_t i = 0; i + 3 < changes.size(); i += 4) {
            EXPECT_EQ(framesOf({changes.begin() + static_cast<long>(i), changes.begin() + static_cast<long>(i) + 4}),
                      (std::vector<int>{1, 2, 1, 0}))
                << "seed " << seed << " blink " << i / 4;
            for (std::size_t k = i + 1; k < i + 4; ++k) {
                EXPECT_NEAR(changes[k].first - changes[k - 1].first, 0.05, kFrame + 1e-6) << "seed " << seed;
            }
            if (i + 4 < changes.size()) {
                // Frame 0 rests one more step, then the wait, then the first step.
                const double wait = changes[i + 4].first - changes[i + 3].first - 0.1;
                // Two kinds of wait are valid: a short one of 0.3 s, which makes a double blink,
                // and a long one of 3.5 to 5 s. A gap of 0.4 s between changes is a wait of 0.3 s
                // after the two steps of 0.05 s are taken off, while a wait of 2 s would fail.
                EXPECT_TRUE(std::abs(wait - 0.3) <= 2 * kFrame || (wait >= 3.5 - 2 * kFrame && wait <= 5.0 + 2 * kFrame))
                    << "seed " << seed << " wait " << wait;
            }
        }
    }
}

TEST_F(CharacterAnimeTest, AFaceChangeMidBlinkRebuildsTheEyesAndTheBlinkGoesOn)
{
    CharacterLayer::EyeParts* eyes = layer->player->eyeParts.get();
    ASSERT_TRUE(harness().stepUntil([eyes] { return visibleFrame(eyes) == 2; }, 6.0));
    // False because a new face on the same pose needs no cross-fade.
    EXPECT_FALSE(layer->change("pose01", "3"));
    EXPECT_EQ(visibleFrame(eyes), 0);
    EXPECT_EQ(pictureOf(eyes->getSprites().at(0)), "akari_pose01_03_eye_00.png");
    EXPECT_TRUE(eyes->getRunning());
    // The rebuilt eyes show frame 0, but the place in the blink is kept: after frame 2 come 1 and
    // 0. Two steps of 0.05 s fit into the 0.12 s. A blink that had started afresh would show 1 and
    // 2.
    EXPECT_EQ(framesOf(watch(eyes, 0.12)), (std::vector<int>{1, 0}));
}

TEST_F(CharacterAnimeTest, LipsMoveOverFourFramesWhileALineIsSpoken)
{
    CharacterLayer::MouthParts* mouth = layer->player->mouthParts.get();
    ASSERT_EQ(mouth->getSprites().size(), 4u);
    ASSERT_TRUE(layer->startEvent("おはよう！", false));
    // Starting the event has set the lips moving, so a separate start is refused.
    EXPECT_FALSE(layer->startAnimeMouth()) << "already moving";
    // Just over seven steps of 0.1 s, which gives one full run up and back and the first step of
    // the next.
    const auto changes = watch(mouth, 0.71);
    EXPECT_EQ(framesOf(changes), (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
    for (std::size_t k = 1; k < changes.size(); ++k) {
        EXPECT_NEAR(changes[k].first - changes[k - 1].first, 0.1, kFrame + 1e-6);
    }
    EXPECT_TRUE(layer->endEvent(true, false));
    // Ending the event puts the mouth back on frame 0 wherever it was; here it was on frame 1.
    EXPECT_EQ(visibleFrame(mouth), 0);
    EXPECT_FALSE(mouth->getRunning());
    // Nothing is left to stop, which the return value reports.
    EXPECT_FALSE(layer->stopAnimeMouth());
    EXPECT_TRUE(watch(mouth, 0.5).empty());
}

} // namespace
