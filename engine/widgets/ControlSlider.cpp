/*
 * Maps a horizontal touch position to a value and the value back to the thumb and progress bar. A
 * touch that begins on the slider is converted to its own space, kept on the track, turned into a
 * value and passed to setValue. That method is the single path for changes: it clamps, calls
 * needsLayout and then notifies targets, so handlers see the parts already placed.
 */
#include "engine/widgets/ControlSlider.h"

#include "engine/render/Sprite.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <new>

namespace engine {

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb)
{
    return createRefWith<ControlSlider>([&](ControlSlider& slider) { return slider.initWithSprites(background, progress, thumb); });
}

ControlSlider::~ControlSlider()
{
    // Gives back the references taken in initWithSprites; the pointers are still null if that
    // failed early.
    for (Sprite* sprite : {background_, progress_, thumb_}) {
        if (sprite != nullptr) {
            sprite->release();
        }
    }
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb)
{
    if (background == nullptr || progress == nullptr || thumb == nullptr || !Control::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    background->retain();
    progress->retain();
    thumb->retain();
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    const Size size = background->getContentSize();
    setContentSize(size);
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
    addChild(background_);
    progress_->setAnchorPoint(Vec2(0.0f, 0.5f));
    progress_->setPosition(Vec2(0.0f, size.height / 2.0f));
    addChild(progress_);
    // needsLayout later changes just the thumb's x, so the mid-height y set here lasts.
    thumb_->setPosition(Vec2(0.0f, size.height / 2.0f));
    addChild(thumb_);
    minimumValue_ = 0.0f;
    maximumValue_ = 1.0f;
    minimumAllowedValue_ = minimumValue_;
    maximumAllowedValue_ = maximumValue_;
    setValue(minimumValue_);
    return true;
}

void ControlSlider::setValue(float value)
{
    // Clamps to the full range, not the allowed one, so code can set values that a touch cannot
    // reach.
    value_ = std::clamp(value, minimumValue_, maximumValue_);
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value)
{
    minimumValue_ = value;
    // Overwrites the allowed minimum, so a narrower limit has to be set after this call.
    minimumAllowedValue_ = value;
    // Keeps the range at least open before setValue, since std::clamp needs its low bound not
    // above its high one. With a maximum of 1, a new minimum of 5 moves the maximum to 6, and a
    // value of 0 becomes 5.
    if (minimumValue_ >= maximumValue_) {
        maximumValue_ = minimumValue_ + 1.0f;
        maximumAllowedValue_ = maximumValue_;
    }
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value)
{
    maximumValue_ = value;
    maximumAllowedValue_ = value;
    if (maximumValue_ <= minimumValue_) {
        minimumValue_ = maximumValue_ - 1.0f;
        minimumAllowedValue_ = minimumValue_;
    }
    setValue(value_);
}

void ControlSlider::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    if (thumb_ != nullptr) {
        thumb_->setOpacity(enabled ? 255 : 128);
    }
}

void ControlSlider::needsLayout()
{
    if (background_ == nullptr || progress_ == nullptr || thumb_ == nullptr) {
        return;
    }
    // On a track 200 wide with range 0 to 10, value 2.5 gives 0.25 and x = 50: the thumb goes
    // there and the progress texture rect becomes 50 wide.
    const float range = maximumValue_ - minimumValue_;
    const float percent = range > 0.0f ? (value_ - minimumValue_) / range : 0.0f;
    const float x = percent * background_->getContentSize().width;
    thumb_->setPosition(Vec2(x, thumb_->getPosition().y));
    Rect rect = progress_->getTextureRect();
    rect.size.width = x;
    progress_->setTextureRect(rect);
}

bool ControlSlider::isTouchInside(Touch* touch)
{
    if (touch == nullptr) {
        return false;
    }
    Vec2 location = touch->getLocation();
    if (getParent() != nullptr) {
        location = getParent()->convertToNodeSpace(location);
    }
    Rect box = getBoundingBox();
    const float thumbWidth = thumb_ != nullptr ? thumb_->getContentSize().width : 0.0f;
    // A thumb at either end overhangs the track by half its width, and that half must be touchable
    // too. With a 40 wide thumb, a box from 100 to 300 accepts 80 to 320.
    box.size.width += thumbWidth;
    box.origin.x -= thumbWidth / 2.0f;
    return box.containsPoint(location);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch)
{
    Vec2 location = getTouchLocation(touch);
    const float width = background_ != nullptr ? background_->getContentSize().width : 0.0f;
    location.x = std::clamp(location.x, 0.0f, width);
    return location;
}

float ControlSlider::valueForLocation(const Vec2& location) const
{
    const float width = background_ != nullptr ? background_->getContentSize().width : 0.0f;
    const float percent = width > 0.0f ? location.x / width : 0.0f;
    const float value = minimumValue_ + percent * (maximumValue_ - minimumValue_);
    // The inverse of needsLayout, then limited: x = 50 of 200 over 0 to 10 gives 2.5, and an
    // allowed minimum of 4 raises it to 4. The minimum is applied last, so it wins if the two
    // limits cross.
    return std::max(std::min(value, maximumAllowedValue_), minimumAllowedValue_);
}

void ControlSlider::sliderBegan(const Vec2& location)
{
    // Selected before the value is sent, so VALUE_CHANGED handlers can tell a drag from a change
    // made in code.
    setSelected(true);
    if (thumb_ != nullptr) {
        thumb_->setColor(Color3B::GRAY);
    }
    setValue(valueForLocation(location));
}

void ControlSlider::sliderMoved(const Vec2& location)
{
    setValue(valueForLocation(location));
}

void ControlSlider::sliderEnded(const Vec2& /*location*/)
{
    if (isSelected() && thumb_ != nullptr) {
        // The final value is read back from where the thumb stands, not from the touch, which is
        // why callers may pass zero. It sends one more VALUE_CHANGED while isSelected() is still
        // true.
        setValue(valueForLocation(thumb_->getPosition()));
    }
    if (thumb_ != nullptr) {
        thumb_->setColor(Color3B::WHITE);
    }
    setSelected(false);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
        return false;
    }
    sliderBegan(locationFromTouch(touch));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* /*event*/)
{
    sliderMoved(locationFromTouch(touch));
}

void ControlSlider::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    sliderEnded(Vec2::ZERO);
}

void ControlSlider::onTouchCancelled(Touch* touch, Event* event)
{
    // A cancelled drag keeps the value it reached; nothing returns to the value before the touch.
    onTouchEnded(touch, event);
}

} // namespace engine
