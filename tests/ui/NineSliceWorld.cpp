/*
 * Supplies the nine-slice tests with pictures painted by a function, a choice of display variant,
 * and pixels read back from a rendered scene.
 */
#include "tests/ui/NineSliceWorld.h"

#include "data/DataManager.h"
#include "engine/base/Scene.h"
#include "engine/render/Snapshot.h"

namespace ui_test {

std::vector<unsigned char> paintedPng(int width, int height, const Paint& paint)
{
    std::vector<unsigned char> rgba;
    // Width and height must not be negative: the cast would turn -1 into a huge size.
    rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = paint(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Image::encodePNG(rgba.data(), width, height);
}

RGBA rgba(const engine::Color4B& colour)
{
    return {colour.r, colour.g, colour.b, colour.a};
}

RGBA pixelAt(const engine::Image& image, int x, int y)
{
    // Callers count y from the bottom, while the data starts with the top row: in a 960-pixel-high
    // image, y 859 is row 100. Both coordinates must lie inside the image.
    const size_t row = static_cast<size_t>(image.getHeight() - 1 - y);
    const unsigned char* p = image.getData().data() + (row * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void NineSliceWorld::putPainted(const std::string& name, int width, int height, const Paint& paint)
{
    putFile("image/" + name, paintedPng(width, height, paint));
}

void NineSliceWorld::setVariant(int variant)
{
    // UiWorld's tear-down puts it back to -1.
    DataManager::_displayMode = variant;
}

engine::Image NineSliceWorld::shot() const
{
    return engine::renderToImage(scene());
}

} // namespace ui_test
