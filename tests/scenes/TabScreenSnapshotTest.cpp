// A tab screen as a person sees it: the season's background with its strips and
// petals, the header with the title and clock, and the tab bar.
#include "tests/scenes/TabScreenWorld.h"

#include "core/Util.h"
#include "tests/support/SnapshotFile.h"

namespace {

using engine::Color4B;

class TabScreenSnapshotTest : public scenes_test::TabScreenWorld {};

TEST_F(TabScreenSnapshotTest, TheAlarmTabInSpringAtFivePastNine)
{
    setNow(2026, 4, 10, 9, 5);
    // Varied draws so that the petals spread over the screen.
    Util::setRandomSource([state = uint32_t{12345}]() mutable {
        state = state * 1103515245U + 12345U;
        return state >> 8;
    });
    scenes_test::TabScreenSetup setup = topSetup(3);
    setup.subBG = 1;
    setup.titleKey = 2;
    ASSERT_NE(runTabScreen(setup), nullptr);
    harness().stepSeconds(4.0);
    const engine::Image shot = shoot("tab_screen_alarm_spring");
    // The sample palette (scripts/sample_art/palette.py, tab_screens.py).
    const Color4B brown(122, 84, 66, 255);
    const Color4B paper(255, 253, 248, 255);
    const Color4B pink(244, 143, 177, 255);
    const Color4B cream(255, 250, 240, 255);
    const Color4B stripBlue(120, 170, 220, 255);
    struct Probe {
        const char* what;
        int x, row;
        Color4B colour;
        int tolerance;
    };
    const Probe probes[] = {
        {"the header frame's rim at the top", 200, 1, brown, 12},
        {"the header frame's paper", 270, 20, paper, 12},
        {"the selected alarm tab's face", 3 * 125 + 13 + 20, 960 - 10 - 20, pink, 14},
        {"the unselected character tab's face", 2 * 125 + 13 + 20, 960 - 10 - 20, cream, 14},
        {"the alarm type's top strip under the header", 600, 4, stripBlue, 16},
        {"the alarm type's bottom strip", 6, 958, stripBlue, 16},
    };
    for (const Probe& p : probes) {
        const Color4B seen = test_support::pixelAt(shot, p.x, p.row);
        EXPECT_TRUE(nearColour(seen, p.colour, p.tolerance)) << p.what << ": " << test_support::colourText(seen);
    }
    // The clock's brown digits over the frame's pink pill: 09, the colon, 05.
    const engine::Rect clock(344.0f, 960.0f - 66.0f, 116.0f, 56.0f);
    const int ink = test_support::countPixels(shot, clock, 960.0f, [&](const Color4B& c) {
        return nearColour(c, brown, 30);
    });
    EXPECT_GT(ink, 300) << "clock digits";
}

} // namespace
