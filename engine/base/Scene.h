#pragma once

#include "engine/base/Node.h"

namespace engine {

// The root of a screen's tree. It covers the design window: content size = the
// director's window size, positioned by its lower-left corner.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
};

} // namespace engine
