/*
 * Renders a node to a PNG in the snapshot folder, loads that file back, and helps tests probe the
 * result. keepSnapshot() yields the image, pixelAt() reads single pixels from it, and nearColour()
 * and colourText() compare and print them.
 */
#include "tests/support/SnapshotFile.h"

#include "engine/files/FileUtils.h"
#include "engine/render/Snapshot.h"

#include <cstdlib>
#include <filesystem>

namespace test_support {

std::string snapshotDir()
{
    return std::string(CHARACLOCK_SNAPSHOT_DIR) + "/";
}

std::string snapshotPath(const std::string& name)
{
    return snapshotDir() + name + ".png";
}

engine::Image keepSnapshot(engine::Node* node, const std::string& name)
{
    std::error_code error;
    std::filesystem::create_directories(snapshotDir(), error);
    const std::string path = snapshotPath(name);
    engine::Image image;
    if (!engine::snapshot(node, path)) {
        return image;
    }
    const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (!bytes.has_value() || !image.initWithImageData(bytes->data(), bytes->size())) {
        // A new image is returned instead of the one decoding was tried on, so no partial data can
        // reach the caller.
        return engine::Image();
    }
    return image;
}

engine::Color4B pixelAt(const engine::Image& image, int x, int row)
{
    if (x < 0 || row < 0 || x >= image.getWidth() || row >= image.getHeight()) {
        return engine::Color4B(0, 0, 0, 0);
    }
    // Four bytes a pixel, row after row: in a picture 640 wide, x = 3 in row 2 starts at (2 * 640
    // + 3) * 4 = 5132.
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4;
    const auto& p = image.getData();
    return engine::Color4B(p[i], p[i + 1], p[i + 2], p[i + 3]);
}

bool nearColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance)
{
    // The limit is inclusive: 200 against 205 passes at a tolerance of 5.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string colourText(const engine::Color4B& colour)
{
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ", "
        + std::to_string(colour.a) + ")";
}

} // namespace test_support
