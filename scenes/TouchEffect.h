#pragma once

#include "scenes/BaseEffect.h"

// A burst of small pictures flying outward from a touch; the kinds differ in their
// picture, count, reach and pace.
class BurstTouchEffect : public BaseEffect {
public:
    // How one kind looks and moves.
    struct Burst {
        const char* picture; // the "effect" element
        int particles;
        float startScale;
        float angleStep; // degrees
        int distanceLo, distanceHi;
        float moveSeconds;
        float fadeIn, fadeOut;
        bool growAndSpin; // to scale 1 while moving, spinning until removed
    };

    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    // One particle has finished; the last one ends the burst.
    void animatedCallback();

protected:
    explicit BurstTouchEffect(const Burst& burst) : burst_(burst) {}

private:
    const Burst& burst_;
    int finishedParticles_ = 0;
};

// Ten small sparks flying out for 0.4 s (the home screen).
class TouchEffect01 : public BurstTouchEffect {
protected:
    friend struct engine::RefAccess;
    TouchEffect01();
};

// Fifteen spinning pictures flying far out for 2 s (the item-get screen).
class TouchEffect02 : public BurstTouchEffect {
protected:
    friend struct engine::RefAccess;
    TouchEffect02();
};
