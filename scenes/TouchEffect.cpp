/*
 * Plays a burst of particles spread evenly around a centre and reports when the last one is done.
 * The two kinds share all the code and differ only in a constant table of numbers. start creates
 * the particles and gives each its own actions; at the end of its flight each removes itself and
 * calls animatedCallback. That method counts them and calls finish once the count reaches the
 * burst's particle number, so every particle must be counted exactly once per start.
 */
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

// The numbers belong together. Count times angle step makes a full circle (10 × 36 and 15 × 24 are
// both 360), and the two fades add up to the flight time (0.1 + 0.3 = 0.4 and 0.1 + 1.9 = 2.0).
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
    // Set up before the loop, since pictures that fail to load are counted inside it and can
    // already end the burst. Resetting the count lets the same object be started again.
    finishedCallback_ = onFinished;
    finishedParticles_ = 0;
    animating_ = true;
    picojson::object* element = particleElement(burst_.picture);
    for (int i = 0; i < burst_.particles; ++i) {
        SpriteEx* particle = element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element) : nullptr;
        if (particle == nullptr) {
            // A missing picture still counts, or the burst would never end.
            animatedCallback();
            continue;
        }
        particle->setScale(burst_.startScale);
        particle->setOpacity(0);
        addChild(particle);
        // Particle 3 of the sparks flies at 108 degrees; with a distance of 100 it moves by about
        // (-31, 95).
        const double angle = burst_.angleStep * i * std::numbers::pi / 180.0;
        const float distance = static_cast<float>(Util::getRandom(burst_.distanceLo, burst_.distanceHi));
        engine::FiniteTimeAction* move = engine::MoveBy::create(
            burst_.moveSeconds, engine::Vec2(distance * static_cast<float>(std::cos(angle)),
                                             distance * static_cast<float>(std::sin(angle))));
        if (burst_.growAndSpin) {
            move = engine::Spawn::create(move, engine::ScaleTo::create(burst_.moveSeconds, 1.0f));
        }
        // Flight and fading run side by side, and only when both are over is the particle removed
        // and counted.
        particle->runAction(engine::Sequence::create(
            engine::Spawn::create(move, engine::Sequence::create(engine::FadeIn::create(burst_.fadeIn),
                                                                 engine::FadeOut::create(burst_.fadeOut))),
            engine::CallFunc::create([this, particle] {
                particle->removeFromParent();
                animatedCallback();
            })));
        // Spinning is an action of its own because it never ends: inside the sequence it would
        // keep the callback from being reached. One turn takes 0.666 to 2 seconds.
        if (burst_.growAndSpin) {
            const float turn = static_cast<float>(Util::getRandom(666, 2000)) / 1000.0f;
            particle->runAction(engine::RepeatForever::create(engine::RotateBy::create(turn, 360.0f)));
        }
    }
}

void BurstTouchEffect::animatedCallback()
{
    if (++finishedParticles_ == burst_.particles) {
        finish();
    }
}

// The base class keeps a reference to the table, so it must be given a constant that outlives the
// effect, not a temporary.
TouchEffect01::TouchEffect01() : BurstTouchEffect(kSparks) {}

TouchEffect02::TouchEffect02() : BurstTouchEffect(kSpinners) {}
