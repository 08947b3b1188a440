#include "engine/animation/AnimationPlayerNode.h"

#include <new>

namespace engine {

AnimationPlayerNode* AnimationPlayerNode::create(AnimationResourceManager* manager)
{
    auto* node = new (std::nothrow) AnimationPlayerNode();
    if (node != nullptr && node->init(manager)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool AnimationPlayerNode::init()
{
    return init(nullptr);
}

bool AnimationPlayerNode::init(AnimationResourceManager* manager)
{
    if (!Node::init()) {
        return false;
    }
    player_.setResourceManager(manager);
    scheduleUpdate();
    return true;
}

void AnimationPlayerNode::update(float dt)
{
    // The end notice may remove this node.
    retain();
    player_.update(dt);
    release();
}

} // namespace engine
