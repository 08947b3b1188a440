/*
 * Lays out a slider from three images and turns touches into values. Creation loads the images,
 * hands them to initWithSprites and then places the box from the element. A touch passes
 * isTouchInside, is clamped to the track by locationFromTouch and becomes a value in
 * valueForLocation; needsLayout goes the other way, moving the thumb and cropping the progress
 * image to the current value. Both directions measure along the track's layout width. The touch
 * handlers use images_[2] unchecked, so initWithSprites must have succeeded first.
 */
#include "ui/ControlSliderEx.h"

#include "engine/base/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture2D.h"
#include "ui/BaseExtend.h"
#include "ui/SpriteEx.h"

#include <algorithm>

namespace {

// The sized-only image under `key`; null when the key is absent or the picture
// could not be loaded.
SpriteEx* imageOf(picojson::object& element, const char* key)
{
    auto found = element.find(key);
    if (found == element.end()) {
        return nullptr;
    }
    // A value that is not an object raises the JSON library's type error here, unlike an absent
    // key.
    SpriteEx* image = SpriteEx::createFromSettingJsonKeyScale(found->second.get<picojson::object>());
    return image != nullptr && image->getTexture() != nullptr ? image : nullptr;
}

} // namespace

ControlSliderEx* ControlSliderEx::createFromSettingJsonKey(picojson::object& element, bool sizedOnly,
                                                           const Callback& callback)
{
    SpriteEx* background = imageOf(element, "bg");
    SpriteEx* progress = imageOf(element, "progress");
    SpriteEx* thumb = imageOf(element, "thumbnail");
    ControlSliderEx* slider = createWithSpriteEx(background, progress, thumb);
    // Returns before background is dereferenced below, as imageOf may have given null.
    if (slider == nullptr) {
        return nullptr;
    }
    slider->endCallback_ = callback;
    if (sizedOnly) {
        return slider;
    }
    const engine::Rect fix = BaseExtend::displayFix(element);
    const engine::Size texture = background->getTexture()->getContentSize();
    // A request of 0 leaves the choice to the element's key, then to the texture size.
    const int width = BaseExtend::baseLength(0.0f, element, "disp_w", texture.width);
    const int height = BaseExtend::baseLength(0.0f, element, "disp_h", texture.height);
    // Unlike the other widgets, the corner is not cut to whole pixels.
    if (auto x = BaseExtend::number(element, "disp_x")) {
        // Only the half is whole: with no correction, width 201 gives 100, and disp_x 10.5 puts
        // the centre at 110.5. Without the key the slider keeps its x.
        const int half = BaseExtend::correctedLength(width, fix.size.width) / 2;
        slider->setPositionX(static_cast<float>(half + *x + fix.origin.x));
    }
    if (auto y = BaseExtend::number(element, "disp_y")) {
        const int half = BaseExtend::correctedLength(height, fix.size.height) / 2;
        // Measured down from the top: height 40 at disp_y 100 gives 120, and a visible height of
        // 640 puts the centre at 520.
        const double top = half + *y + fix.origin.y;
        slider->setPositionY(static_cast<float>(BaseExtend::visibleHeight() - top));
    }
    return slider;
}

ControlSliderEx* ControlSliderEx::createWithSpriteEx(SpriteEx* background, SpriteEx* progress, SpriteEx* thumb)
{
    return engine::createRefWith<ControlSliderEx>(
        [&](ControlSliderEx& made) { return made.initWithSprites(background, progress, thumb); });
}

ControlSliderEx::~ControlSliderEx() = default;

bool ControlSliderEx::initWithSprites(SpriteEx* background, SpriteEx* progress, SpriteEx* thumb)
{
    if (!ControlSlider::initWithSprites(background, progress, thumb)) {
        return false;
    }
    // Stored only after the engine slider has accepted the sprites; until then the entries are
    // null and needsLayout returns early.
    images_ = {background, progress, thumb};
    const engine::Size size = background->layoutRect.size;
    setContentSize(size);
    background->setPosition(size.width / 2.0f, size.height / 2.0f);
    progress->setPosition(0.0f, size.height / 2.0f);
    thumb->setPosition(0.0f, size.height / 2.0f);
    needsLayout();
    return true;
}

SpriteEx* ControlSliderEx::getImage(int index) const
{
    return index >= 0 && index < static_cast<int>(images_.size()) ? images_[static_cast<size_t>(index)] : nullptr;
}

float ControlSliderEx::trackWidth() const
{
    return images_[0] != nullptr ? images_[0]->layoutRect.size.width : 0.0f;
}

void ControlSliderEx::needsLayout()
{
    SpriteEx* progress = images_[1];
    SpriteEx* thumb = images_[2];
    const float range = getMaximumValue() - getMinimumValue();
    // The negated comparison turns away a NaN range as well as an empty one, before the division.
    if (images_[0] == nullptr || progress == nullptr || thumb == nullptr || !(range > 0.0f)) {
        return;
    }
    // With a range of 0 to 100, value 25 on a 400 wide track gives x = 100.
    const float x = (getValue() - getMinimumValue()) / range * trackWidth();
    thumb->setPositionX(x);
    engine::Rect rect = progress->getTextureRect();
    rect.size.width = x;
    progress->setTextureRect(rect);
}

bool ControlSliderEx::isTouchInside(engine::Touch* touch)
{
    if (touch == nullptr) {
        return false;
    }
    engine::Vec2 location = touch->getLocation();
    // getBoundingBox is in the parent's space, so the touch is moved there before the comparison.
    if (getParent() != nullptr) {
        location = getParent()->convertToNodeSpace(location);
    }
    engine::Rect box = getBoundingBox();
    const float thumbWidth = images_[2] != nullptr ? images_[2]->layoutRect.size.width : 0.0f;
    // A 40 wide thumb turns a box from 0 to 400 into one from -20 to 420.
    box.origin.x -= thumbWidth / 2.0f;
    box.size.width += thumbWidth;
    return box.containsPoint(location);
}

engine::Vec2 ControlSliderEx::locationFromTouch(engine::Touch* touch)
{
    engine::Vec2 location = getTouchLocation(touch);
    // std::clamp needs a lower bound that is not above the upper one, so the width is held at 0 or
    // more.
    location.x = std::clamp(location.x, 0.0f, std::max(trackWidth(), 0.0f));
    return location;
}

float ControlSliderEx::valueForLocation(const engine::Vec2& location) const
{
    const float width = trackWidth();
    const float range = getMaximumValue() - getMinimumValue();
    if (!(width > 0.0f) || !(range > 0.0f)) {
        return getValue();
    }
    // With 0 to 10 over a width of 200, x = 50 gives 2.5; the allowed limits are applied
    // afterwards.
    const float value = getMinimumValue() + location.x / width * range;
    return std::max(getMinimumAllowedValue(), std::min(getMaximumAllowedValue(), value));
}

void ControlSliderEx::sliderBegan(const engine::Vec2& location)
{
    setSelected(true);
    images_[2]->setColor(engine::Color3B::GRAY);
    setValue(valueForLocation(location));
}

void ControlSliderEx::sliderMoved(const engine::Vec2& location)
{
    setValue(valueForLocation(location));
}

void ControlSliderEx::sliderEnded(const engine::Vec2& /*location*/)
{
    if (isSelected()) {
        // Takes the value from where the thumb rests, since onTouchEnded passes no real location.
        setValue(valueForLocation(images_[2]->getPosition()));
    }
    images_[2]->setColor(engine::Color3B::WHITE);
    setSelected(false);
}

bool ControlSliderEx::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
        return false;
    }
    sliderBegan(locationFromTouch(touch));
    return true;
}

void ControlSliderEx::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    sliderMoved(locationFromTouch(touch));
}

void ControlSliderEx::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    // Settles the value before the callback, so the owner reads the final one.
    sliderEnded(engine::Vec2::ZERO);
    if (endCallback_) {
        // The owner may remove the slider from its callback.
        const engine::RefPtr<ControlSliderEx> keep(this);
        Callback callback = endCallback_;
        callback(this);
    }
}
