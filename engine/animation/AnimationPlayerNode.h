#pragma once

#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"

namespace engine {

class AnimationResourceManager;

// The animation kit's player node: owns one player and advances it every frame
// while the node runs. Headless, it draws nothing.
class AnimationPlayerNode : public Node {
public:
    // `manager` must outlive the node; null means the kit's shared manager.
    static AnimationPlayerNode* create(AnimationResourceManager* manager = nullptr);
    bool init() override;
    bool init(AnimationResourceManager* manager);

    AnimationPlayer* getPlayer() { return &player_; }
    const AnimationPlayer* getPlayer() const { return &player_; }

    void update(float dt) override;

protected:
    friend struct RefAccess;
    AnimationPlayerNode() = default;

private:
    AnimationPlayer player_;
};

} // namespace engine
