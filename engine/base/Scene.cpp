/*
 * Initialises the node base, then has it cover the window.
 */
#include "engine/base/Scene.h"

namespace engine {

bool Scene::init()
{
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

} // namespace engine
