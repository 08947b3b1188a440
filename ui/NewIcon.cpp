/*
 * Loads one image from a layout element, sizes the layer to it and runs an endless swell on the
 * image, not on the layer.
 */
#include "ui/NewIcon.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "ui/SpriteEx.h"

namespace {

constexpr float kRestSeconds = 2.0f;
constexpr float kSwellSeconds = 0.2f;
constexpr float kSwell = 1.1f;

} // namespace

NewIcon* NewIcon::create(picojson::object& element)
{
    return engine::createRef<NewIcon>(element);
}

bool NewIcon::init(picojson::object& element)
{
    if (!Layer::init()) {
        return false;
    }
    image_ = SpriteEx::createFromSettingJsonKeyScale(element, engine::Size::ZERO);
    if (image_ == nullptr) {
        return false;
    }
    image_->setPosition(engine::Vec2::ZERO);
    addChild(image_);
    // ScaleTo takes absolute scales, so both targets start from the layout scale: 0.5 swells to
    // 0.55 and returns to 0.5. A bare 1.1 would lose the layout size.
    const engine::Vec2 rest = image_->layoutScale;
    image_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kRestSeconds),
        engine::ScaleTo::create(kSwellSeconds, rest.x * kSwell, rest.y * kSwell),
        engine::ScaleTo::create(kSwellSeconds, rest.x, rest.y))));
    setContentSize(image_->layoutRect.size);
    return true;
}
