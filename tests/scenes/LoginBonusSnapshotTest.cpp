// The login-bonus screen's final picture: the darkened card with every stamp, the
// figures and the balloon in front.
#include "tests/scenes/LoginBonusWorld.h"

#include "tests/support/SnapshotFile.h"
#include "tests/ui/SamplePalette.h"
#include "tests/ui/SampleScreenWorld.h"

namespace {

using engine::Color4B;

class LoginBonusSnapshotTest : public scenes_test::LoginBonusWorld {};

TEST_F(LoginBonusSnapshotTest, TheFinalPictureOfDaySeven)
{
    open(6);
    stepTo(0.2);
    // The touch skips to the end state, so the shot needs no wait for the timeline. One more frame
    // runs before it is taken.
    harness().tap({320.0f, 600.0f});
    harness().stepFrame();
    const engine::Image shot = shoot("login_bonus_final");
    ASSERT_GT(shot.getWidth(), 0);
    // The sample palette (scripts/sample_art/palette.py), and its colours under the
    // overlay at 192 (a quarter of the colour left).
    using ui_test::palette::kBrown;
    using ui_test::palette::kWhite;
    const Color4B heroineHair(246, 196, 214, 255);
    // SetUp()'s draws 0 and 1 pick characters 0 and 1, and the smaller id stands at the left.
    // Three figures 150 wide leave gaps of 47.5, so akari covers x 47.5 to 197.5 and the heroine
    // 245 to 395.
    const Color4B akariHair(196, 110, 86, 255);
    // The overlay leaves (255 - 192) / 255 of each channel, so 255 becomes 63.
    const Color4B darkPaper(63, 63, 61, 255);
    const Color4B darkPink(60, 35, 44, 255);
    const Color4B darkStampRed(54, 18, 20, 255);
    // Each probe is a name, x, y and the expected colour. Here y counts down from the top, unlike
    // node positions: the ribbon is at 50 and the figures are at 800.
    ui_test::expectProbes(shot,
                          {
                              {"the balloon's left inside", 110, 690, kWhite},
                              {"the balloon's right inside", 530, 660, kWhite},
                              {"the balloon's outline", 88, 690, kBrown},
                              {"the heroine's hair, in the middle, not darkened", 285, 800, heroineHair},
                              {"akari's hair at the left, not darkened", 100, 800, akariHair},
                              {"the card's paper under the overlay", 20, 300, darkPaper},
                              {"the card's paper between the rows", 300, 510, darkPaper},
                              {"the title ribbon under the overlay", 150, 50, darkPink},
                              {"day 7's stamp ring, pressed on", 462, 531, darkStampRed},
                          },
                          "login_bonus_final");
    for (const char* day : {"1日目", "2日目", "4日目"}) {
        EXPECT_TRUE(hasInk(shot, harness().findLabel(day))) << day;
    }
}

} // namespace
