#pragma once

#include "scenes/BaseEffect.h"

// Ten small sparks flying out of a touch for 0.4 s (the home screen).
class TouchEffect01 : public BaseEffect {
public:
    static constexpr int kParticles = 10;

    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    // One particle has finished; the last one ends the burst.
    void animatedCallback();

protected:
    friend struct engine::RefAccess;
    TouchEffect01() = default;

private:
    int _finishedParticles = 0;
};

// Fifteen spinning pictures flying far out of a touch for 2 s (the item-get screen).
class TouchEffect02 : public BaseEffect {
public:
    static constexpr int kParticles = 15;

    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    void animatedCallback();

protected:
    friend struct engine::RefAccess;
    TouchEffect02() = default;

private:
    int _finishedParticles = 0;
};
