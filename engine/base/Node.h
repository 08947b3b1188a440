#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer; // supplied by the drawing back end; null when running headless
class Scene;
class Scheduler;
class Touch;

// An element of the scene graph. Children are kept sorted by local z-order and,
// within one z-order, by insertion order: later children draw on top and are asked
// first for touches. Positions are in the parent's space, y up; rotation is in
// degrees, clockwise positive.
//
// Lifecycle: a node runs while it is in the tree of the running scene. Entering runs
// `onEnter` of a node before its children, exiting runs `onExit` of the children
// before the node; the walks use snapshots of the children, so any callback may
// change the tree. Overrides of the lifecycle callbacks must call the base version;
// the base versions do not recurse (the walk does).
//
// Timers and actions of a node advance only while it runs and is not paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    ~Node() override;
    virtual bool init();

    // --- tree -------------------------------------------------------------------
    // The one- and two-argument forms call the (virtual) tag form; the tag and name
    // forms do the insertion. So a screen may override the one-argument form and call
    // any base form from it, and a node that forwards children elsewhere overrides the
    // two long forms only.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order (z-order, then insertion).
    const Vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // `cleanup` also stops actions and timers and removes the touch and event listeners
    // of the removed subtree.
    virtual void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child to the top of the given z-order.
    virtual void reorderChild(Node* child, int localZOrder);

    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    virtual void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    virtual void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // --- geometry ---------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised (0..1) point of the content that sits at the position.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position names the lower-left corner whatever the anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (the y scale may differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- colour -----------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    // The opacity after the ancestors' cascade.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- spaces -----------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- lifecycle --------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers and removes its event listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // The walks over a subtree (the node first on entry, last on exit). The director
    // and nodes that keep nodes outside their children (transitions) call them.
    void enterTree();
    void enterTransitionDidFinishTree();
    void exitTransitionDidStartTree();
    void exitTree();
    void cleanupTree();

    // --- drawing ----------------------------------------------------------------
    // Visits the subtree in drawing order: children below z 0, the node, the rest.
    // `parentTransform` maps the parent's space to the world. Invisible nodes are
    // skipped with their children. Drawing must not change the tree.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    // Draws the node itself; `transform` maps its space to the world. Nothing by default.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);

    // --- scheduling -------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;

    // Calls the virtual `update` every frame while the node runs.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Timers by key; a key already scheduled on this node is replaced.
    // See Scheduler for what an interval shorter than a frame does.
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    // Fires after `delay`, then every `interval`; `repeat` extra times (Scheduler::REPEAT_FOREVER).
    void schedule(TimerCallback callback, float interval, unsigned int repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Freezes timers, actions and event listeners of this node (not of its children).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- actions ----------------------------------------------------------------
    // Starts the action on this node; it advances once the node runs. Returns it.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Bumped whenever any tree gains, loses or reorders a child; the event dispatcher
    // recomputes the touch order when it changes.
    static uint64_t treeGeneration();

protected:
    friend struct RefAccess;
    Node();
    // Covers the design window: its size, positioned by the lower-left corner
    // (scenes and layers).
    void coverWindow();

private:
    friend class ActionManager;
    friend class EventDispatcher;

    void insertChild(Node* child, int localZOrder, int tag, const std::string* name);
    void detachChild(std::size_t index, bool cleanup);
    void placeChildSorted(Node* child);
    bool isPausedForScheduling() const { return !running_ || paused_; }

    // What a frame's visit and the common actions touch comes first, to share a
    // cache line or two.
    int localZOrder_ = 0;
    Vector<Node*> children_;
    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    Vec2 anchorPoint_;
    Size contentSize_;

    Node* parent_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool exiting_ = false;

    // The node's entry in the action manager (valid while the entry names the node).
    std::size_t actionSlot_ = SIZE_MAX;
    // Touch order computed by the event dispatcher (valid for one tree generation).
    int eventOrder_ = -1;
    uint64_t eventOrderStamp_ = 0;
};

} // namespace engine
