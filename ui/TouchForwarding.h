#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

// Registers a swallowing one-by-one touch listener on `target` (scene-graph
// priority) whose calls go to the target's own, usually virtual, touch handlers.
// The listener goes with the node's cleanup.
template <class T>
void forwardTouches(T* target)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [target](engine::Touch* touch, engine::Event* event) {
        return target->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [target](engine::Touch* touch, engine::Event* event) { target->onTouchMoved(touch, event); };
    listener->onTouchEnded = [target](engine::Touch* touch, engine::Event* event) { target->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [target](engine::Touch* touch, engine::Event* event) {
        target->onTouchCancelled(touch, event);
    };
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
}
