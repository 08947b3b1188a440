#include "scenes/FallEffect.h"

#include "core/Util.h"
#include "engine/base/Director.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const char* const kList01 = "fall_effect_list01";
const char* const kList02 = "fall_effect_list02";
const char* const kList03 = "fall_effect_list03";
const char* const kList04 = "fall_effect_list04";
const char* const kList05 = "fall_effect_list05";

} // namespace

// --- 01 ------------------------------------------------------------------------------

bool FallEffect01::init()
{
    return BaseFallEffect::init() && initPicture(kList01, 80, 100, true, [this] { drawDrift(); });
}

void FallEffect01::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool FallEffect01::update()
{
    return step(true);
}

void FallEffect01::addCaches()
{
    BaseFallEffect::addCaches(kList01);
}

// --- 02 ------------------------------------------------------------------------------

bool FallEffect02::init()
{
    if (!BaseFallEffect::init() || !initPicture(kList02, 80, 100, false, [this] { drawDrift(); })) {
        return false;
    }
    _baseSize = _picture->layoutRect.size;
    _baseScaleX = _picture->getScaleX();
    return true;
}

void FallEffect02::start(const FinishedCallback& onFinished)
{
    _phase = 0;
    beginFalling(onFinished);
}

bool FallEffect02::update()
{
    if (!_animating) {
        return false;
    }
    _phase = (_phase + 1) % 60;
    // A negative width shows the back of the blossom.
    const double turn = std::sin(static_cast<double>(_phase) * 6.0 * std::numbers::pi / 180.0);
    _picture->setScaleX(_baseScaleX * static_cast<float>(turn));
    return step(true);
}

void FallEffect02::addCaches()
{
    BaseFallEffect::addCaches(kList02);
}

// --- 03 ------------------------------------------------------------------------------

bool FallEffect03::init()
{
    return BaseFallEffect::init() && initPicture(kList03, 80, 100, true, [this] { drawDrift(); });
}

void FallEffect03::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool FallEffect03::update()
{
    return step(true);
}

void FallEffect03::addCaches()
{
    BaseFallEffect::addCaches(kList03);
}

// --- 04 ------------------------------------------------------------------------------

bool FallEffect04::init()
{
    return BaseFallEffect::init() && initPicture(kList04, 80, 100, true, [this] { drawDrift(); });
}

void FallEffect04::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool FallEffect04::update()
{
    return step(true);
}

void FallEffect04::addCaches()
{
    BaseFallEffect::addCaches(kList04);
}

// --- 05 ------------------------------------------------------------------------------

bool FallEffect05::init()
{
    auto straightDown = [this] {
        // cos 90 degrees in double is a tiny positive number, not 0: the placement
        // treats snow as drifting right.
        const double speedX = Util::getRandom(80, 150) / 100.0;
        const double speedY = Util::getRandom(80, 150) / 100.0;
        _velocity = engine::Vec2(static_cast<float>(speedX * std::cos(std::numbers::pi / 2.0)),
                                 static_cast<float>(speedY));
        _rotationStep = 0.0f;
    };
    if (!BaseFallEffect::init() || !initPicture(kList05, 50, 80, true, straightDown)) {
        return false;
    }
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const float f = static_cast<float>(Util::getRandom(60, 80)) / 100.0f;
    _fadeLine = static_cast<int>(height - f * height);
    return true;
}

void FallEffect05::start(const FinishedCallback& onFinished)
{
    beginFalling(onFinished);
}

bool FallEffect05::update()
{
    if (!_animating) {
        return false;
    }
    if (getPositionY() - _velocity.y < static_cast<float>(_fadeLine)) {
        _picture->setOpacity(static_cast<uint8_t>(std::max(0, _picture->getOpacity() - 1)));
    }
    return step(false);
}

void FallEffect05::addCaches()
{
    BaseFallEffect::addCaches(kList05);
}
