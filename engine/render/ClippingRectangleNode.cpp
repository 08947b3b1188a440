/*
 * Draws a node and its children between a pushed and a popped clip rectangle, or without one when
 * clipping is off.
 */
#include "engine/render/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

#include <new>

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion)
{
    ClippingRectangleNode* node = create();
    if (node != nullptr) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    if (!enabled_ || renderer == nullptr || !isVisible()) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The region is in the node's own space, so the node's transform comes before the parent's.
    const AffineTransform toWorld = getNodeToParentTransform().then(parentTransform);
    renderer->pushClip(toWorld.apply(region_));
    Node::visit(renderer, parentTransform);
    renderer->popClip();
}

} // namespace engine
