// The moving half of the scroll view: the finger, the inertia after it, the pinch
// and tap centring.
#include "ui/ScrollViewClone.h"

#include "engine/actions/ActionTween.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

// At 160 dpi and a screen scale of 1 this is 7 points.
constexpr float kStartInches = 7.0f / 160.0f;
constexpr float kOvershootResistance = 0.35f;
// Applied once per call, whatever the frame time. A last drag step of 20 points falls below
// kStopSpeed after 59 calls.
constexpr float kDecelerationRate = 0.95f;
constexpr float kStopSpeed = 1.0f;
// A third finger is accepted, but with three tracked neither branch of onTouchMoved runs.
constexpr size_t kMaxTouches = 3;
const char* const kInertiaKey = "deaccelerateScrolling";
const char* const kZoomKey = "zoomScale";

bool outside(float value, float low, float high)
{
    return value < low || value > high;
}

} // namespace

// --- inertia ---------------------------------------------------------------------------

void ScrollViewClone::resetScrolling()
{
    // The container stays where it is, even past a limit; relocateContainer brings it back.
    unschedule(kInertiaKey);
    scrollDistance_ = engine::Vec2::ZERO;
}

void ScrollViewClone::deaccelerateScrolling(float /*dt*/)
{
    // A new finger has taken over, and its drag sets the offset from here on.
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
        // Pages lie at negative x. From page 1 of 5 with width 200 the fling is bounded by -400
        // and 0, so x -430 is held at -400. Where there is no neighbouring page, the ordinary
        // limits apply. The count comes from setPage.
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
    // A held fling has no step left, so it counts as slow below and ends in this same call.
    scrollDistance_ = held ? engine::Vec2::ZERO : scrollDistance_ * kDecelerationRate;
    setContentOffset(engine::Vec2(x, y));

    const bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
    const bool outY = scrollsY() && (y >= high.y || y <= low.y);
    const bool outX = scrollsX() && (x >= high.x || x <= low.x);
    if (slow || outY || outX) {
        // Stopped before settling, or the next step would push against the animated return.
        unschedule(kInertiaKey);
        relocateContainer(true);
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
        // Comes before the offset is corrected, so the delegate sees the new scale with the old
        // offset.
        delegate_->scrollViewDidZoom(this);
    }
    // Undoes the shift caused by scaling. For an unscaled view at the world origin, centre 100,
    // offset 0 and a zoom from 1 to 2 carry the point to 200, so the offset becomes -100 and the
    // point is back at 100.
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
        // The tween feeds updateTweenAction, and setZoomScale clamps each value, so a target
        // beyond the limits holds the limit for the rest of the time.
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
    // The old listener goes first, so enabling twice does not leave two. The new one swallows
    // again, whatever setSwallowTouches had set before.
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
        // A fling already under way goes on; resetScrolling ends it.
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
    // Compared by address, which stays unique because touches_ retains what it tracks.
    return std::any_of(touches_.begin(), touches_.end(),
                       [touch](const engine::RefPtr<engine::Touch>& tracked) { return tracked.get() == touch; });
}

float ScrollViewClone::pointsToInches(float points)
{
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr || view->getDPI() <= 0) {
        // Without a usable density the points count as inches, so almost any movement passes the
        // threshold.
        return points;
    }
    return points * (view->getScaleX() + view->getScaleY()) / 2.0f / static_cast<float>(view->getDPI());
}

bool ScrollViewClone::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible() || !hasVisibleParents()) {
        return false;
    }
    // Once a drag has begun, further fingers are refused until the tracked ones are gone, so it
    // cannot turn into a pinch.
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
        // Also makes a running fling drop out at its next step.
        dragging_ = true;
        scrollDistance_ = engine::Vec2::ZERO;
        touchLength_ = 0.0f;
    } else if (touches_.size() == 2) {
        const engine::Touch* first = touches_[0].get();
        const engine::Touch* second = touches_[1].get();
        touchPoint_ = (convertTouchToNodeSpace(first) + convertTouchToNodeSpace(second)) / 2.0f;
        touchLength_ =
            container_->convertTouchToNodeSpace(first).distance(container_->convertTouchToNodeSpace(second));
        // Stays false when one of the two fingers lifts, so the remaining one does not start to
        // drag.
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

        // Resistance is judged by the place before this step. Exactly on a limit is not outside,
        // so the first step past it goes at full length.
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
            // touchPoint_ stays as it was, so slow movement adds up: two steps of 4 points count
            // as 8.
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
        // The last step before the finger lifts becomes the first step of the fling.
        scrollDistance_ = move;
        setContentOffset(container_->getPosition() + move);
    } else if (touches_.size() == 2 && !dragging_) {
        // Two fingers that began on one point have no length to compare with.
        if (touchLength_ == 0.0f) {
            return;
        }
        const float length = container_->convertTouchToNodeSpace(touches_[0].get())
                                 .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
        // Both lengths are measured inside the container, so its scale cancels out and the
        // starting length needs no update. Fingers 100 apart at zoom 1 give 1.5 when 150 apart; at
        // 200 they measure 133.3, and 1.5 * 133.3 / 100 is 2.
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
            // forgetTouch below clears dragging_ before the first scheduled step, which would
            // otherwise stop itself.
            schedule([this](float dt) { deaccelerateScrolling(dt); }, kInertiaKey);
        } else if (tapCentering_) {
            centreTappedPoint();
        }
    }
    forgetTouch(touch);
}

void ScrollViewClone::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isVisible() || !isTracked(touch)) {
        return;
    }
    // Neither a fling nor tap centring follows a cancelled touch.
    forgetTouch(touch);
}

void ScrollViewClone::forgetTouch(const engine::Touch* touch)
{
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
        // With offset -120 and a tap at y 150 in a view 200 high, the content moves down by 50, to
        // -170; with pages of 40 it ends at -160, the nearest whole page.
        float y = position.y - (touchPoint_.y - viewSize_.height / 2.0f);
        if (paging_) {
            y = onWholePage(y, pageSize_.height);
        }
        target.y = std::max(std::min(y, high.y), low.y);
    }
    if (scrollsX()) {
        // Sideways the tapped point does not count; the offset is just brought to a page and
        // inside the limits.
        float x = position.x;
        if (paging_) {
            x = onWholePage(x, pageSize_.width);
        }
        target.x = std::min(std::max(x, low.x), high.x);
    }
    // A row already in the middle causes no move and no stop notice.
    if (!(target == position)) {
        setContentOffset(target, true);
    }
}
