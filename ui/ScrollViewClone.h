#pragma once

#include "engine/actions/ActionTween.h"
#include "engine/base/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Action;
class EventListenerTouchOneByOne;
} // namespace engine

class ScrollBar;
class ScrollViewClone;

// What a scroll view tells its owner. Every operation does nothing unless overridden.
class ScrollViewCloneDelegate {
public:
    virtual ~ScrollViewCloneDelegate() {}
    // The offset changed (also on every frame of an animated change).
    virtual void scrollViewDidScroll(ScrollViewClone* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollViewClone* /*view*/) {}
    // Scrolling came to rest; the current page is already updated.
    virtual void scrollViewDidScrollStopped(ScrollViewClone* /*view*/) {}
};

// The system's scroll view: a clipped viewport over one container node, dragged with
// one finger, moving on with inertia after the finger lifts, overshooting its ends and
// settling back, zoomed with two fingers. It can come to rest on whole pages (and
// then stop a fling at the page next to the current one), bring a tapped row to the
// middle of the view, and drives an attached scroll bar.
//
// The container is the view's one child; every other node added to the view goes
// into the container. Offsets are the container's position in the view.
class ScrollViewClone : public engine::Layer, public engine::ActionTweenDelegate {
public:
    enum Direction : int { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static ScrollViewClone* create();
    static ScrollViewClone* create(engine::Size viewSize, engine::Node* container);

    ~ScrollViewClone() override;
    // A 200 × 200 view with a container of its own.
    bool init() override;
    // A null container gives a new layer.
    virtual bool initWithViewSize(engine::Size size, engine::Node* container);

    // --- geometry and content ------------------------------------------------------
    // Also the view's own content size and the page size.
    void setViewSize(engine::Size size);
    engine::Size getViewSize() const { return viewSize_; }
    // Null is ignored; empties the view, then applies the view size again.
    void setContainer(engine::Node* container);
    engine::Node* getContainer() const { return container_.get(); }
    // The container's content size (and the overshoot limits from it).
    void setContentSize(const engine::Size& size) override;
    const engine::Size& getContentSize() const override;

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::Layer::addChild;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    // Empties the container, then the view itself (the container among its children).
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The attached scroll bar follows.
    void setVisible(bool visible) override;
    // Clips the children to the view rectangle while clipping is on.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform) override;

    // The container's position limits (before overshoot).
    engine::Vec2 maxContainerOffset() const;
    engine::Vec2 minContainerOffset() const;
    engine::Vec2 getContentOffset() const;
    // The view in world coordinates, made positive where an ancestor flips it.
    engine::Rect getViewRect() const;
    bool isNodeVisible(const engine::Node* node) const;
    bool hasVisibleParents() const;
    // The container and each of its children.
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);
    using engine::Layer::pause;
    using engine::Layer::resume;

    // --- offsets -------------------------------------------------------------------
    // Not animated: clamped to the limits unless bounceable; the delegate hears of it
    // and the bar follows. Animated: 0.15 s, then the stop notice.
    void setContentOffset(engine::Vec2 offset, bool animated = false);
    // Replaces a running animation; the stop notice follows when it runs to its end.
    void setContentOffsetInDuration(engine::Vec2 offset, float seconds);
    // Stops a running animation without a stop notice.
    void stopAnimatedContentOffset();
    // Back inside the limits (on a whole page when paging); the stop notice at once
    // when nothing has to move.
    void relocateContainer(bool animated);
    // Stops the inertia.
    void resetScrolling();

    // --- paging --------------------------------------------------------------------
    // False, changing nothing, for a page side of 0, a negative count or page, or
    // page ≥ count. Sends no stop notice.
    bool setPage(int count, int page);
    // Rows arranged around the middle of the view (pickers): the content grows by the
    // view minus one page and the rows tagged firstTag.. move by (base.x, base.y −
    // half a page). Only while paging.
    void setPageBasePosition(engine::Vec2 base, engine::Size contentSize, int firstTag, int count);
    int getPageCount() const { return pageCount_; }
    int getCurrentPage() const { return currentPage_; }

    // --- zoom ----------------------------------------------------------------------
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    float getZoomScale() const;
    void updateTweenAction(float value, const std::string& key) override;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // --- touch ---------------------------------------------------------------------
    // On: a new one-by-one listener that swallows and calls the virtual handlers.
    // Off: no listener and no tracked touch.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_.get() != nullptr; }
    void setSwallowTouches(bool swallow);
    // Forgets the tracked touches, nothing else.
    void removeAllTouches();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- settings ------------------------------------------------------------------
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Not owned; the owner outlives the view or clears it.
    void setDelegate(ScrollViewCloneDelegate* delegate) { delegate_ = delegate; }
    ScrollViewCloneDelegate* getDelegate() const { return delegate_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    void setPaging(bool paging) { paging_ = paging; }
    bool isPaging() const { return paging_; }
    void setPageLimit(bool limit) { pageLimit_ = limit; }
    bool isPageLimit() const { return pageLimit_; }
    void setPageSize(engine::Size size) { pageSize_ = size; }
    engine::Size getPageSize() const { return pageSize_; }
    void setTapCentering(bool centring) { tapCentering_ = centring; }
    bool isTapCentering() const { return tapCentering_; }
    bool isDragging() const { return dragging_; }
    // Retained; null detaches.
    void setScrollBar(ScrollBar* bar);
    ScrollBar* getScrollBar() const { return scrollBar_.get(); }

protected:
    friend struct engine::RefAccess;
    ScrollViewClone();

private:
    static constexpr float kAnimationSeconds = 0.15f;

    bool isTracked(const engine::Touch* touch) const;
    // Drops a touch from the tracked ones; with none left the drag is over.
    void forgetTouch(const engine::Touch* touch);
    bool scrollsX() const { return direction_ == HORIZONTAL || direction_ == BOTH; }
    bool scrollsY() const { return direction_ == VERTICAL || direction_ == BOTH; }
    // Points on the screen as inches, for the start threshold.
    static float pointsToInches(float points);
    void centreTappedPoint();
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void myStoppedAnimatedScroll();
    void notifyScrolled();
    void updateInset();
    // A coordinate on a whole page of the given side; unchanged for a side of 0.
    static float onWholePage(float value, float pageSide);

    ScrollViewCloneDelegate* delegate_ = nullptr;
    Direction direction_ = BOTH;
    bool dragging_ = false;
    engine::RefPtr<engine::Node> container_; // also the view's child
    bool touchMoved_ = false;
    engine::Vec2 maxInset_;
    engine::Vec2 minInset_;
    bool bounceable_ = false;
    bool clippingToBounds_ = false;
    engine::Vec2 scrollDistance_;
    engine::Vec2 touchPoint_;
    float touchLength_ = 0.0f;
    std::vector<engine::RefPtr<engine::Touch>> touches_;
    engine::Size viewSize_;
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::Action> animatedScrollAction_;
    bool paging_ = false;
    bool pageLimit_ = false;
    engine::Size pageSize_;
    bool tapCentering_ = false;
    engine::RefPtr<ScrollBar> scrollBar_;
    int pageCount_ = 0;
    int currentPage_ = 0;
};
