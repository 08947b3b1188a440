/*
 * Hands out one shared camera, built on first use.
 */
#include "engine/render/Camera.h"

namespace engine {

const Camera* Camera::getDefaultCamera()
{
    static const Camera camera;
    return &camera;
}

const Camera* Camera::getVisitingCamera()
{
    return getDefaultCamera();
}

} // namespace engine
