#pragma once

#include "engine/base/Node.h"

namespace engine {

// Clips its children to a rectangle of its own space (the world-space bounding box
// of that rectangle when the node is rotated). Clips nest: an inner one draws only
// where the outer one allows.
class ClippingRectangleNode : public Node {
public:
    ENGINE_CREATE_FUNC(ClippingRectangleNode)
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

protected:
    friend struct RefAccess;
    ClippingRectangleNode() = default;

private:
    Rect region_;
    bool enabled_ = true;
};

} // namespace engine
