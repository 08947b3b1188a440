#include "scenes/TouchEffect.h"

#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <numbers>

namespace {

constexpr BurstTouchEffect::Burst kSparks{"touch_effect01", 10, 0.05f, 36.0f, 50, 150, 0.4f, 0.1f, 0.3f, false};
constexpr BurstTouchEffect::Burst kSpinners{"touch_effect02", 15, 0.5f, 24.0f, 250, 350, 2.0f, 0.1f, 1.9f, true};

picojson::object* particleElement(const char* key)
{
    picojson::object* effect = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "effect");
    if (effect == nullptr || !effect->count(key) || !(*effect)[key].is<picojson::object>()) {
        engine::Log::error("TouchEffect", std::string("layout_common has no effect element \"") + key + "\"");
        return nullptr;
    }
    return &(*effect)[key].get<picojson::object>();
}

} // namespace

bool BurstTouchEffect::init()
{
    return BaseEffect::init();
}

void BurstTouchEffect::start(const FinishedCallback& onFinished)
{
    _finishedCallback = onFinished;
    _finishedParticles = 0;
    _animating = true;
    picojson::object* element = particleElement(_burst.picture);
    for (int i = 0; i < _burst.particles; ++i) {
        SpriteEx* particle = element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element) : nullptr;
        if (particle == nullptr) {
            // A missing picture still counts, or the burst would never end.
            animatedCallback();
            continue;
        }
        particle->setScale(_burst.startScale);
        particle->setOpacity(0);
        addChild(particle);
        const double angle = _burst.angleStep * i * std::numbers::pi / 180.0;
        const float distance = static_cast<float>(Util::getRandom(_burst.distanceLo, _burst.distanceHi));
        engine::FiniteTimeAction* move = engine::MoveBy::create(
            _burst.moveSeconds, engine::Vec2(distance * static_cast<float>(std::cos(angle)),
                                             distance * static_cast<float>(std::sin(angle))));
        if (_burst.growAndSpin) {
            move = engine::Spawn::create(move, engine::ScaleTo::create(_burst.moveSeconds, 1.0f));
        }
        particle->runAction(engine::Sequence::create(
            engine::Spawn::create(move, engine::Sequence::create(engine::FadeIn::create(_burst.fadeIn),
                                                                 engine::FadeOut::create(_burst.fadeOut))),
            engine::CallFunc::create([this, particle] {
                particle->removeFromParent();
                animatedCallback();
            })));
        if (_burst.growAndSpin) {
            const float turn = static_cast<float>(Util::getRandom(666, 2000)) / 1000.0f;
            particle->runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360.0f)));
        }
    }
}

void BurstTouchEffect::animatedCallback()
{
    if (++_finishedParticles == _burst.particles) {
        finish();
    }
}

TouchEffect01::TouchEffect01() : BurstTouchEffect(kSparks) {}

TouchEffect02::TouchEffect02() : BurstTouchEffect(kSpinners) {}
