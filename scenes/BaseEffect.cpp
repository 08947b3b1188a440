/*
 * Runs decorations that fall down the screen, from picking a picture to reporting the end.
 * initPicture chooses and sizes a random picture and has the motion drawn, beginFalling stores the
 * callback and sets the animating flag, and step then moves the effect tick by tick until it is
 * below the screen and calls finish. The flag gates step, so a stopped effect stays where it is.
 */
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
    // count comes first because operator[] would insert a null entry into the shared layout table
    // for an unknown key.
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
    animating_ = false;
}

void BaseEffect::finish()
{
    // Cleared before the callback, which therefore already sees the effect as idle.
    animating_ = false;
    if (finishedCallback_) {
        // The callback may remove the effect from its parent.
        const engine::RefPtr<BaseEffect> keep(this);
        finishedCallback_(this);
    }
}

bool BaseEffect::isAnimating() const
{
    return animating_;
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
    // The upper bound is inclusive: a list of 4 draws 0 to 3. The empty list was turned away
    // above, as it would pass -1.
    const int index = Util::getRandom(static_cast<int>(list->size()) - 1);
    picojson::object& element = (*list)[static_cast<size_t>(index)].get<picojson::object>();
    picture_ = SpriteEx::createFromSettingJsonKeyScale(element);
    if (picture_ == nullptr) {
        return false;
    }
    picture_->setPosition(0.0f, 0.0f);
    const float scale = static_cast<float>(Util::getRandom(scaleLo, scaleHi)) / 100.0f;
    const engine::Size layout = picture_->layoutRect.size;
    (void)picture_->updateSize(engine::Size(std::floor(layout.width * scale), std::floor(layout.height * scale)));
    drawMotion();
    // 30 to 80 percent of 255, cut to whole numbers: 76 to 204.
    picture_->setOpacity(static_cast<uint8_t>(static_cast<float>(Util::getRandom(30, 80)) / 100.0f * 255.0f));
    if (mayMirror && Util::getRandom(1) != 0) {
        picture_->setFlippedX(true);
    }
    addChild(picture_);
    // step uses this height to tell when the picture has left the screen.
    setContentSize(picture_->layoutRect.size);
    return true;
}

void BaseFallEffect::drawDrift()
{
    const double direction = radians(Util::getRandom(60, 120));
    const double speedX = Util::getRandom(80, 300) / 100.0;
    const double speedY = Util::getRandom(80, 300) / 100.0;
    // Between 60 and 120 degrees the sine stays above 0.86, so each picture falls, while the
    // cosine lies within -0.5 to 0.5 and gives the drift to either side. At 60 degrees with speeds
    // 2.00 and 1.00 the velocity is about (1.00, 0.87).
    velocity_ = engine::Vec2(static_cast<float>(speedX * std::cos(direction)),
                             static_cast<float>(speedY * std::sin(direction)));
    rotationStep_ = static_cast<float>(Util::getRandom(-80, 80)) / 100.0f;
}

void BaseFallEffect::beginFalling(const FinishedCallback& onFinished)
{
    finishedCallback_ = onFinished;
    animating_ = true;
}

bool BaseFallEffect::step(bool nudge)
{
    if (!animating_) {
        return false;
    }
    float x = getPositionX() + velocity_.x;
    const float y = getPositionY() - velocity_.y;
    if (nudge && Util::getRandom(9) == 0) {
        // Shifts this tick's position only; velocity_ keeps its value.
        x += velocity_.x >= 0.0f ? -0.1f : 0.1f;
    }
    setPosition(x, y);
    if (picture_ != nullptr) {
        picture_->setRotation(picture_->getRotation() + rotationStep_);
    }
    // A height of 20 ends the fall once y drops below -10. The effect is not touched after finish,
    // because the callback may have released it.
    if (y + getContentSize().height / 2.0f < 0.0f) {
        finish();
        return false;
    }
    return true;
}
