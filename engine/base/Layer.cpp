#include "engine/base/Layer.h"

namespace engine {

bool Layer::init()
{
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    return false;
}

void Layer::onTouchMoved(Touch* /*touch*/, Event* /*event*/)
{
}

void Layer::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
}

void Layer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
}

} // namespace engine
