#include "ui/ScrollViewClone.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "ui/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr float kStartInches = 7.0f / 160.0f;
constexpr float kOvershootResistance = 0.35f;
constexpr float kDecelerationRate = 0.95f;
constexpr float kStopSpeed = 1.0f;
constexpr float kInsetRatio = 0.2f;
constexpr float kAnimationSeconds = 0.15f;
constexpr size_t kTouchRoom = 15;
constexpr size_t kMaxTouches = 3;
const char* const kInertiaKey = "deaccelerateScrolling";
const char* const kAnimatedKey = "performedAnimatedScroll";
const char* const kZoomKey = "zoomScale";

bool outside(float value, float low, float high)
{
    return value < low || value > high;
}

} // namespace

ScrollViewClone::ScrollViewClone() = default;

ScrollViewClone* ScrollViewClone::create()
{
    auto* view = new (std::nothrow) ScrollViewClone();
    if (view != nullptr && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollViewClone* ScrollViewClone::create(engine::Size viewSize, engine::Node* container)
{
    auto* view = new (std::nothrow) ScrollViewClone();
    if (view != nullptr && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollViewClone::~ScrollViewClone()
{
    if (engine::Director::peekInstance() == nullptr) {
        return;
    }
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
    pageSize_ = size;
}

void ScrollViewClone::setContainer(engine::Node* container)
{
    if (container == nullptr) {
        return;
    }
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
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollViewClone::setVisible(bool visible)
{
    Layer::setVisible(visible);
    if (scrollBar_) {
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
    renderer->pushClip(missesParent ? renderer->getScissorRect() : viewRect);
    Layer::visit(renderer, parentTransform);
    renderer->popClip();
}

engine::Vec2 ScrollViewClone::maxContainerOffset() const
{
    const engine::Vec2 anchor =
        container_->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : container_->getAnchorPoint();
    const engine::Size& size = container_->getContentSize();
    return {anchor.x * size.width * container_->getScaleX(), anchor.y * size.height * container_->getScaleY()};
}

engine::Vec2 ScrollViewClone::minContainerOffset() const
{
    const engine::Vec2 anchor =
        container_->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : container_->getAnchorPoint();
    const engine::Size& size = container_->getContentSize();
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
    auto* sequence = engine::Sequence::create(engine::MoveTo::create(seconds, offset),
                                              engine::CallFunc::create([this] { stoppedAnimatedScroll(); }),
                                              engine::CallFunc::create([this] { myStoppedAnimatedScroll(); }));
    animatedScrollAction_.reset(container_->runAction(sequence));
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
        currentPage_ = static_cast<int>(std::fabs(container_->getPositionX() / pageSize_.width));
    }
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScrollStopped(this);
    }
}

float ScrollViewClone::onWholePage(float value, float pageSide)
{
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
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    if (scrollsX()) {
        target.x = std::min(std::max(target.x, low.x), high.x);
    }
    if (scrollsY()) {
        target.y = std::max(std::min(target.y, high.y), low.y);
    }
    if (target == old) {
        stoppedAnimatedScroll();
        myStoppedAnimatedScroll();
        return;
    }
    setContentOffset(target, animated);
}

void ScrollViewClone::resetScrolling()
{
    unschedule(kInertiaKey);
    scrollDistance_ = engine::Vec2::ZERO;
}

void ScrollViewClone::deaccelerateScrolling(float /*dt*/)
{
    if (dragging_) {
        unschedule(kInertiaKey);
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    const engine::Vec2 high = bounceable_ ? maxInset_ : maxContainerOffset();
    const engine::Vec2 low = bounceable_ ? minInset_ : minContainerOffset();
    float x = container_->getPositionX();
    const float y = container_->getPositionY();

    bool held = false;
    if (paging_ && pageLimit_) {
        const float width = pageSize_.width;
        const float next = static_cast<float>(static_cast<int>(-width * static_cast<float>(currentPage_ + 1)));
        const float previous = static_cast<float>(static_cast<int>(-width * static_cast<float>(currentPage_ - 1)));
        if (currentPage_ + 1 < pageCount_ && x < next) {
            x = next;
            held = true;
        } else if (currentPage_ > 0 && x > previous) {
            x = previous;
            held = true;
        }
    }
    scrollDistance_ = held ? engine::Vec2::ZERO : scrollDistance_ * kDecelerationRate;
    setContentOffset(engine::Vec2(x, y));

    const bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
    const bool outY = scrollsY() && (y >= high.y || y <= low.y);
    const bool outX = scrollsX() && (x >= high.x || x <= low.x);
    if (slow || outY || outX) {
        unschedule(kInertiaKey);
        relocateContainer(true);
    }
}

// --- paging --------------------------------------------------------------------------

bool ScrollViewClone::setPage(int count, int page)
{
    if (pageSize_.width == 0.0f || pageSize_.height == 0.0f || count < 0 || page < 0 || page >= count) {
        return false;
    }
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
    setContentSize(engine::Size(contentSize.width + viewSize_.width - pageSize_.width,
                                contentSize.height + viewSize_.height - pageSize_.height));
    for (int tag = firstTag; tag < firstTag + count; ++tag) {
        if (engine::Node* row = container_->getChildByTag(tag)) {
            row->setPosition(row->getPosition() + engine::Vec2(base.x, base.y - pageSize_.height / 2.0f));
        }
    }
}

// --- zoom ----------------------------------------------------------------------------

void ScrollViewClone::setZoomScale(float scale)
{
    if (container_->getScale() == scale) {
        return;
    }
    const engine::Vec2 centre =
        touchLength_ != 0.0f ? touchPoint_
                             : convertToWorldSpace(engine::Vec2(viewSize_.width / 2.0f, viewSize_.height / 2.0f));
    const engine::Vec2 inContainer = container_->convertToNodeSpace(centre);
    container_->setScale(std::max(minScale_, std::min(maxScale_, scale)));
    const engine::Vec2 moved = container_->convertToWorldSpace(inContainer);
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidZoom(this);
    }
    setContentOffset(container_->getPosition() + centre - moved);
}

void ScrollViewClone::setZoomScale(float scale, bool animated)
{
    if (animated) {
        setZoomScaleInDuration(scale, kAnimationSeconds);
    } else {
        setZoomScale(scale);
    }
}

void ScrollViewClone::setZoomScaleInDuration(float scale, float seconds)
{
    if (seconds <= 0.0f) {
        setZoomScale(scale);
        return;
    }
    if (scale != getZoomScale()) {
        runAction(engine::ActionTween::create(seconds, kZoomKey, getZoomScale(), scale));
    }
}

float ScrollViewClone::getZoomScale() const
{
    return container_->getScale();
}

void ScrollViewClone::updateTweenAction(float value, const std::string& /*key*/)
{
    setZoomScale(value);
}

// --- touch ---------------------------------------------------------------------------

void ScrollViewClone::setTouchEnabled(bool enabled)
{
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
    if (enabled) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
            onTouchCancelled(touch, event);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        touchListener_.reset(listener);
    } else {
        dragging_ = false;
        touchMoved_ = false;
        touches_.clear();
    }
}

void ScrollViewClone::setSwallowTouches(bool swallow)
{
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

void ScrollViewClone::removeAllTouches()
{
    touches_.clear();
}

bool ScrollViewClone::isTracked(const engine::Touch* touch) const
{
    return std::any_of(touches_.begin(), touches_.end(),
                       [touch](const engine::RefPtr<engine::Touch>& tracked) { return tracked.get() == touch; });
}

float ScrollViewClone::pointsToInches(float points)
{
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr || view->getDPI() <= 0) {
        return points;
    }
    return points * (view->getScaleX() + view->getScaleY()) / 2.0f / static_cast<float>(view->getDPI());
}

bool ScrollViewClone::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible() || !hasVisibleParents()) {
        return false;
    }
    if (touches_.size() >= kMaxTouches || touchMoved_) {
        return false;
    }
    if (!getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    if (!isTracked(touch)) {
        touches_.emplace_back(touch);
    }
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = engine::Vec2::ZERO;
        touchLength_ = 0.0f;
    } else if (touches_.size() == 2) {
        const engine::Touch* first = touches_[0].get();
        const engine::Touch* second = touches_[1].get();
        touchPoint_ = (convertTouchToNodeSpace(first) + convertTouchToNodeSpace(second)) / 2.0f;
        touchLength_ =
            container_->convertTouchToNodeSpace(first).distance(container_->convertTouchToNodeSpace(second));
        dragging_ = false;
    }
    return true;
}

void ScrollViewClone::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible() || !isTracked(touch)) {
        return;
    }
    if (touches_.size() == 1 && dragging_) {
        const engine::Vec2 point = convertTouchToNodeSpace(touch);
        engine::Vec2 move = point - touchPoint_;
        const float distance = direction_ == VERTICAL ? move.y : direction_ == HORIZONTAL ? move.x : move.length();

        const engine::Vec2 position = container_->getPosition();
        const engine::Vec2 low = minContainerOffset();
        const engine::Vec2 high = maxContainerOffset();
        if (direction_ != VERTICAL && outside(position.x, low.x, high.x)) {
            move.x *= kOvershootResistance;
        }
        if (direction_ != HORIZONTAL && outside(position.y, low.y, high.y)) {
            move.y *= kOvershootResistance;
        }

        if (!touchMoved_ && std::fabs(pointsToInches(distance)) < kStartInches) {
            return;
        }
        // The step that passes the threshold does not scroll.
        if (!touchMoved_) {
            move = engine::Vec2::ZERO;
        }
        touchPoint_ = point;
        touchMoved_ = true;
        if (direction_ == VERTICAL) {
            move.x = 0.0f;
        } else if (direction_ == HORIZONTAL) {
            move.y = 0.0f;
        }
        scrollDistance_ = move;
        setContentOffset(container_->getPosition() + move);
    } else if (touches_.size() == 2 && !dragging_) {
        // Two fingers that began on one point have no length to compare with.
        if (touchLength_ == 0.0f) {
            return;
        }
        const float length = container_->convertTouchToNodeSpace(touches_[0].get())
                                 .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
        setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void ScrollViewClone::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible()) {
        return;
    }
    const bool tracked = isTracked(touch);
    if (tracked && touches_.size() == 1) {
        if (touchMoved_) {
            schedule([this](float dt) { deaccelerateScrolling(dt); }, kInertiaKey);
        } else if (tapCentering_) {
            centreTappedPoint();
        }
    }
    if (tracked) {
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                      [touch](const engine::RefPtr<engine::Touch>& t) { return t.get() == touch; }),
                       touches_.end());
    }
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollViewClone::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible() || !isTracked(touch)) {
        return;
    }
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [touch](const engine::RefPtr<engine::Touch>& t) { return t.get() == touch; }),
                   touches_.end());
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollViewClone::centreTappedPoint()
{
    const engine::Vec2 position = container_->getPosition();
    const engine::Vec2 low = minContainerOffset();
    const engine::Vec2 high = maxContainerOffset();
    engine::Vec2 target = position;
    if (scrollsY()) {
        float y = position.y - (touchPoint_.y - viewSize_.height / 2.0f);
        if (paging_) {
            y = onWholePage(y, pageSize_.height);
        }
        target.y = std::max(std::min(y, high.y), low.y);
    }
    if (scrollsX()) {
        float x = position.x;
        if (paging_) {
            x = onWholePage(x, pageSize_.width);
        }
        target.x = std::min(std::max(x, low.x), high.x);
    }
    if (!(target == position)) {
        setContentOffset(target, true);
    }
}

// --- scroll bar ----------------------------------------------------------------------

void ScrollViewClone::setScrollBar(ScrollBar* bar)
{
    scrollBar_.reset(bar);
}
