#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <list>

namespace engine {
class Node;
} // namespace engine

class BaseEffect;

// A pool of 25 ready bursts of one kind, played at touches on a parent node; a
// touch allocates only the particle pictures.
class TouchEffectManager {
public:
    // 0 sparks (home screen), 1 spinning pictures (item-get screen).
    enum Type : int {};

    static constexpr int kPoolSize = 25;

    TouchEffectManager();
    ~TouchEffectManager();
    TouchEffectManager(const TouchEffectManager&) = delete;
    TouchEffectManager& operator=(const TouchEffectManager&) = delete;

    // False for another type, the pool then empty. The parent must outlive the pool's use.
    bool init(engine::Node* parent, Type type);
    // False when every burst is playing. A negative z uses the effect's own z order.
    bool start(const engine::Vec2& position, int z);
    // Ends every burst at once.
    bool stop();
    void releaseEffects();

    [[nodiscard]] const std::list<engine::RefPtr<BaseEffect>>& getEffects() const { return effects_; }

private:
    engine::Node* parent_ = nullptr; // not owned
    std::list<engine::RefPtr<BaseEffect>> effects_;
};
