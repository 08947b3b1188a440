/*
 * Renders a node off screen into an Image, and can save that image to a path. A local renderer,
 * sized in whole pixels, is cleared, passed to the node's visit and then read back. Bad input
 * gives an empty image, which snapshot turns into false.
 */
#include "engine/render/Snapshot.h"

#include "engine/base/Director.h"
#include "engine/base/Node.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

Image renderToImage(Node* node, const Size& canvasSize, const Color4B& background)
{
    Image image;
    if (node == nullptr) {
        return image;
    }
    Size size = canvasSize;
    // One missing side discards both, so a canvas of 300 × 0 takes the fallback size too.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        Director* director = Director::peekInstance();
        size = director != nullptr ? director->getVisibleSize() : Size::ZERO;
        if (size.width <= 0.0f || size.height <= 0.0f) {
            size = node->getContentSize();
        }
    }
    // Rounded up so that a fractional edge keeps its pixels: 100.2 becomes 101.
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        return image;
    }
    Renderer renderer(width, height);
    renderer.clear(background);
    // Holds the ancestors' transforms only; the node's own is not included.
    const AffineTransform parent = node->getParent() != nullptr ? node->getParent()->getNodeToWorldTransform()
                                                               : AffineTransform::IDENTITY;
    node->visit(&renderer, parent);
    std::vector<unsigned char> rgba = renderer.toStraightRGBA();
    (void)image.initWithRawData(rgba.data(), width, height, false);
    return image;
}

bool snapshot(Node* node, const std::string& path)
{
    Image image = renderToImage(node);
    return !image.isEmpty() && image.saveToFile(path);
}

} // namespace engine
