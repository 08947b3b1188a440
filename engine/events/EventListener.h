#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// The base of every listener. A listener is registered with the event dispatcher
// either with scene-graph priority (tied to a node: asked in the order the nodes are
// drawn, topmost first, and only while the node runs and is not paused) or with a
// fixed priority (negative: before the scene graph, positive: after it; lower first).
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener (not owned: the node removes its listeners
    // when it is cleaned up or destroyed), or null.
    Node* getAssociatedNode() const { return node_; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }
    bool isPaused() const { return paused_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long registration_ = 0;
};

} // namespace engine
