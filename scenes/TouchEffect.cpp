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

// How one kind of burst looks and moves.
struct Burst {
    const char* picture;
    int particles;
    float startScale;
    float angleStep; // degrees
    int distanceLo, distanceHi;
    float moveSeconds;
    float fadeIn, fadeOut;
};

constexpr Burst kBurst01{"touch_effect01", TouchEffect01::kParticles, 0.05f, 36.0f, 50, 150, 0.4f, 0.1f, 0.3f};
constexpr Burst kBurst02{"touch_effect02", TouchEffect02::kParticles, 0.5f, 24.0f, 250, 350, 2.0f, 0.1f, 1.9f};

picojson::object* particleElement(const char* key)
{
    picojson::object* effect = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "effect");
    if (effect == nullptr || !effect->count(key) || !(*effect)[key].is<picojson::object>()) {
        engine::Log::error("TouchEffect", std::string("layout_common has no effect element \"") + key + "\"");
        return nullptr;
    }
    return &(*effect)[key].get<picojson::object>();
}

// Adds the burst's particles to `effect`; each ends with `finished`. With `grow` a
// particle scales to 1 while it moves and spins until it is removed.
void launch(engine::Node* effect, const Burst& burst, bool grow, const std::function<void()>& finished)
{
    picojson::object* element = particleElement(burst.picture);
    for (int i = 0; i < burst.particles; ++i) {
        SpriteEx* particle = element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element) : nullptr;
        if (particle == nullptr) {
            // A missing picture still counts, or the burst would never end.
            finished();
            continue;
        }
        particle->setScale(burst.startScale);
        particle->setOpacity(0);
        effect->addChild(particle);
        const double angle = burst.angleStep * i * std::numbers::pi / 180.0;
        const float distance = static_cast<float>(Util::getRandom(burst.distanceLo, burst.distanceHi));
        engine::FiniteTimeAction* move = engine::MoveBy::create(
            burst.moveSeconds, engine::Vec2(distance * static_cast<float>(std::cos(angle)),
                                            distance * static_cast<float>(std::sin(angle))));
        if (grow) {
            move = engine::Spawn::create(move, engine::ScaleTo::create(burst.moveSeconds, 1.0f));
        }
        particle->runAction(engine::Sequence::create(
            engine::Spawn::create(move, engine::Sequence::create(engine::FadeIn::create(burst.fadeIn),
                                                                 engine::FadeOut::create(burst.fadeOut))),
            engine::CallFunc::create([particle, finished] {
                particle->removeFromParent();
                finished();
            })));
        if (grow) {
            const float turn = static_cast<float>(Util::getRandom(666, 2000)) / 1000.0f;
            particle->runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360.0f)));
        }
    }
}

} // namespace

// --- 01 ------------------------------------------------------------------------------

bool TouchEffect01::init()
{
    return BaseEffect::init();
}

void TouchEffect01::start(const FinishedCallback& onFinished)
{
    _finishedCallback = onFinished;
    _finishedParticles = 0;
    _animating = true;
    launch(this, kBurst01, false, [this] { animatedCallback(); });
}

void TouchEffect01::animatedCallback()
{
    if (++_finishedParticles == kParticles) {
        finish();
    }
}

// --- 02 ------------------------------------------------------------------------------

bool TouchEffect02::init()
{
    return BaseEffect::init();
}

void TouchEffect02::start(const FinishedCallback& onFinished)
{
    _finishedCallback = onFinished;
    _finishedParticles = 0;
    _animating = true;
    launch(this, kBurst02, true, [this] { animatedCallback(); });
}

void TouchEffect02::animatedCallback()
{
    if (++_finishedParticles == kParticles) {
        finish();
    }
}
