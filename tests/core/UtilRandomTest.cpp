/*
 * Checks the random helpers of Util by swapping the raw 32-bit source behind them. The fixture
 * installs either a fixed cycle of draws, for exact results, or a seeded generator, for repeatable
 * statistics, and both count their draws in one shared counter. Clearing the source brings back
 * the production one, which some tests use directly.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

namespace {

class UtilRandomTest : public ::testing::Test {
protected:
    // The installed sources capture this fixture, so they must be removed before it is destroyed.
    void TearDown() override { Util::setRandomSource({}); }

    // The raw draws cycle through values; draws() counts them.
    void useDraws(std::vector<uint32_t> values)
    {
        // The list must not be empty, since its size is the divisor. The counter carries on across
        // calls, so a second list need not start at its first value.
        Util::setRandomSource([this, values]() { return values[draws_++ % values.size()]; });
    }
    void useSeededGenerator(uint32_t seed)
    {
        // The lambda is mutable because each draw advances the generator it owns.
        Util::setRandomSource([this, generator = std::mt19937(seed)]() mutable {
            ++draws_;
            return static_cast<uint32_t>(generator());
        });
    }
    size_t draws() const { return draws_; }

private:
    size_t draws_ = 0;
};

TEST_F(UtilRandomTest, RangeMapsTheRawDraw)
{
    struct Case {
        int lo;
        int hi;
        uint32_t draw;
        int expected;
    };
    // The result fits lo + draw % (hi - lo + 1): for 0..5, 7 % 6 gives 1. The full int range has
    // 2^32 values, one more than a 32-bit width can hold. With swapped bounds the answer is lo.
    const Case cases[] = {
        {3, 3, 12345, 3},
        {0, 5, 7, 1},
        {-2, 2, 0xFFFFFFFFu, -2},
        {10, 20, 10, 20},
        {INT_MIN, INT_MAX, 0, INT_MIN},
        {INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MAX},
        {-1, INT_MAX, 0x80000000u, INT_MAX},
        {5, 1, 3, 5},
        {INT_MAX, INT_MIN, 3, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        useDraws({c.draw});
        EXPECT_EQ(Util::getRandom(c.lo, c.hi), c.expected);
    }
}

TEST_F(UtilRandomTest, SingleBoundRangesFromZero)
{
    // Twelve draws run twice through the six values, as the bound 5 is included.
    useDraws({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        seen.insert(Util::getRandom(5));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(UtilRandomTest, ProductionSourceCoversTheRange)
{
    std::set<int> seen;
    // With even draws, the chance that 600 rolls miss one of six values is negligible.
    for (int i = 0; i < 600; ++i) {
        const int value = Util::getRandom(0, 5);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_NE(Util::generateUserID(), Util::generateUserID());
}

TEST_F(UtilRandomTest, DiceFollowsTheWeights)
{
    useSeededGenerator(20240301);
    const int weights[] = {0, 70};
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        const int outcome = Util::getDice(weights, 2);
        ASSERT_TRUE(outcome == 0 || outcome == 1);
        ones += outcome;
    }
    // The weight 70 acts as a percentage and outcome 0 takes the rest. The standard deviation is
    // about 46, so 300 is a wide margin.
    EXPECT_NEAR(ones, 7000, 300);
}

TEST_F(UtilRandomTest, DiceWithoutWeightsDrawsOnceAndGivesZero)
{
    // The weight at index 0 is ignored, even at 99, and a negative one counts as nothing.
    const int zeros[] = {99, 0, 0, -5};
    useSeededGenerator(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Util::getDice(zeros, 4), 0);
    }
    EXPECT_EQ(draws(), 50u);
    EXPECT_EQ(Util::getDice(nullptr, 3), 0);
    EXPECT_EQ(Util::getDice(zeros, 0), 0);
}

TEST_F(UtilRandomTest, DiceStopsWhenAllSlotsAreFilled)
{
    useSeededGenerator(11);
    // 80 + 80 exceeds 100, so the second weight gets only what is left and nothing remains for
    // outcome 0.
    const int overfull[] = {0, 80, 80};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int outcome = Util::getDice(overfull, 3);
        ASSERT_NE(outcome, 0) << "every slot is taken";
        seen.insert(outcome);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));

    const int single[] = {0, 1000};
    EXPECT_EQ(Util::getDice(single, 2), 1);
}

TEST_F(UtilRandomTest, UserIDMapsDrawsToDigitsAndLetters)
{
    std::vector<uint32_t> values;
    for (uint32_t v = 0; v < 62; ++v) {
        values.push_back(v);
    }
    useDraws(values);
    // Forty draws give 10 digits, 26 capitals and a to d. The next ID goes on at draw 40, which is
    // "e", and has 22 letters before the cycle restarts.
    EXPECT_EQ(Util::generateUserID(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    EXPECT_EQ(Util::generateUserID().substr(0, 22), "efghijklmnopqrstuvwxyz");

    Util::setRandomSource({});
    const std::string id = Util::generateUserID();
    ASSERT_EQ(id.size(), 40u);
    for (char c : id) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    }
}

} // namespace
