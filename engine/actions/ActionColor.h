/*
 * Declares timed actions that bring a node's opacity or colour to a goal. FadeIn and FadeOut are
 * FadeTo with the goal fixed at 255 and 0, and they share its start and update code. Only these
 * two have a reverse, each giving the other.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

#include <cstdint>

namespace engine {

// Changes the node's own opacity (0-255) from its value at start.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // Null here also makes a Sequence or Spawn that holds a plain FadeTo answer null to its own
    // reverse.
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    // Overwritten from the node at each start, so the initial value does not affect a run.
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Changes the node's own colour from its value at start.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

} // namespace engine
