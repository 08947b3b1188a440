#pragma once

#include "engine/render/Image.h"
#include "tests/ui/UiTestWorld.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ui_test {

// The colour of pixel (x, y from the top) of a generated picture.
using Paint = std::function<engine::Color4B(int x, int y)>;

// PNG file bytes of a painted picture.
std::vector<unsigned char> paintedPng(int width, int height, const Paint& paint);

// A pixel as r, g, b, a (readable in test failures).
using RGBA = std::array<int, 4>;
RGBA rgba(const engine::Color4B& colour);
// The pixel (x, y from the bottom, as in the scene) of a rendered image, straight alpha.
RGBA pixelAt(const engine::Image& image, int x, int y);

// The UI world with painted pictures, screen variants and snapshots.
class NineSliceWorld : public UiWorld {
protected:
    void putPainted(const std::string& name, int width, int height, const Paint& paint);
    // The screen variant whose layout corrections apply (-1 none); reset in tear-down.
    static void setVariant(int variant);
    // The running scene drawn on a transparent canvas of the visible size.
    engine::Image shot() const;
};

} // namespace ui_test
