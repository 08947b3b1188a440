/*
 * Keeps a tree of nodes sorted for drawing and carries lifecycle, colour, transforms and
 * scheduling through it. Insertions funnel into insertChild and removals into detachChild, which
 * link or unlink a child and run the enter, exit and cleanup walks around that step. The walks
 * hold an extra reference and loop over a snapshot, then recheck parent_ and running_, because a
 * callback may have changed the tree meanwhile. Opacity and colour are pushed down when they
 * change, while transforms are computed from the fields on request. Timers, actions and event
 * listeners live in the Director's services, keyed by node pointer, so the destructor must
 * withdraw them.
 */
#include "engine/base/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/events/Touch.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {
// Shared by all parents and incremented before use, so the first placed child gets 1 and 0 means
// not placed yet.
uint64_t g_arrival = 0;
// Starts at 1 while a node's eventOrderStamp_ starts at 0, so a new node's touch order does not
// pass for a current one.
uint64_t g_treeGeneration = 1;
constexpr std::size_t kVisitLookAhead = 8;
// The cleanup walk fetches a child's actions over several children before it gets
// there: the entry, the actions, then their parts level by level, each stage
// kStageGap children after the one it needs.
constexpr unsigned kActionStages = 5;
constexpr std::size_t kStageGap = 2;
// Works out to (5 + 1) * 2 = 12 children, one stage gap before the first action stage needs the
// node at 10.
constexpr std::size_t kCleanupLookAhead = (kActionStages + 1) * kStageGap;
constexpr std::size_t kExitLookAhead = 8;
// The first walk of a teardown does little per child: it looks further ahead.
constexpr std::size_t kFirstWalkLookAhead = 16;

// The two cache lines that hold what visits read first.
inline void prefetchNode(const Node* node)
{
    const char* at = reinterpret_cast<const char*>(node);
    __builtin_prefetch(at);
    // Reaches the fields declared first in Node, which is why their order in the class matters. A
    // prefetch is only a hint and does not fault, so the address needs no check.
    __builtin_prefetch(at + 64);
}

// All of the node, for the walks that read and write most of it.
inline void prefetchWholeNode(const Node* node)
{
    const char* at = reinterpret_cast<const char*>(node);
    for (std::size_t offset = 0; offset < sizeof(Node); offset += 64) {
        __builtin_prefetch(at + offset);
    }
    // A node need not start on a cache line, so the steps of 64 can miss its tail. With 100 bytes
    // starting at byte 60 of a line, the loop touches bytes 60 and 124, but the last byte, 159,
    // lies one line further.
    __builtin_prefetch(at + sizeof(Node) - 1);
}
} // namespace

uint64_t Node::treeGeneration()
{
    return g_treeGeneration;
}

Node::Node() = default;

Node::~Node()
{
    // The services hold the bare pointer of this node, so its entries must go before the memory
    // does. The director may already be gone at shutdown, hence the null check.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // A child that someone else still holds outlives this node; clearing the link keeps it from
    // pointing at freed memory and lets it be added elsewhere.
    for (Node* child : children_) {
        child->parent_ = nullptr;
    }
    if (!children_.empty()) {
        ++g_treeGeneration;
    }
    children_.clear();
}

bool Node::init()
{
    return true;
}

void Node::coverWindow()
{
    setIgnoreAnchorPointForPosition(true);
    // With the anchor ignored for placement, the middle anchor only sets the pivot for scale and
    // rotation.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
}

// --- tree -----------------------------------------------------------------------

// The short forms go through the virtual tag form, so a node that forwards its
// children elsewhere (a scroll view into its container) overrides the long forms only.
void Node::addChild(Node* child)
{
    if (child == nullptr) {
        Log::error("Node", "addChild: null child");
        return;
    }
    // Passes on the z-order and tag the child already has, so values set before adding survive.
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (child == nullptr) {
        Log::error("Node", "addChild: null child");
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    insertChild(child, localZOrder, tag, nullptr);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    // The tag is read here, ahead of insertChild's own null check, so a null child needs a
    // stand-by value; insertChild then logs the error.
    insertChild(child, localZOrder, child == nullptr ? INVALID_TAG : child->tag_, &name);
}

void Node::insertChild(Node* child, int localZOrder, int tag, const std::string* name)
{
    if (child == nullptr) {
        Log::error("Node", "addChild: null child");
        return;
    }
    // A child is not moved implicitly: the caller has to remove it from its old parent first. On
    // this error nothing has been changed yet.
    if (child->parent_ != nullptr) {
        Log::error("Node", "addChild: the child already has a parent (tag " + std::to_string(child->tag_) + ")");
        return;
    }
    // Starts at this node, so adding a node to itself is refused as well. A cycle would make the
    // upward loops and the recursive walks endless.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == child) {
            Log::error("Node", "addChild: a node cannot be its own descendant");
            return;
        }
    }
    // The z-order has to be stored before placeChildSorted, which compares it.
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    if (name != nullptr) {
        child->name_ = *name;
    }
    placeChildSorted(child);
    child->parent_ = this;
    // Displayed values are settled before the child enters, so its onEnter already sees the
    // cascaded result. 255 and white are the neutral factors used when this node does not cascade.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) {
        child->enterTree();
        // The child's onEnter may have removed it again, hence the parent check. If this node's
        // own transition is still going on, the child gets the notice later from this node's walk.
        if (transitionFinished_ && child->parent_ == this) {
            child->enterTransitionDidFinishTree();
        }
    }
}

// Expects the child to be out of children_ and its localZOrder_ to be final. Does not touch
// parent_, so reorderChild can use it on a child that stays attached.
void Node::placeChildSorted(Node* child)
{
    child->orderOfArrival_ = ++g_arrival;
    const auto& items = children_.data();
    // Children are sorted by z, then arrival; a new arrival goes after its equals.
    std::size_t lo = 0;
    std::size_t hi = items.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        // Treating equal z-orders as smaller finds the end of their run. For z-orders 0, 0, 5 and
        // a new 0, mid is 1 and lo becomes 2, then mid is 2 and hi becomes 2, so the child goes in
        // at index 2.
        if (items[mid]->localZOrder_ <= child->localZOrder_) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    children_.insert(lo, child);
    ++g_treeGeneration;
}

Node* Node::getChildByTag(int tag) const
{
    // INVALID_TAG is the tag of untagged nodes, so searching for it would return an arbitrary
    // untagged child. Otherwise the first match in drawing order wins, among direct children only.
    if (tag == INVALID_TAG) {
        return nullptr;
    }
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Unnamed nodes have an empty name, so the search is refused for the same reason as with
    // INVALID_TAG.
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // The topmost node may be an ordinary one, as in a subtree not yet attached; the cast then
    // gives null. A scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent(bool cleanup)
{
    if (parent_ != nullptr) {
        // Goes through the virtual removeChild so a parent's override takes part. This node may be
        // destroyed when the call returns, so its members must not be used afterwards.
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    std::ptrdiff_t index = children_.getIndex(child);
    if (index >= 0) {
        detachChild(static_cast<std::size_t>(index), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Each child is let go as soon as it is off, while its memory is still warm,
    // instead of all of them at the end.
    std::vector<RefPtr<Node>> snapshot;
    // Holding references here keeps children valid even if a callback removes a later one.
    // Children added by callbacks during the loop are not in the snapshot and stay.
    snapshot.reserve(children_.size());
    for (Node* child : children_) {
        snapshot.emplace_back(child);
    }
    for (std::size_t k = 0; k < snapshot.size(); ++k) {
        RefPtr<Node>& held = snapshot[k];
        Node* child = held.get();
        // The next child and its first children are fetched while this one is let
        // go; the walks over it fetch the rest ahead of themselves.
        if (k + 2 < snapshot.size()) {
            // Two ahead, because the next turn already reads that child's children_ to fetch its
            // grandchildren.
            prefetchNode(snapshot[k + 2].get());
        }
        if (k + 1 < snapshot.size()) {
            const Vector<Node*>& next = snapshot[k + 1]->children_;
            for (std::size_t i = 0; i < next.size() && i < kFirstWalkLookAhead; ++i) {
                prefetchWholeNode(next[i]);
            }
        }
        // An earlier callback may have removed this child or given it another parent. The index is
        // looked up afresh because each removal shifts the rest.
        if (child->parent_ == this) {
            std::ptrdiff_t index = children_.getIndex(child);
            if (index >= 0) {
                detachChild(static_cast<std::size_t>(index), cleanup);
            }
        }
        held.reset();
    }
}

// Runs the exit and cleanup walks while the child is still linked, so its callbacks can reach
// their parent and scene. The index is trusted only until the first callback runs.
void Node::detachChild(std::size_t index, bool cleanup)
{
    Node* child = children_[index];
    // Erasing from children_ may give up the last reference, and the child is still used after
    // that.
    child->retain();
    if (child->running_) {
        child->exitTransitionDidStartTree();
        child->exitTree();
    }
    // Without cleanup, timers and actions stay registered but paused by onExit, and the next
    // onEnter resumes them, so a node can be taken off and added back.
    if (cleanup) {
        child->cleanupTree();
    }
    // The exit callbacks may have moved the child already.
    if (child->parent_ == this) {
        std::ptrdiff_t now = children_.getIndex(child);
        child->parent_ = nullptr;
        if (now >= 0) {
            children_.erase(static_cast<std::size_t>(now));
        }
        ++g_treeGeneration;
    }
    child->release();
}

// The child keeps running: no exit or enter callbacks fire. Since placement gives it a new arrival
// number, passing the current z-order still moves it; A, B, C at z 0 become B, C, A after
// reordering A to 0.
void Node::reorderChild(Node* child, int localZOrder)
{
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    std::ptrdiff_t index = children_.getIndex(child);
    if (index < 0) {
        return;
    }
    child->retain();
    // The child leaves the list before its z-order changes, because the binary search relies on
    // the remaining entries being sorted.
    children_.erase(static_cast<std::size_t>(index));
    child->localZOrder_ = localZOrder;
    placeChildSorted(child);
    child->release();
}

void Node::setLocalZOrder(int localZOrder)
{
    if (parent_ != nullptr) {
        // The parent has to re-sort, so the new value must not be written directly while attached.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::setUserObject(Ref* object)
{
    userObject_.reset(object);
}

// --- geometry -------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const
{
    // Uses the virtual getter, so a subclass that reports another size also moves its anchor.
    const Size& size = getContentSize();
    return {anchorPoint_.x * size.width, anchorPoint_.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
}

void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
}

void Node::setScale(float scale)
{
    // Writes both fields directly, so overrides of setScaleX and setScaleY see only the
    // two-argument form.
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees)
{
    rotation_ = degrees;
}

void Node::setVisible(bool visible)
{
    visible_ = visible;
}

// --- colour ---------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    realOpacity_ = opacity;
    updateDisplayedOpacity(parent_ != nullptr && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is computed as int, at most 65025, and the division truncates: 128 under a
    // parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    // A node that does not cascade shields its descendants, so the walk stops here.
    if (cascadeOpacity_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (cascadeOpacity_ == enabled) {
        return;
    }
    cascadeOpacity_ = enabled;
    for (Node* child : children_) {
        // Switching off passes 255, which returns children to their own opacity; the change goes
        // on below those that cascade themselves.
        child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
    }
}

void Node::setColor(const Color3B& color)
{
    realColor_ = color;
    updateDisplayedColor(parent_ != nullptr && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Multiplies per channel, so white leaves the colour unchanged and black turns it black. A
    // channel of 200 under 100 becomes 20000 / 255 = 78.
    displayedColor_.r = static_cast<uint8_t>(realColor_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<uint8_t>(realColor_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<uint8_t>(realColor_.b * parentColor.b / 255);
    if (cascadeColor_) {
        for (Node* child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (cascadeColor_ == enabled) {
        return;
    }
    cascadeColor_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
    }
}

// --- spaces ---------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const
{
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchor_) {
        // Shifting the origin by the unscaled anchor puts the lower-left corner at the position
        // when scale is 1 and rotation 0. Scale and rotation still pivot on the anchor.
        origin += anchor;
    }
    AffineTransform t;
    if (rotation_ != 0.0f) {
        const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        const float c = static_cast<float>(std::cos(radians));
        const float s = static_cast<float>(std::sin(radians));
        // Clockwise rotation in a y-up space.
        t.a = c * scaleX_;
        // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so the point (1, 0) goes to
        // (0, -1), a clockwise turn.
        t.b = -s * scaleX_;
        t.c = s * scaleY_;
        t.d = c * scaleY_;
    } else {
        t.a = scaleX_;
        t.b = 0.0f;
        t.c = 0.0f;
        t.d = scaleY_;
    }
    // Chosen so that the anchor point lands on origin. For size 100 x 50, anchor (0.5, 0.5), scale
    // 2 and position (200, 100), the anchor is (50, 25) and the translation is (200 - 100, 100 -
    // 50) = (100, 50).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Order matters: the node's own transform applies first, then each ancestor's outward,
        // including the root's. The cost grows with depth.
        t = t.then(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const
{
    const Size& size = getContentSize();
    // Covers this node's content size only; children reaching beyond it are not counted.
    return getNodeToParentTransform().apply(Rect{0.0f, 0.0f, size.width, size.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // With the anchor at (50, 25) in points, a node-space point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter()
{
    running_ = true;
    transitionFinished_ = false;
    // Clears an earlier pause() too, so a node cannot be kept paused across entering. Whatever an
    // override scheduled before calling this base version started paused and gets going here.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    transitionFinished_ = true;
}

void Node::onExitTransitionDidStart()
{
}

void Node::onExit()
{
    // Leaves paused_ set, so a node that has exited reports itself as paused until it enters
    // again.
    pause();
    running_ = false;
    transitionFinished_ = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* director = Director::peekInstance()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

void Node::enterTree()
{
    if (running_) {
        return;
    }
    // onEnter or a child's callback may remove this node and give up its last reference, while
    // running_ is still read below.
    retain();
    onEnter();
    // Taken after onEnter so that children added there are included. Those added once running_ was
    // set have been entered by insertChild, which the running_ check below skips.
    Vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        // A callback took this node out of the tree, so the remaining children must not enter.
        if (!running_) {
            break;
        }
        if (child->parent_ == this && !child->running_) {
            child->enterTree();
        }
    }
    release();
}

void Node::enterTransitionDidFinishTree()
{
    if (!running_ || transitionFinished_) {
        return;
    }
    retain();
    onEnterTransitionDidFinish();
    Vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        if (!running_) {
            break;
        }
        // Skips children that already had the notice, for instance one added by a callback during
        // this walk.
        if (child->parent_ == this && child->running_ && !child->transitionFinished_) {
            child->enterTransitionDidFinishTree();
        }
    }
    release();
}

void Node::exitTransitionDidStartTree()
{
    if (!running_) {
        return;
    }
    retain();
    Vector<Node*> snapshot(children_);
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (i + kFirstWalkLookAhead < snapshot.size()) {
            prefetchWholeNode(snapshot[i + kFirstWalkLookAhead]);
        }
        Node* child = snapshot[i];
        if (child->parent_ == this && child->running_) {
            child->exitTransitionDidStartTree();
        }
    }
    // Comes after the children, and running_ stays set: this walk only announces the exit that
    // exitTree carries out.
    onExitTransitionDidStart();
    release();
}

void Node::exitTree()
{
    // Guarded: an exit callback may remove the node that is exiting.
    if (!running_ || exiting_) {
        return;
    }
    // A nested removal from a callback finds this flag, returns from its own exitTree at once and
    // goes on to unlink the node, while the outer walk still finishes its children and onExit.
    exiting_ = true;
    retain();
    Vector<Node*> snapshot(children_);
    // Pausing a child looks it up in the scheduler and the action manager.
    const Scheduler* scheduler = snapshot.empty() ? nullptr : getScheduler();
    // With no children both pointers stay null, which is fine because the loop then has no turns.
    const ActionManager* actions = snapshot.empty() ? nullptr : getActionManager();
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (i + kExitLookAhead < snapshot.size()) {
            scheduler->prefetchTarget(snapshot[i + kExitLookAhead]);
            actions->prefetchActionsOf(snapshot[i + kExitLookAhead], 0);
        }
        Node* child = snapshot[i];
        if (child->parent_ == this && child->running_) {
            child->exitTree();
        }
    }
    if (running_) {
        onExit();
    }
    exiting_ = false;
    release();
}

// Needs no running node, so subtrees that were never entered are cleaned too. The node goes first,
// then its children.
void Node::cleanupTree()
{
    retain();
    cleanup();
    Vector<Node*> snapshot(children_);
    const ActionManager* actions = snapshot.empty() ? nullptr : getActionManager();
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (i + kCleanupLookAhead < snapshot.size()) {
            prefetchWholeNode(snapshot[i + kCleanupLookAhead]);
        }
        for (unsigned stage = 0; stage < kActionStages; ++stage) {
            // Spreads one child's fetches over several turns. Child 12 has its node fetched at i =
            // 0, stage 0 at i = 2, stage 1 at i = 4 and so on to stage 4 at i = 10, and is cleaned
            // at i = 12.
            const std::size_t ahead = i + (kActionStages - stage) * kStageGap;
            if (ahead < snapshot.size()) {
                actions->prefetchActionsOf(snapshot[ahead], stage);
            }
        }
        Node* child = snapshot[i];
        if (child->parent_ == this) {
            child->cleanupTree();
        }
    }
    release();
}

// --- drawing --------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    if (!visible_) {
        return;
    }
    // Computed once and handed to draw and to the children, which saves them from walking up the
    // ancestors.
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    // A reference to the live list rather than a snapshot, with the count fixed, which is why
    // drawing must leave the tree alone.
    const auto& items = children_.data();
    const std::size_t count = items.size();
    // Siblings lie apart in memory; asking for one a little ahead overlaps the misses.
    const auto visitChild = [&](std::size_t i) {
        if (i + kVisitLookAhead < count) {
            prefetchNode(items[i + kVisitLookAhead]);
        }
        items[i]->visit(renderer, world);
    };
    std::size_t i = 0;
    // The list is sorted, so the first child with z 0 or more ends this part. Z-orders -1, 0, 3
    // give the child at -1, this node, then the other two.
    for (; i < count && items[i]->localZOrder_ < 0; ++i) {
        visitChild(i);
    }
    draw(renderer, world);
    for (; i < count; ++i) {
        visitChild(i);
    }
}

void Node::draw(Renderer* /*renderer*/, const AffineTransform& /*transform*/)
{
}

// --- scheduling -----------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    getScheduler()->scheduleUpdate(
        [this](float dt) {
            // update may remove this node; the extra reference lasts until it returns. The release
            // must stay last, as it may destroy the node. The captured pointer itself does not
            // keep the node alive.
            retain();
            update(dt);
            release();
        },
        this, priority, isPausedForScheduling());
}

void Node::unscheduleUpdate()
{
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float /*dt*/)
{
}

void Node::schedule(TimerCallback callback, const std::string& key)
{
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned int repeat, float delay, const std::string& key)
{
    // Returns before reaching the scheduler, so a timer already running under this key is left as
    // it is.
    if (!callback) {
        Log::error("Node", "schedule: empty callback for key '" + key + "'");
        return;
    }
    // The node stays alive while its own callback runs, even if the callback removes it.
    getScheduler()->schedule(
        [this, cb = std::move(callback)](float dt) {
            retain();
            cb(dt);
            release();
        },
        this, interval, repeat, delay, isPausedForScheduling(), key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    // Zero extra repeats means a single firing after the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // Remembered here as well as in the services, so that timers and actions added later also
    // start paused, through isPausedForScheduling.
    paused_ = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    paused_ = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (action == nullptr) {
        Log::error("Node", "runAction: null action");
        return nullptr;
    }
    // On a node outside the running tree the action is added paused and starts moving when onEnter
    // resumes it.
    getActionManager()->addAction(action, this, isPausedForScheduling());
    return action;
}

void Node::stopAllActions()
{
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // Only the action is passed, without this node, so the caller answers for it belonging here.
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

Scheduler* Node::getScheduler() const
{
    // The services are looked up through the director on each call, so a node stores no pointers
    // to them.
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const
{
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

} // namespace engine
