// A door scene change caught while the doors are shut.
#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"

namespace {

using engine::Color4B;
using ui_test::RecordingScreen;

// Stops a door change at the moment the loading text appears, takes a picture and compares single
// pixels with the colours expected there. The same label is then used to check that the text is
// drawn and stands near the bottom left corner.
class BaseSceneSnapshotTest : public ui_test::ScreenWorld {};

TEST_F(BaseSceneSnapshotTest, HalfwayThroughAChangeTheDoorsAreShut)
{
    RecordingScreen* home = runScreen("home");
    ASSERT_TRUE(home->changeScene(factory("next"), true, false));
    engine::Label* loading = nullptr;
    // The loading text comes up when the doors have shut and before the next screen is built, so
    // its first appearance marks the frame to catch. The pointer found here is used again below.
    ASSERT_TRUE(harness().stepUntil([&] {
        for (engine::Label* label : harness().findAll<engine::Label>()) {
            if (label->getString() == "読み込み中") {
                loading = label;
            }
        }
        return loading != nullptr;
    }, 1.0));
    const engine::Image shot = shoot("scene_change_doors_closed");
    // The sample palette (scripts/sample_art/palette.py) and the handle's dark inlay.
    const Color4B brown(122, 84, 66, 255);
    const Color4B cream(255, 250, 240, 255);
    const Color4B inlay(60, 40, 32, 255);
    struct Probe {
        const char* what;
        int x, row;
        Color4B colour;
    };
    // On a screen 640 wide the doors meet at 320: 318 and 322 lie on either side of the seam, 2
    // and 637 just inside the outer edges.
    const Probe probes[] = {
        {"the left door's outer frame", 2, 300, brown},
        {"the right door's outer frame", 637, 300, brown},
        {"the left door's frame where the doors meet", 318, 300, brown},
        {"the right door's frame where the doors meet", 322, 300, brown},
        {"the left door's paper", 120, 150, cream},
        {"the left handle, 36 left of the middle", 284, 480, inlay},
        {"the right handle, 36 right of the middle", 356, 480, inlay},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(nearColour(test_support::pixelAt(shot, p.x, p.row), p.colour, 12)) << p.what;
    }
    EXPECT_TRUE(hasInk(shot, loading)) << "読み込み中 at the bottom left";
    EXPECT_LT(loading->getPositionX(), 200.0f);
    EXPECT_LT(loading->getPositionY(), 100.0f);
}

} // namespace
