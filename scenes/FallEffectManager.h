#pragma once

#include "engine/base/Layer.h"

#include <list>

class BaseFallEffect;

// A full-screen layer that keeps spawning falling pictures of one kind above the
// top edge at random intervals and moves them down with one 0.01 s timer.
class FallEffectManager : public engine::Layer {
public:
    // 0 spring petals, 1 fluttering blossoms, 2 summer, 3 autumn leaves, 4 snow.
    enum Type : int {};

    // Tries to place a spawn this many times before giving the spawn up.
    static constexpr int kMaxPlacementDraws = 100;

    static FallEffectManager* create(Type type);
    // The kind of the current season, its pictures preloaded.
    static FallEffectManager* createSeason();
    static void addCaches(Type type);

    virtual bool init(Type type);
    // False when already running. Spawning ends only when the layer leaves the tree.
    bool start();
    void resetTime();
    void updateTimer(float dt);
    // Spawns one effect.
    void occ();

    [[nodiscard]] Type getType() const { return _type; }
    [[nodiscard]] bool isRunning() const { return _running; }
    [[nodiscard]] int getShortestInterval() const { return _shortestInterval; }
    [[nodiscard]] int getLongestInterval() const { return _longestInterval; }
    [[nodiscard]] float getNextInterval() const { return _nextInterval; }
    [[nodiscard]] const std::list<BaseFallEffect*>& getEffects() const { return _effects; }

protected:
    friend struct engine::RefAccess;
    FallEffectManager() = default;

private:
    using engine::Layer::init;
    BaseFallEffect* createEffect() const;

    Type _type = Type{0};
    std::list<BaseFallEffect*> _effects; // children of this layer
    float _elapsed = 0.0f;
    float _nextInterval = 0.0f;
    bool _running = false;
    int _shortestInterval = 0; // ms
    int _longestInterval = 0;  // ms
};
