/*
 * Fades a node's opacity or shifts its colour over time. startWithTarget records the node's
 * present value, and update sets a blend of that value and the goal for the progress it is given.
 * Because the value is read at each start, a clone or a repeated run begins from whatever the node
 * has then.
 */
#include "engine/actions/ActionColor.h"

#include "engine/base/Node.h"

#include <cmath>

namespace engine {
namespace {
// Blends one channel and rounds to the nearest step: from 255 to 0 at 0.25 is 191.25, stored as
// 191. The clamp matters when t leaves 0..1, since a result such as 266 would wrap to 10 in the
// cast.
uint8_t mix(uint8_t from, uint8_t to, float t)
{
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}
} // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createRef<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const
{
    return FadeTo::create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (target_ != nullptr) {
        target_->setOpacity(mix(from_, to_, t));
    }
}

FadeIn* FadeIn::create(float duration)
{
    return createRef<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const
{
    return FadeIn::create(duration_);
}

FadeTo* FadeIn::reverse() const
{
    // Fades to 0, not back to the opacity the node had before the fade in.
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration)
{
    return createRef<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const
{
    return FadeOut::create(duration_);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(duration_);
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createRef<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return createRef<TintTo>(duration, Color3B{red, green, blue});
}

bool TintTo::init(float duration, const Color3B& color)
{
    to_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const
{
    return TintTo::create(duration_, to_);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t)
{
    if (target_ != nullptr) {
        target_->setColor(Color3B{mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
    }
}

} // namespace engine
