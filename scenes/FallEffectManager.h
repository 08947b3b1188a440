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

    [[nodiscard]] Type getType() const { return type_; }
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] int getShortestInterval() const { return shortestInterval_; }
    [[nodiscard]] int getLongestInterval() const { return longestInterval_; }
    [[nodiscard]] float getNextInterval() const { return nextInterval_; }
    [[nodiscard]] const std::list<BaseFallEffect*>& getEffects() const { return effects_; }

protected:
    friend struct engine::RefAccess;
    FallEffectManager() = default;

private:
    using engine::Layer::init;
    BaseFallEffect* createEffect() const;

    Type type_ = Type{0};
    std::list<BaseFallEffect*> effects_; // children of this layer
    float elapsed_ = 0.0f;
    float nextInterval_ = 0.0f;
    bool running_ = false;
    int shortestInterval_ = 0; // ms
    int longestInterval_ = 0;  // ms
};
