/*
 * Maps linear progress onto a curve and hands the result to a wrapped timed action. EaseAction
 * takes its duration from the inner action and forwards start, stop and each update to it, passing
 * the progress through easeValue() on the way. A clone or reverse builds a new wrapper around a
 * cloned or reversed inner action, so two wrappers made this way do not share their progress.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

float easeValue(EaseCurve curve, float t, float rate)
{
    // The ends are returned exactly, since some formulas miss them: ExponentialIn at 0 would give
    // 2^-10, about 0.001, and the inner action would not start from rest.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (curve) {
    case EaseCurve::In:
        return std::pow(t, rate);
    case EaseCurve::Out:
        return std::pow(t, 1.0f / rate);
    case EaseCurve::InOut: {
        const float u = t * 2.0f;
        // Each half is a scaled power curve, and they meet at 0.5. With rate 2, t = 0.75 gives u =
        // 1.5 and 1 - 0.5 * 0.25 = 0.875.
        return u < 1.0f ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2.0f - u, rate);
    }
    case EaseCurve::SineIn:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseCurve::SineOut:
        return std::sin(t * kPi / 2.0f);
    case EaseCurve::SineInOut:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case EaseCurve::ExponentialIn:
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseCurve::ExponentialOut:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseCurve::ExponentialInOut: {
        const float u = t * 2.0f;
        return u < 1.0f ? 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f)) : 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
    }
    case EaseCurve::BackIn:
        // Goes below zero early on: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so the
        // inner action has to cope with progress outside 0..1.
        return t * t * ((kBack + 1.0f) * t - kBack);
    case EaseCurve::BackOut: {
        const float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    }
    return t;
}

EaseCurve reversedCurve(EaseCurve curve)
{
    switch (curve) {
    case EaseCurve::In: return EaseCurve::Out;
    case EaseCurve::Out: return EaseCurve::In;
    case EaseCurve::SineIn: return EaseCurve::SineOut;
    case EaseCurve::SineOut: return EaseCurve::SineIn;
    case EaseCurve::ExponentialIn: return EaseCurve::ExponentialOut;
    case EaseCurve::ExponentialOut: return EaseCurve::ExponentialIn;
    case EaseCurve::BackIn: return EaseCurve::BackOut;
    case EaseCurve::BackOut: return EaseCurve::BackIn;
    // The InOut curves are symmetric about their middle, so each is its own reverse.
    default: return curve;
    }
}

EaseAction* EaseAction::create(ActionInterval* action, EaseCurve curve, float rate)
{
    return createRef<EaseAction>(action, curve, rate);
}

bool EaseAction::init(ActionInterval* action, EaseCurve curve, float rate)
{
    // Out divides by the rate, so zero is refused. Refusing before the retain leaves inner_ null,
    // and the destructor then has nothing to release.
    if (action == nullptr || rate <= 0.0f) {
        return false;
    }
    action->retain();
    inner_ = action;
    curve_ = curve;
    rate_ = rate;
    return initWithDuration(action->getDuration());
}

EaseAction::~EaseAction()
{
    if (inner_ != nullptr) {
        inner_->release();
    }
}

EaseAction* EaseAction::clone() const
{
    return EaseAction::create(inner_->clone(), curve_, rate_);
}

EaseAction* EaseAction::reverse() const
{
    ActionInterval* r = inner_->reverse();
    // Without a reversed inner action there is nothing to wrap, so the caller gets null.
    return r == nullptr ? nullptr : EaseAction::create(r, reversedCurve(curve_), rate_);
}

void EaseAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop()
{
    if (target_ != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void EaseAction::update(float t)
{
    if (target_ != nullptr) {
        inner_->update(easeValue(curve_, t, rate_));
    }
}

} // namespace engine
