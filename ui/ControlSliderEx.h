#pragma once

#include "engine/widgets/ControlSlider.h"
#include "ui/OptionExtend.h"

#include <picojson.h>

#include <array>
#include <functional>

class SpriteEx;

// The volume slider: the engine's slider drawn from three laid-out images, measured
// by their layout sizes rather than their textures. The thumb turns grey while held,
// the touch area reaches half a thumb beyond each end of the track, and lifting the
// finger reports the slider to one function. The payload tells the owner which
// slider it is.
//
// Layout element: "bg", "progress", "thumbnail" (image elements, sized only),
// "disp_w" / "disp_h" (the box the slider is centred in; default the track's
// texture size), "disp_x" / "disp_y" (the box's top-left corner).
class ControlSliderEx : public engine::ControlSlider, public OptionExtend {
public:
    using Callback = std::function<void(engine::Ref*)>;

    // Null when any of the three images is missing or shows no picture.
    static ControlSliderEx* createFromSettingJsonKey(picojson::object& element, bool sizedOnly,
                                                     const Callback& callback);
    static ControlSliderEx* createWithSpriteEx(SpriteEx* background, SpriteEx* progress, SpriteEx* thumb);

    ~ControlSliderEx() override;
    using engine::ControlSlider::initWithSprites;
    // The content size becomes the track's layout size.
    bool initWithSprites(SpriteEx* background, SpriteEx* progress, SpriteEx* thumb);

    // 0 track, 1 progress, 2 thumb; null for any other index.
    [[nodiscard]] SpriteEx* getImage(int index) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void needsLayout() override;
    // The box widened by the thumb's layout width, half on each side.
    bool isTouchInside(engine::Touch* touch) override;

protected:
    friend struct engine::RefAccess;
    ControlSliderEx() = default;

    // The touch in the slider's space, x kept on the track.
    engine::Vec2 locationFromTouch(engine::Touch* touch);
    // The current value when the track has no width or the range is empty.
    [[nodiscard]] float valueForLocation(const engine::Vec2& location) const;
    void sliderBegan(const engine::Vec2& location);
    void sliderMoved(const engine::Vec2& location);
    void sliderEnded(const engine::Vec2& location);

private:
    [[nodiscard]] float trackWidth() const;

    Callback endCallback_;
    // Children of the slider; the engine slider keeps them for its life.
    std::array<SpriteEx*, 3> images_{};
};
