#include "scenes/BaseEffect.h"

#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Log.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <numbers>

namespace {

// The "effect" list of that key, or null (logged).
picojson::array* effectList(const std::string& listKey)
{
    picojson::object* effect = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "effect");
    if (effect == nullptr || !effect->count(listKey) || !(*effect)[listKey].is<picojson::array>()) {
        engine::Log::error("BaseFallEffect", "layout_common has no effect list \"" + listKey + "\"");
        return nullptr;
    }
    return &(*effect)[listKey].get<picojson::array>();
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

bool BaseEffect::init()
{
    return Layer::init();
}

void BaseEffect::stop()
{
    _animating = false;
}

void BaseEffect::finish()
{
    _animating = false;
    if (_finishedCallback) {
        // The callback may remove the effect from its parent.
        const engine::RefPtr<BaseEffect> keep(this);
        _finishedCallback(this);
    }
}

bool BaseEffect::isAnimating() const
{
    return _animating;
}

bool BaseFallEffect::init()
{
    return BaseEffect::init();
}

void BaseFallEffect::addCaches(const std::string& listKey)
{
    picojson::array* list = effectList(listKey);
    if (list == nullptr) {
        return;
    }
    for (picojson::value& element : *list) {
        // The texture stays in the cache when the picture goes with the pool.
        (void)SpriteEx::createFromSettingJsonKeyScale(element.get<picojson::object>());
    }
}

bool BaseFallEffect::initPicture(const std::string& listKey, int scaleLo, int scaleHi, bool mayMirror,
                                 const std::function<void()>& drawMotion)
{
    picojson::array* list = effectList(listKey);
    if (list == nullptr || list->empty()) {
        return false;
    }
    const int index = Util::getRandom(static_cast<int>(list->size()) - 1);
    picojson::object& element = (*list)[static_cast<size_t>(index)].get<picojson::object>();
    _picture = SpriteEx::createFromSettingJsonKeyScale(element);
    if (_picture == nullptr) {
        return false;
    }
    _picture->setPosition(0.0f, 0.0f);
    const float scale = static_cast<float>(Util::getRandom(scaleLo, scaleHi)) / 100.0f;
    const engine::Size layout = _picture->layoutRect.size;
    (void)_picture->updateSize(engine::Size(std::floor(layout.width * scale), std::floor(layout.height * scale)));
    drawMotion();
    _picture->setOpacity(static_cast<uint8_t>(static_cast<float>(Util::getRandom(30, 80)) / 100.0f * 255.0f));
    if (mayMirror && Util::getRandom(1) != 0) {
        _picture->setFlippedX(true);
    }
    addChild(_picture);
    setContentSize(_picture->layoutRect.size);
    return true;
}

void BaseFallEffect::drawDrift()
{
    const double direction = radians(Util::getRandom(60, 120));
    const double speedX = Util::getRandom(80, 300) / 100.0;
    const double speedY = Util::getRandom(80, 300) / 100.0;
    _velocity = engine::Vec2(static_cast<float>(speedX * std::cos(direction)),
                             static_cast<float>(speedY * std::sin(direction)));
    _rotationStep = static_cast<float>(Util::getRandom(-80, 80)) / 100.0f;
}

void BaseFallEffect::beginFalling(const FinishedCallback& onFinished)
{
    _finishedCallback = onFinished;
    _animating = true;
}

bool BaseFallEffect::step(bool nudge)
{
    if (!_animating) {
        return false;
    }
    float x = getPositionX() + _velocity.x;
    const float y = getPositionY() - _velocity.y;
    if (nudge && Util::getRandom(9) == 0) {
        x += _velocity.x >= 0.0f ? -0.1f : 0.1f;
    }
    setPosition(x, y);
    if (_picture != nullptr) {
        _picture->setRotation(_picture->getRotation() + _rotationStep);
    }
    if (y + getContentSize().height / 2.0f < 0.0f) {
        finish();
        return false;
    }
    return true;
}
