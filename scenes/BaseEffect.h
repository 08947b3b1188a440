#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>

class SpriteEx;

// A decoration laid over a screen for a while: it animates from `start` until it
// reports itself finished.
class BaseEffect : public engine::Layer {
public:
    using FinishedCallback = std::function<void(engine::Ref*)>;

    bool init() override;
    virtual void start(const FinishedCallback& onFinished) = 0;
    // Only marks the effect idle; its actions are the caller's to stop.
    virtual void stop();
    virtual bool isAnimating() const;

protected:
    BaseEffect() = default;
    // Marks the effect idle and reports it.
    void finish();

    FinishedCallback finishedCallback_;
    bool animating_ = false;
};

// A picture that drifts down the screen, moved one step per tick of its manager's
// timer rather than by actions of its own.
class BaseFallEffect : public BaseEffect {
public:
    using engine::Node::update;
    bool init() override;
    // One tick; false once the picture has left the screen (or was not animating).
    virtual bool update() = 0;
    [[nodiscard]] const engine::Vec2& getVelocity() const { return velocity_; }

    // Puts every picture of the "effect" list in the texture cache.
    static void addCaches(const std::string& listKey);

protected:
    BaseFallEffect() = default;

    // The shared set-up: a random picture of the list, scaled by scaleLo..scaleHi %,
    // its motion drawn by `drawMotion` (between the scale and the opacity, the order
    // of the draws), made translucent and the effect sized to it.
    bool initPicture(const std::string& listKey, int scaleLo, int scaleHi, bool mayMirror,
                     const std::function<void()>& drawMotion);
    // A drift direction of 60-120 degrees at two independent speeds of 0.80-3.00, and
    // a turn of -0.80..0.80 degrees per tick.
    void drawDrift();
    void beginFalling(const FinishedCallback& onFinished);
    // Moves by the velocity (with the 1-in-10 nudge against the drift when asked),
    // turns the picture and finishes the effect once it is wholly below the screen.
    bool step(bool nudge);

    engine::Vec2 velocity_; // x: rightward, y: downward, design pixels per tick
    SpriteEx* picture_ = nullptr; // a child
    float rotationStep_ = 0.0f;   // degrees per tick
};
