/*
 * Draws a full screen of layout elements in software and compares single pixels with the places
 * their layout numbers give. The screen has the size of the layout, so one layout unit is one
 * pixel. Elements are added in drawing order, one button is held down for the kept picture, and
 * after its release a second picture is drawn directly. Probes sit on both sides of the edges, so
 * a shift of one pixel shows.
 */
#include "data/DataManager.h"
#include "engine/render/Image.h"
#include "engine/base/Scene.h"
#include "engine/render/Snapshot.h"
#include "tests/support/SnapshotFile.h"
#include "tests/ui/ButtonWorld.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;

// Opaque flat colours, so pixels can be compared exactly without a tolerance.
const Color4B kBackground(40, 40, 40, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
// The tint multiplies each channel: blue's 255 drops to 166, while red and green stay 0.
const Color4B kBlueGreyed(0, 0, 166, 255); // blue drawn with the grey tint

// One full 640 × 1136 screen built from layout elements, drawn by the software
// renderer. Rows of the picture count from the top, so a pixel's row is its layout y.
class LayoutSnapshotTest : public ui_test::ButtonWorld {
protected:
    engine::Size frameSize() const override { return {640.0f, 1136.0f}; }

    void SetUp() override
    {
        ButtonWorld::SetUp();
        // Set before any element is built, because the band's variant correction depends on it.
        DataManager::_displayMode = 0; // the 640x1136 corrections apply
        putPicture("bg.png", 8, 8, kBackground);
        putPicture("wide.png", 200, 50, kRed);
        putPicture("band.png", 10, 10, kGreen);
        putPicture("face.png", 100, 50, kBlue);
    }

    void add(const std::string& json)
    {
        picojson::object e = ui_test::element(json);
        SpriteEx* sprite = SpriteEx::createFromSettingJsonKey(e);
        // Leaves only this helper on failure; the test goes on and fails at its probes.
        ASSERT_NE(sprite, nullptr);
        scene()->addChild(sprite);
    }
    MenuEx* addFace(float x)
    {
        // std::to_string writes 300 as 300.000000, which is still a valid JSON number.
        picojson::object e = ui_test::element(R"({"button":{"image":"face.png"},"disp_w":100,"disp_h":50,"disp_y":500,"disp_x":)"
                                              + std::to_string(x) + "}");
        MenuEx* button = MenuEx::createFromSettingJsonKey(e, engine::Color3B::GRAY, nullptr);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(button, nullptr);
        scene()->addChild(button);
        return button;
    }

    static Color4B at(const engine::Image& image, int x, int row)
    {
        // Four bytes a pixel, row after row from the top. Column 18 of row 125 starts at (125 *
        // 640 + 18) * 4 = 320072.
        const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4;
        const auto& p = image.getData();
        return Color4B(p[i], p[i + 1], p[i + 2], p[i + 3]);
    }
};

TEST_F(LayoutSnapshotTest, AScreenOfLayoutElementsLandsOnWholePixels)
{
    // Added first so that it lies beneath everything else.
    add(R"({"image":"bg.png","disp_x":0,"disp_y":0,"disp_w":640,"disp_h":1136})");
    // The worked example: rows 100-149; its odd width 101 is centred at the halved
    // 70, so it spans x 19.5-120.5 and covers the pixel columns 19-119.
    add(R"({"image":"wide.png","disp_x":20,"disp_y":100,"disp_w":101})");
    // Moved and grown by the variant's correction: rows 1036-1085, columns 30-129.
    add(R"({"image":"band.png","disp_x":30,"disp_y":1000,"disp_w":100,"disp_h":50,
            "640x1136":{"rev_y":36.4,"rev_h":0.9}})");
    MenuEx* held = addFace(300);
    addFace(450);
    // Stays down while the picture is taken, so this button is drawn with its pressed face.
    harness().touchDown(centre(held));

    // Kept as <build>/snapshots/layout_screen.png and read back from there.
    const engine::Image shot = test_support::keepSnapshot(scene(), "layout_screen");
    ASSERT_EQ(shot.getWidth(), 640);
    ASSERT_EQ(shot.getHeight(), 1136);

    struct Probe {
        const char* what;
        int x, row;
        Color4B colour;
    };
    // Edges are probed in pairs: column 119 is red and 120 background, row 1085 green and 1086
    // background. The held button is laid out over columns 300-399, yet its pressed face still
    // colours 296 and 403 and has ended by 293. The idle one keeps to 450-549.
    const Probe probes[] = {
        {"example, centre", 70, 125, kRed},
        {"example, first column and row", 19, 100, kRed},
        {"example, last column and row", 119, 149, kRed},
        {"left of the example", 18, 125, kBackground},
        {"right of the example", 120, 125, kBackground},
        {"above the example", 70, 99, kBackground},
        {"below the example", 70, 150, kBackground},
        {"corrected band, first row", 30, 1036, kGreen},
        {"corrected band, last row", 129, 1085, kGreen},
        {"above the band", 50, 1035, kBackground},
        {"below the band", 50, 1086, kBackground},
        {"held button, enlarged grey face left of its touch area", 296, 525, kBlueGreyed},
        {"held button, enlarged face right of its area", 403, 525, kBlueGreyed},
        {"held button, outside the enlarged face", 293, 525, kBackground},
        {"idle button, first column", 450, 500, kBlue},
        {"idle button, last column and row", 549, 549, kBlue},
        {"left of the idle button", 449, 525, kBackground},
        {"below the idle button", 500, 550, kBackground},
        {"bottom-right corner", 639, 1135, kBackground},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(at(shot, p.x, p.row), p.colour) << p.what << " at (" << p.x << ", " << p.row << ")";
    }

    // The release must come before the second drawing, which shows the return to the normal face.
    harness().touchUp(centre(held));
    const engine::Image released = engine::renderToImage(scene());
    EXPECT_EQ(at(released, 296, 525), kBackground) << "released: the normal face again";
    // Two opposite corners of the 100 x 50 face, showing that it fills its laid out area again.
    EXPECT_EQ(at(released, 300, 500), kBlue);
    EXPECT_EQ(at(released, 399, 549), kBlue);
}

} // namespace
