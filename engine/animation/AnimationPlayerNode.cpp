/*
 * Wraps an animation player as a node: initialisation hands it the manager and schedules updates,
 * and each update passes the frame time on.
 */
#include "engine/animation/AnimationPlayerNode.h"

#include <new>

namespace engine {

AnimationPlayerNode* AnimationPlayerNode::create(AnimationResourceManager* manager)
{
    return createRefWith<AnimationPlayerNode>([&](AnimationPlayerNode& node) { return node.init(manager); });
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
    // The player is a member, so this release must wait until its update has returned.
    release();
}

} // namespace engine
