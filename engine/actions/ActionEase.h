#pragma once

#include "engine/actions/Action.h"

namespace engine {

enum class EaseCurve {
    In,          // t^rate
    Out,         // t^(1/rate)
    InOut,       // In for the first half, Out for the second
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,      // overshoots backwards at the start
    BackOut,     // overshoots past the end
};

// The eased progress for t in 0..1.
float easeValue(EaseCurve curve, float t, float rate);
// The curve that plays this one backwards (In <-> Out).
EaseCurve reversedCurve(EaseCurve curve);

// Runs an inner timed action with its progress reshaped by a curve.
class EaseAction : public ActionInterval {
public:
    static EaseAction* create(ActionInterval* action, EaseCurve curve, float rate = 2.0f);
    bool init(ActionInterval* action, EaseCurve curve, float rate);
    ~EaseAction() override;

    EaseAction* clone() const override;
    EaseAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return inner_; }
    void prefetchParts(unsigned depth) const override { prefetchAction(inner_, depth); }
    EaseCurve getCurve() const { return curve_; }
    float getRate() const { return rate_; }

private:
    ActionInterval* inner_ = nullptr;
    EaseCurve curve_ = EaseCurve::In;
    float rate_ = 2.0f;
};

// The named wrappers, e.g. EaseOut::create(MoveTo::create(0.3f, p), 2.0f).
template <EaseCurve C>
class EaseWith : public EaseAction {
public:
    static EaseAction* create(ActionInterval* action, float rate = 2.0f)
    {
        return EaseAction::create(action, C, rate);
    }
};

using EaseIn = EaseWith<EaseCurve::In>;
using EaseOut = EaseWith<EaseCurve::Out>;
using EaseInOut = EaseWith<EaseCurve::InOut>;
using EaseSineIn = EaseWith<EaseCurve::SineIn>;
using EaseSineOut = EaseWith<EaseCurve::SineOut>;
using EaseSineInOut = EaseWith<EaseCurve::SineInOut>;
using EaseExponentialIn = EaseWith<EaseCurve::ExponentialIn>;
using EaseExponentialOut = EaseWith<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = EaseWith<EaseCurve::ExponentialInOut>;
using EaseBackIn = EaseWith<EaseCurve::BackIn>;
using EaseBackOut = EaseWith<EaseCurve::BackOut>;

} // namespace engine
