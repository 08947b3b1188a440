/*
 * Gives each falling picture its motion: init picks a picture and hands over a function that draws
 * the movement, start begins the fall, and update advances it by one tick. The drifting kinds
 * share one path; the blossoms change their width ahead of the common step, while snow lowers its
 * opacity near the bottom. Both extras are skipped once animating_ is off.
 */
#include "scenes/FallEffect.h"

#include "core/Util.h"
#include "engine/base/Director.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// --- the drifting kinds --------------------------------------------------------------

DriftFallEffect::DriftFallEffect(const char* key, bool mayMirror) : listKey_(key), mayMirror_(mayMirror) {}

const char* DriftFallEffect::listKey(int kind)
{
    static const char* const kKeys[] = {"fall_effect_list01", "fall_effect_list02", "fall_effect_list03",
                                        "fall_effect_list04", "fall_effect_list05"};
    // Kinds count from 1, so kind 5 reads index 4. Outside 1-5 the result is an empty string, not
    // a read past the table.
    return kind >= 1 && kind <= 5 ? kKeys[kind - 1] : "";
}

bool DriftFallEffect::init()
{
    return BaseFallEffect::init() && initPicture(listKey_, 80, 100, mayMirror_, [this] { drawDrift(); });
}

void DriftFallEffect::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool DriftFallEffect::update()
{
    return step(true);
}

// --- 02 ------------------------------------------------------------------------------

FallEffect02::FallEffect02() : DriftFallEffect(listKey(2), false) {}

bool FallEffect02::init()
{
    if (!DriftFallEffect::init()) {
        return false;
    }
    // Taken once, after initPicture has run. Each tick multiplies this fixed value; multiplying
    // the current scale instead would shrink the picture for good.
    baseScaleX_ = picture_->getScaleX();
    return true;
}

void FallEffect02::start(const FinishedCallback& onFinished)
{
    phase_ = 0;
    DriftFallEffect::start(onFinished);
}

bool FallEffect02::update()
{
    if (!animating_) {
        return false;
    }
    // At 6 degrees a tick, 60 ticks make a full turn: phase 15 gives full width, 30 none, 45 full
    // width mirrored.
    phase_ = (phase_ + 1) % 60;
    // A negative width shows the back of the blossom.
    const double turn = std::sin(static_cast<double>(phase_) * 6.0 * std::numbers::pi / 180.0);
    picture_->setScaleX(baseScaleX_ * static_cast<float>(turn));
    return step(true);
}

void FallEffect02::addCaches()
{
    BaseFallEffect::addCaches(listKey(2));
}

// --- 05 ------------------------------------------------------------------------------

bool FallEffect05::init()
{
    auto straightDown = [this] {
        // cos 90 degrees in double is a tiny positive number, not 0: the placement
        // treats snow as drifting right.
        const double speedX = Util::getRandom(80, 150) / 100.0;
        const double speedY = Util::getRandom(80, 150) / 100.0;
        velocity_ = engine::Vec2(static_cast<float>(speedX * std::cos(std::numbers::pi / 2.0)),
                                 static_cast<float>(speedY));
        rotationStep_ = 0.0f;
    };
    if (!BaseFallEffect::init() || !initPicture(DriftFallEffect::listKey(5), 50, 80, true, straightDown)) {
        return false;
    }
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // f is 0.60-0.80, so the line lies 20-40% up the screen: height 1000 with f 0.75 gives 250.
    const float f = static_cast<float>(Util::getRandom(60, 80)) / 100.0f;
    fadeLine_ = static_cast<int>(height - f * height);
    return true;
}

void FallEffect05::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool FallEffect05::update()
{
    if (!animating_) {
        return false;
    }
    if (getPositionY() - velocity_.y < static_cast<float>(fadeLine_)) {
        // Clamped as an int before the cast, since -1 would wrap to 255 and make a faded flake
        // opaque again.
        picture_->setOpacity(static_cast<uint8_t>(std::max(0, picture_->getOpacity() - 1)));
    }
    return step(false);
}

void FallEffect05::addCaches()
{
    BaseFallEffect::addCaches(DriftFallEffect::listKey(5));
}
