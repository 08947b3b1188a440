#pragma once

#include "engine/render/Image.h"
#include "engine/base/Types.h"

#include <string>

namespace engine {

class Node;

// Renders a node (a scene, or any node as it sits in its tree: its ancestors'
// transforms apply) with the CPU renderer onto a canvas of `canvasSize` design
// points, one pixel per point; a zero size takes the director's visible size, or the
// node's content size without a view. The canvas starts as `background`.
Image renderToImage(Node* node, const Size& canvasSize = Size::ZERO, const Color4B& background = Color4B(0, 0, 0, 0));

// The same, written to a PNG file (rows from the top, straight alpha).
bool snapshot(Node* node, const std::string& path);

} // namespace engine
