#pragma once

#include "engine/base/Types.h"
#include "engine/render/Image.h"

#include <string>

namespace engine {
class Node;
} // namespace engine

namespace test_support {

// The folder where snapshot tests keep their PNGs for people to look at:
// <build>/snapshots/ (the build directory comes from CMake).
std::string snapshotDir();
// <build>/snapshots/<name>.png
std::string snapshotPath(const std::string& name);

// Renders the node (a scene: the whole screen) with the engine's snapshot, writes it
// to snapshotPath(name), keeps the file and returns the picture read back from it, so
// that probes check what a person sees. An empty image when it could not be written.
engine::Image keepSnapshot(engine::Node* node, const std::string& name);

// The pixel at column x of row `row` counted from the top (the layout's y); fully
// transparent black outside the picture.
engine::Color4B pixelAt(const engine::Image& image, int x, int row);

// Whether every channel but alpha of the two colours lies within the tolerance.
bool nearColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance);
// "(r, g, b, a)", for failure messages.
std::string colourText(const engine::Color4B& colour);

} // namespace test_support
