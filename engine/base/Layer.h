#pragma once

#include "engine/base/Node.h"

namespace engine {

class Event;
class Touch;

// A full-window node that screens and windows build on. The touch handlers are
// hooks for subclasses: a layer that wants touches registers a one-by-one listener
// that calls them.
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
};

} // namespace engine
