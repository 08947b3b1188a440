#pragma once

#include "scenes/BaseEffect.h"

// The drifting kinds: a random picture of their list, drifting at 60-120 degrees
// and turning; they differ only in their pictures (and the blossoms' flutter).
class DriftFallEffect : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;

    // "fall_effect_list01" ... "fall_effect_list05".
    static const char* listKey(int kind);

protected:
    DriftFallEffect(const char* key, bool mayMirror);

private:
    const char* listKey_;
    bool mayMirror_;
};

// A drifting kind that is nothing but its list "fall_effect_list0<Kind>".
template <int Kind>
class DriftFallEffectOf : public DriftFallEffect {
public:
    static void addCaches() { BaseFallEffect::addCaches(listKey(Kind)); }

protected:
    friend struct engine::RefAccess;
    DriftFallEffectOf() : DriftFallEffect(listKey(Kind), true) {}
};

// Petals (spring; the title screen), summer's leaves, autumn leaves.
using FallEffect01 = DriftFallEffectOf<1>;
using FallEffect03 = DriftFallEffectOf<3>;
using FallEffect04 = DriftFallEffectOf<4>;

// Blossoms that flutter: the picture narrows, mirrors and widens again every 60 ticks.
class FallEffect02 : public DriftFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

protected:
    friend struct engine::RefAccess;
    FallEffect02();

private:
    float baseScaleX_ = 1.0f; // the picture's width after the random scale, as a scale
    int phase_ = 0; // 0-59
};

// Snow: straight down, fading out over the lower part of the screen.
class FallEffect05 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

    [[nodiscard]] int getFadeLine() const { return fadeLine_; }

protected:
    friend struct engine::RefAccess;
    FallEffect05() = default;

private:
    int fadeLine_ = 0; // a y in design pixels; below it the picture fades
};
