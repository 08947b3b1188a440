#include "ui/Menu9SpriteEx.h"

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/Scene.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/NineSliceWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color3B;
using engine::Color4B;
using ui_test::RGBA;

constexpr Color4B kCorner(255, 0, 0, 255);
constexpr Color4B kEdge(0, 0, 255, 255);
constexpr Color4B kCentre(255, 255, 255, 255);
constexpr Color4B kTappedCentre(0, 255, 0, 255);
constexpr RGBA kNone{0, 0, 0, 0};

// A 12 × 12 frame: 3-pixel corners, 3-pixel edges, a 6 × 6 centre.
ui_test::Paint framePaint(Color4B centre)
{
    return [centre](int x, int y) {
        const bool sideX = x < 3 || x >= 9;
        const bool sideY = y < 3 || y >= 9;
        return sideX && sideY ? kCorner : (sideX || sideY ? kEdge : centre);
    };
}

// Three stretched nine-slice buttons side by side, 120 × 48 each, at layout y 100:
// the first as it rests, the second held down, the third disabled; drawn through the
// snapshot file and checked by pixels. Engine rows: the buttons span y 812-859.
class NineSliceSnapshotTest : public ui_test::NineSliceWorld {
protected:
    void SetUp() override
    {
        NineSliceWorld::SetUp();
        putPainted("frame.png", 12, 12, framePaint(kCentre));
        putPainted("frame_tap.png", 12, 12, framePaint(kTappedCentre));
    }
    Menu9SpriteEx* add(int x)
    {
        picojson::object e = ui_test::element(R"({"button": {"image": "frame.png", "inside_x": 3, "inside_y": 3, "inside_w": 6, "inside_h": 6},
            "button_tapped": {"image": "frame_tap.png", "inside_x": 3, "inside_y": 3, "inside_w": 6, "inside_h": 6},
            "disp_y": 100, "disp_w": 120, "disp_h": 48, "disp_x": )" + std::to_string(x) + "}");
        Menu9SpriteEx* button = Menu9SpriteEx::createFromSettingJsonKey(e, Color3B::GRAY, nullptr);
        EXPECT_NE(button, nullptr);
        if (button != nullptr) {
            scene()->addChild(button);
        }
        return button;
    }
    // Kept as <build>/snapshots/<name>.png for people to look at, and read back.
    static engine::Image snapshotFile(engine::Node* node, const char* name)
    {
        engine::Image image = test_support::keepSnapshot(node, name);
        EXPECT_FALSE(image.isEmpty());
        return image;
    }
};

TEST_F(NineSliceSnapshotTest, RestingPressedAndDisabledStatesStretchTheirFramesKeepingTheCorners)
{
    Menu9SpriteEx* resting = add(40);
    Menu9SpriteEx* pressed = add(220);
    Menu9SpriteEx* disabled = add(400);
    ASSERT_TRUE(resting != nullptr && pressed != nullptr && disabled != nullptr);
    disabled->setEnabled(false);
    harness().touchDown(pressed->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
    const engine::Image image = snapshotFile(scene(), "nine_slice_buttons");
    harness().touchUp(pressed->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
    ASSERT_EQ(image.getWidth(), 640);
    ASSERT_EQ(image.getHeight(), 960);
    const RGBA corner = ui_test::rgba(kCorner);
    const RGBA edge = ui_test::rgba(kEdge);
    const RGBA greyCorner{166, 0, 0, 255};
    struct Probe {
        int x;
        int y;
        RGBA expected;
    };
    const Probe probes[] = {
        // Resting: x 40-159, y 812-859; the corners keep their 3 pixels, the rest stretches.
        {40, 859, corner}, {42, 857, corner}, {43, 859, edge}, {42, 856, edge}, {100, 859, edge},
        {41, 836, edge}, {158, 836, edge}, {159, 812, corner}, {100, 836, ui_test::rgba(kCentre)},
        {39, 836, kNone}, {160, 836, kNone}, {100, 860, kNone}, {100, 811, kNone},
        // Held down: its own frame, 1.1 times larger (132 × 52) and centred: x 214-345, y 810-861.
        {214, 861, corner}, {216, 859, corner}, {217, 861, edge}, {345, 810, corner},
        {280, 836, ui_test::rgba(kTappedCentre)}, {280, 810, edge},
        {213, 836, kNone}, {346, 836, kNone}, {280, 862, kNone}, {280, 809, kNone},
        // Disabled: the resting frame at the button's size, drawn with the grey tint.
        {400, 859, greyCorner}, {460, 859, RGBA{0, 0, 166, 255}}, {460, 836, RGBA{166, 166, 166, 255}},
        {519, 812, greyCorner}, {399, 836, kNone}, {520, 836, kNone},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(ui_test::pixelAt(image, probe.x, probe.y), probe.expected) << probe.x << ", " << probe.y;
    }
}

} // namespace
