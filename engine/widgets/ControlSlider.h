#pragma once

#include "engine/widgets/Control.h"

namespace engine {

class Sprite;

// A horizontal slider from three sprites: the track (background), a progress bar
// that grows from the left, and the thumb. The value stays within [minimum, maximum];
// touches give values within the allowed range. Every value change lays the parts out
// and sends VALUE_CHANGED.
class ControlSlider : public Control {
public:
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    ~ControlSlider() override;
    // The content size becomes the background's; the sprites become children.
    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    virtual void setValue(float value);
    float getValue() const { return value_; }
    // Also sets the allowed minimum; a minimum at or above the maximum moves the maximum.
    virtual void setMinimumValue(float value);
    float getMinimumValue() const { return minimumValue_; }
    virtual void setMaximumValue(float value);
    float getMaximumValue() const { return maximumValue_; }
    void setMinimumAllowedValue(float value) { minimumAllowedValue_ = value; }
    float getMinimumAllowedValue() const { return minimumAllowedValue_; }
    void setMaximumAllowedValue(float value) { maximumAllowedValue_ = value; }
    float getMaximumAllowedValue() const { return maximumAllowedValue_; }

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    // The box widened by half a thumb on each side.
    bool isTouchInside(Touch* touch) override;

    Sprite* getBackgroundSprite() const { return background_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    friend struct RefAccess;
    ControlSlider() = default;

    // The touch in the slider's space, x kept on the track.
    Vec2 locationFromTouch(Touch* touch);
    float valueForLocation(const Vec2& location) const;
    void sliderBegan(const Vec2& location);
    void sliderMoved(const Vec2& location);
    void sliderEnded(const Vec2& location);

private:
    // Children of the slider, retained for its life as well.
    Sprite* background_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    float value_ = 0.0f;
    float minimumValue_ = 0.0f;
    float maximumValue_ = 1.0f;
    float minimumAllowedValue_ = 0.0f;
    float maximumAllowedValue_ = 1.0f;
};

} // namespace engine
