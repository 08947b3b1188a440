/*
 * Actions that change a node's position, scale or rotation as the progress t advances.
 * startWithTarget reads the node's present state, and update(t) then sets an absolute value worked
 * out from that start, so startWithTarget must run first. MoveTo turns its end point into an
 * offset and uses MoveBy::update, while ScaleBy turns its factors into an end scale and uses
 * ScaleTo::update. The two position updates also remember what they last wrote, which lets several
 * of them share one node; scale and rotation updates simply overwrite.
 */
#include "engine/actions/ActionTransform.h"

#include "engine/base/Node.h"

#include <cmath>

namespace engine {

// --- MoveBy / MoveTo ------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createRef<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const
{
    return MoveBy::create(duration_, delta_);
}

// Only the offset is negated: the reversed move begins wherever the node stands when it is
// started, not at this move's end point.
MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Equal to start_, so that the first update finds no outside change to add.
    previous_ = start_;
}

void MoveBy::update(float t)
{
    if (target_ == nullptr) {
        return;
    }
    // Follow changes made by others since the last step.
    start_ += target_->getPosition() - previous_;
    // With start x 0 and delta x 100, the step at t 0.5 writes 50. If something else then sets x
    // to 70, start_ becomes 20 and the move ends at 120.
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createRef<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    end_ = position;
    // The offset is unknown until the node's position is read at the start, so it is zero for now.
    return MoveBy::init(duration, Vec2::ZERO);
}

MoveTo* MoveTo::clone() const
{
    return MoveTo::create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Worked out at each start, so the same action or a clone reaches end_ from any place. A
    // change made from outside during the run still shifts the end point, as in any MoveBy.
    delta_ = end_ - target->getPosition();
}

// --- JumpBy ---------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return createRef<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    // A negative count makes init fail. Zero is accepted and gives a straight move, because frac
    // then stays 0.
    if (jumps < 0) {
        return false;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const
{
    return JumpBy::create(duration_, delta_, height_, jumps_);
}

// The height keeps its sign, so the way back hops to the same side as the way out.
JumpBy* JumpBy::reverse() const
{
    return JumpBy::create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void JumpBy::update(float t)
{
    if (target_ == nullptr) {
        return;
    }
    float frac = 0.0f;
    // From t 1 on the hop height is exactly 0, so the jump ends at start_ plus the offset.
    if (t < 1.0f) {
        // Position within the current hop, from 0 to 1. With 2 jumps, t 0.25 and t 0.75 both give
        // 0.5, the tops of the first and second hop.
        frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    }
    // The parabola 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle, so
    // height_ is the peak. The straight part of the move is added on top of it.
    const float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    const float x = delta_.x * t;
    // Takes in outside position changes the same way as MoveBy::update.
    start_ += target_->getPosition() - previous_;
    const Vec2 next = start_ + Vec2{x, y};
    target_->setPosition(next);
    previous_ = next;
}

// --- ScaleTo / ScaleBy ----------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createRef<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createRef<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const
{
    return ScaleTo::create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (target_ == nullptr) {
        return;
    }
    // Each axis runs on its own from its start: from 1 to 3, t 0.25 gives 1.5.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return createRef<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return createRef<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY)
{
    byX_ = scaleX;
    byY_ = scaleY;
    // This stores the factors as end scales only for the time being; startWithTarget replaces them
    // with the real ones.
    return ScaleTo::init(duration, scaleX, scaleY);
}

ScaleBy* ScaleBy::clone() const
{
    return ScaleBy::create(duration_, byX_, byY_);
}

ScaleBy* ScaleBy::reverse() const
{
    // A zero factor has no inverse, so callers must be ready for null.
    if (byX_ == 0.0f || byY_ == 0.0f) {
        return nullptr;
    }
    return ScaleBy::create(duration_, 1.0f / byX_, 1.0f / byY_);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scale that the base call has just read: 1.5 with a factor of 2 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy --------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createRef<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const
{
    return RotateTo::create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10; the node looks the same at
    // either value.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Brings the turn into -180 to 180. From 350 to 10 the difference is -340, which becomes 20,
    // so the node turns on to 370 rather than back through 340 degrees. The final value can thus
    // differ from end_ by full turns.
    diff_ = std::fmod(diff_, 360.0f);
    if (diff_ > 180.0f) {
        diff_ -= 360.0f;
    } else if (diff_ < -180.0f) {
        diff_ += 360.0f;
    }
}

void RotateTo::update(float t)
{
    if (target_ != nullptr) {
        target_->setRotation(start_ + diff_ * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createRef<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const
{
    return RotateBy::create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const
{
    return RotateBy::create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Kept without reduction to one turn, and the delta is not shortened either, so 720 degrees
    // makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t)
{
    if (target_ != nullptr) {
        target_->setRotation(start_ + delta_ * t);
    }
}

} // namespace engine
