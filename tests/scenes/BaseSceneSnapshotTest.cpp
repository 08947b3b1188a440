// A door scene change caught while the doors are shut.
#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "engine/text/Label.h"

namespace {

using engine::Color4B;
using ui_test::RecordingScreen;

class BaseSceneSnapshotTest : public ui_test::ScreenWorld {};

TEST_F(BaseSceneSnapshotTest, HalfwayThroughAChangeTheDoorsAreShut)
{
    RecordingScreen* home = runScreen("home");
    ASSERT_TRUE(home->changeScene(factory("next"), true, false));
    engine::Label* loading = nullptr;
    ASSERT_TRUE(harness().stepUntil([&] {
        for (engine::Label* label : harness().findAll<engine::Label>()) {
            if (label->getString() == "読み込み中") {
                loading = label;
            }
        }
        return loading != nullptr;
    }, 1.0));
    const engine::Image shot = shoot("scene_change_doors_closed");
    const Color4B door(140, 90, 40, 255);
    const Color4B wave(150, 100, 50, 255);
    EXPECT_EQ(pixel(shot, 5, 5), door) << "the left door's top-left corner";
    EXPECT_EQ(pixel(shot, 634, 5), door) << "the right door's top-right corner";
    EXPECT_EQ(pixel(shot, 160, 480), wave) << "the left door's wave";
    EXPECT_EQ(pixel(shot, 320 - 30, 480), Color4B(0, 0, 0, 255)) << "the left handle by the middle";
    EXPECT_EQ(pixel(shot, 320 + 30, 480), Color4B(0, 0, 0, 255)) << "the right handle by the middle";
    EXPECT_TRUE(hasInk(shot, loading)) << "読み込み中 at the bottom left";
    EXPECT_LT(loading->getPositionX(), 200.0f);
    EXPECT_LT(loading->getPositionY(), 100.0f);
}

} // namespace
