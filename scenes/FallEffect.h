#pragma once

#include "scenes/BaseEffect.h"

// Petals, drifting and turning (spring; the title screen).
class FallEffect01 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

protected:
    friend struct engine::RefAccess;
    FallEffect01() = default;
};

// Blossoms that flutter: the picture narrows, mirrors and widens again every 60 ticks.
class FallEffect02 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

protected:
    friend struct engine::RefAccess;
    FallEffect02() = default;

private:
    engine::Size _baseSize; // after the random scale
    float _baseScaleX = 1.0f;
    int _phase = 0; // 0-59
};

// Summer's drifting pictures.
class FallEffect03 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

protected:
    friend struct engine::RefAccess;
    FallEffect03() = default;
};

// Autumn leaves.
class FallEffect04 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

protected:
    friend struct engine::RefAccess;
    FallEffect04() = default;
};

// Snow: straight down, fading out over the lower part of the screen.
class FallEffect05 : public BaseFallEffect {
public:
    using engine::Node::update;
    bool init() override;
    void start(const FinishedCallback& onFinished) override;
    bool update() override;
    static void addCaches();

    [[nodiscard]] int getFadeLine() const { return _fadeLine; }

protected:
    friend struct engine::RefAccess;
    FallEffect05() = default;

private:
    int _fadeLine = 0; // a y in design pixels; below it the picture fades
};
