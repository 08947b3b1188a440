/*
 * Scrolls content by moving one container node behind a clipped rectangle; the container's
 * position is the offset. Direct moves go through setContentOffset, which notifies at once, while
 * timed moves run an action on the container and a scheduled callback reports the progress. Both
 * reach notifyScrolled, which tells the delegate and then the scroll bar. When a timed move runs
 * out, myStoppedAnimatedScroll updates the current page and sends the stop notice. Set the view
 * size before the page size and the content size, because it overwrites the first and the
 * overshoot limits are computed with the second.
 */
#include "ui/ScrollViewClone.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "ui/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A bouncing fling may overshoot by this share of the view's side: 40 points for a side of 200.
constexpr float kInsetRatio = 0.2f;
constexpr size_t kTouchRoom = 15;
const char* const kAnimatedKey = "performedAnimatedScroll";

} // namespace

ScrollViewClone::ScrollViewClone() = default;

ScrollViewClone* ScrollViewClone::create()
{
    return engine::createRef<ScrollViewClone>();
}

ScrollViewClone* ScrollViewClone::create(engine::Size viewSize, engine::Node* container)
{
    return engine::createRefWith<ScrollViewClone>(
        [&](ScrollViewClone& view) { return view.initWithViewSize(viewSize, container); });
}

ScrollViewClone::~ScrollViewClone()
{
    if (engine::Director::peekInstance() == nullptr) {
        return;
    }
    // The listener's callbacks hold a bare pointer to this view, so the listener must not outlive
    // it.
    if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_.get());
    }
    // A container that outlives the view must not call back into it.
    if (animatedScrollAction_ && container_) {
        container_->stopAction(animatedScrollAction_.get());
    }
}

bool ScrollViewClone::init()
{
    return initWithViewSize(engine::Size(200.0f, 200.0f), nullptr);
}

bool ScrollViewClone::initWithViewSize(engine::Size size, engine::Node* container)
{
    if (!Layer::init()) {
        return false;
    }
    engine::Node* node = container;
    if (node == nullptr) {
        node = engine::Layer::create();
        // With the anchor at the lower left the highest offset is 0. A container passed in keeps
        // its own anchor, which the limit methods take into account.
        node->setIgnoreAnchorPointForPosition(false);
        node->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    }
    container_.reset(node);
    setViewSize(size);
    setTouchEnabled(true);
    touches_.reserve(kTouchRoom);
    delegate_ = nullptr;
    bounceable_ = true;
    clippingToBounds_ = true;
    direction_ = BOTH;
    container_->setPosition(0.0f, 0.0f);
    touchLength_ = 0.0f;
    Layer::addChild(node, 0, node->getTag());
    minScale_ = 1.0f;
    maxScale_ = 1.0f;
    return true;
}

// --- geometry and content ------------------------------------------------------------

void ScrollViewClone::setViewSize(engine::Size size)
{
    viewSize_ = size;
    Layer::setContentSize(size);
    // Overwrites an earlier page size, so setPageSize has to follow this call, and also
    // setContainer, which ends here.
    pageSize_ = size;
}

void ScrollViewClone::setContainer(engine::Node* container)
{
    if (container == nullptr) {
        return;
    }
    // Emptying the view could release the last other reference if the new container already sits
    // somewhere inside it.
    engine::RefPtr<engine::Node> keep(container);
    removeAllChildrenWithCleanup(true);
    container_ = keep;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    Layer::addChild(container, 0, container->getTag());
    setViewSize(viewSize_);
}

void ScrollViewClone::setContentSize(const engine::Size& size)
{
    // The layer's own initialisation sizes the node before there is a container.
    if (container_) {
        container_->setContentSize(size);
        updateInset();
    }
}

const engine::Size& ScrollViewClone::getContentSize() const
{
    return container_ ? container_->getContentSize() : Layer::getContentSize();
}

void ScrollViewClone::updateInset()
{
    // For a 200 × 200 view over content of 200 × 500 at scale 1, anchored at 0, y runs from -300
    // to 0. The margin is 40, so a fling may reach -340 or 40.
    const engine::Vec2 margin(viewSize_.width * kInsetRatio, viewSize_.height * kInsetRatio);
    maxInset_ = maxContainerOffset() + margin;
    minInset_ = minContainerOffset() - margin;
}

void ScrollViewClone::addChild(engine::Node* child, int localZOrder, int tag)
{
    if (container_ && child != container_.get()) {
        container_->addChild(child, localZOrder, tag);
    } else {
        Layer::addChild(child, localZOrder, tag);
    }
}

void ScrollViewClone::addChild(engine::Node* child, int localZOrder, const std::string& name)
{
    if (container_ && child != container_.get()) {
        container_->addChild(child, localZOrder, name);
    } else {
        Layer::addChild(child, localZOrder, name);
    }
}

void ScrollViewClone::removeChild(engine::Node* child, bool cleanup)
{
    if (container_ && child != nullptr && child->getParent() == container_.get()) {
        container_->removeChild(child, cleanup);
    } else {
        Layer::removeChild(child, cleanup);
    }
}

void ScrollViewClone::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void ScrollViewClone::removeAllChildrenWithCleanup(bool cleanup)
{
    if (container_) {
        container_->removeAllChildrenWithCleanup(cleanup);
    }
    // The container leaves the view here, but container_ still holds it; setContainer then
    // attaches the new one.
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollViewClone::setVisible(bool visible)
{
    Layer::setVisible(visible);
    if (scrollBar_) {
        // The bar hangs in the view's parent, so hiding the view alone would leave it showing.
        scrollBar_->setVisible(visible);
    }
}

void ScrollViewClone::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform)
{
    if (!isVisible()) {
        return;
    }
    if (renderer == nullptr || !clippingToBounds_) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    const engine::Rect viewRect = getViewRect();
    // A parent clip that misses the view stays in force as it is.
    const bool missesParent = renderer->isScissorEnabled() && !renderer->getScissorRect().intersectsRect(viewRect);
    // A clip is pushed in both cases, so popClip below has its partner.
    renderer->pushClip(missesParent ? renderer->getScissorRect() : viewRect);
    Layer::visit(renderer, parentTransform);
    renderer->popClip();
}

engine::Vec2 ScrollViewClone::maxContainerOffset() const
{
    const engine::Vec2 anchor =
        container_->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : container_->getAnchorPoint();
    // At this offset the container's left and bottom edges lie on those of the view. Anchor 0.5,
    // width 400 and scale 1 give 200; in a view 200 wide the lower limit is then 0.
    const engine::Size& size = container_->getContentSize();
    return {anchor.x * size.width * container_->getScaleX(), anchor.y * size.height * container_->getScaleY()};
}

engine::Vec2 ScrollViewClone::minContainerOffset() const
{
    const engine::Vec2 anchor =
        container_->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : container_->getAnchorPoint();
    const engine::Size& size = container_->getContentSize();
    // Here the right and top edges meet those of the view. Content smaller than the view puts this
    // limit above the other: height 120 in a view of 200, anchored at 0, gives 80 against 0.
    return {viewSize_.width - (1.0f - anchor.x) * size.width * container_->getScaleX(),
            viewSize_.height - (1.0f - anchor.y) * size.height * container_->getScaleY()};
}

engine::Vec2 ScrollViewClone::getContentOffset() const
{
    return container_->getPosition();
}

engine::Rect ScrollViewClone::getViewRect() const
{
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2::ZERO);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    float width = viewSize_.width * scaleX;
    float height = viewSize_.height * scaleY;
    if (width < 0.0f) {
        // A mirrored side extends to the left: origin 300 with width -200 becomes origin 100 with
        // width 200.
        origin.x += width;
        width = -width;
    }
    if (height < 0.0f) {
        origin.y += height;
        height = -height;
    }
    return {origin, engine::Size(width, height)};
}

bool ScrollViewClone::isNodeVisible(const engine::Node* node) const
{
    const float zoom = getZoomScale();
    const engine::Vec2 offset = getContentOffset();
    // The view as seen from inside a container anchored at 0: offset y -300 at zoom 1 and height
    // 200 covers 300 to 500. The node has to be a direct child of the container, since its
    // bounding box is in its parent's coordinates.
    const engine::Rect seen(-offset / zoom, engine::Size(viewSize_.width / zoom, viewSize_.height / zoom));
    return seen.intersectsRect(node->getBoundingBox());
}

bool ScrollViewClone::hasVisibleParents() const
{
    for (const engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void ScrollViewClone::pause(engine::Ref* /*sender*/)
{
    container_->pause();
    const engine::Vector<engine::Node*> children = container_->getChildren();
    for (engine::Node* child : children) {
        child->pause();
    }
}

void ScrollViewClone::resume(engine::Ref* /*sender*/)
{
    const engine::Vector<engine::Node*> children = container_->getChildren();
    for (engine::Node* child : children) {
        child->resume();
    }
    container_->resume();
}

// --- offsets -------------------------------------------------------------------------

void ScrollViewClone::notifyScrolled()
{
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
    if (scrollBar_) {
        scrollBar_->updateBar();
    }
}

void ScrollViewClone::setContentOffset(engine::Vec2 offset, bool animated)
{
    if (animated) {
        // Animated targets are not clamped, even with bouncing off; relocateContainer and
        // centreTappedPoint clamp theirs beforehand.
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    if (!bounceable_) {
        const engine::Vec2 low = minContainerOffset();
        const engine::Vec2 high = maxContainerOffset();
        offset.x = std::max(low.x, std::min(high.x, offset.x));
        offset.y = std::max(low.y, std::min(high.y, offset.y));
    }
    container_->setPosition(offset);
    notifyScrolled();
}

void ScrollViewClone::setContentOffsetInDuration(engine::Vec2 offset, float seconds)
{
    if (animatedScrollAction_) {
        stopAnimatedContentOffset();
    }
    // The first callback ends the reports per frame and sends the last scroll notice; the second
    // sends the stop notice, so the delegate gets them in that order.
    auto* sequence = engine::Sequence::create(engine::MoveTo::create(seconds, offset),
                                              engine::CallFunc::create([this] { stoppedAnimatedScroll(); }),
                                              engine::CallFunc::create([this] { myStoppedAnimatedScroll(); }));
    // Kept so that the move can be stopped. It is not cleared when the sequence runs out, so a set
    // pointer does not prove that a move is running.
    animatedScrollAction_.reset(container_->runAction(sequence));
    // The action moves the container without going through setContentOffset, so the progress has
    // to be reported from here.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedKey);
}

void ScrollViewClone::stopAnimatedContentOffset()
{
    if (animatedScrollAction_) {
        container_->stopAction(animatedScrollAction_.get());
        animatedScrollAction_.reset();
    }
    stoppedAnimatedScroll();
}

void ScrollViewClone::performedAnimatedScroll(float /*dt*/)
{
    if (dragging_) {
        unschedule(kAnimatedKey);
        return;
    }
    notifyScrolled();
}

void ScrollViewClone::stoppedAnimatedScroll()
{
    unschedule(kAnimatedKey);
    notifyScrolled();
}

void ScrollViewClone::myStoppedAnimatedScroll()
{
    // Without a page width there is no page to count; the current one stays.
    if (paging_ && pageSize_.width != 0.0f) {
        // Offsets to the right are negative, so the sign is dropped, and the fraction is cut: with
        // a page width of 320, x -640 is page 2 and x -500 is page 1.
        currentPage_ = static_cast<int>(std::fabs(container_->getPositionX() / pageSize_.width));
    }
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScrollStopped(this);
    }
}

float ScrollViewClone::onWholePage(float value, float pageSide)
{
    // -330 on pages of 200 is -1.65 pages and goes to -400; halves round away from 0, so -300 goes
    // there too.
    return pageSide != 0.0f ? pageSide * std::round(value / pageSide) : value;
}

void ScrollViewClone::relocateContainer(bool animated)
{
    const engine::Vec2 old = container_->getPosition();
    engine::Vec2 target = old;
    if (paging_) {
        if (scrollsX()) {
            target.x = onWholePage(target.x, pageSize_.width);
        }
        if (scrollsY()) {
            target.y = onWholePage(target.y, pageSize_.height);
        }
    }
    // Limits come after pages and win: with pages of 200 and a lower limit of -300, x -310 rounds
    // to -400 and ends at -300.
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    if (scrollsX()) {
        // When the content is smaller than the view the limits cross and the outer call decides: x
        // takes the upper limit, which keeps the content at the left edge, and y below takes the
        // lower one, which keeps it at the top.
        target.x = std::min(std::max(target.x, low.x), high.x);
    }
    if (scrollsY()) {
        target.y = std::max(std::min(target.y, high.y), low.y);
    }
    if (target == old) {
        // No animation will run, so its two closing callbacks are called directly.
        stoppedAnimatedScroll();
        myStoppedAnimatedScroll();
        return;
    }
    setContentOffset(target, animated);
}

// --- paging --------------------------------------------------------------------------

bool ScrollViewClone::setPage(int count, int page)
{
    if (pageSize_.width == 0.0f || pageSize_.height == 0.0f || count < 0 || page < 0 || page >= count) {
        return false;
    }
    // Page 2 of width 200 lies at x -400. This runs before the fields change, so a delegate called
    // from here still reads the old page and count.
    setContentOffset(engine::Vec2(-pageSize_.width * static_cast<float>(page), 0.0f));
    pageCount_ = count;
    currentPage_ = page;
    return true;
}

void ScrollViewClone::setPageBasePosition(engine::Vec2 base, engine::Size contentSize, int firstTag, int count)
{
    if (!paging_) {
        return;
    }
    // A view height of 200, pages of 40 and content of 400 give 560, so y runs from 0 to -360: ten
    // resting places for ten rows.
    setContentSize(engine::Size(contentSize.width + viewSize_.width - pageSize_.width,
                                contentSize.height + viewSize_.height - pageSize_.height));
    for (int tag = firstTag; tag < firstTag + count; ++tag) {
        if (engine::Node* row = container_->getChildByTag(tag)) {
            // Shifts the row from where it is now, so a second call shifts it again. With base y
            // 100 and pages of 40, a row at 0 moves to 80.
            row->setPosition(row->getPosition() + engine::Vec2(base.x, base.y - pageSize_.height / 2.0f));
        }
    }
}

// --- scroll bar ----------------------------------------------------------------------

void ScrollViewClone::setScrollBar(ScrollBar* bar)
{
    // Swaps the reference only; the bar's parent, visibility and place are left alone.
    scrollBar_.reset(bar);
}
