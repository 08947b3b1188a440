/*
 * Keeps a fixed set of effects for reuse, so that a touch need not create one. init fills the pool
 * and remembers the parent; it must come before start. start takes the first idle effect, runs it
 * and adds it to the parent. When the effect ends it leaves the parent but stays in the pool,
 * whose references keep it alive for the next touch.
 */
#include "scenes/TouchEffectManager.h"

#include "engine/base/Node.h"
#include "scenes/TouchEffect.h"

TouchEffectManager::TouchEffectManager() = default;

TouchEffectManager::~TouchEffectManager()
{
    releaseEffects();
}

bool TouchEffectManager::init(engine::Node* parent, Type type)
{
    releaseEffects();
    if (type != 0 && type != 1) {
        return false;
    }
    for (int i = 0; i < kPoolSize; ++i) {
        BaseEffect* effect = type == 0 ? static_cast<BaseEffect*>(engine::createRef<TouchEffect01>())
                                       : static_cast<BaseEffect*>(engine::createRef<TouchEffect02>());
        if (effect != nullptr) {
            effects_.emplace_back(effect);
        }
    }
    parent_ = parent;
    return true;
}

bool TouchEffectManager::start(const engine::Vec2& position, int z)
{
    for (const engine::RefPtr<BaseEffect>& effect : effects_) {
        // An effect still running is passed over, so overlapping touches each get their own.
        if (effect->isAnimating()) {
            continue;
        }
        if (parent_ == nullptr) {
            return false;
        }
        effect->setPosition(position);
        effect->start([](engine::Ref* sender) {
            if (auto* node = dynamic_cast<engine::Node*>(sender)) {
                node->removeFromParent();
            }
        });
        // Zero is a real z order here; only negative values fall back to the effect's own.
        parent_->addChild(effect.get(), z < 0 ? effect->getLocalZOrder() : z);
        return true;
    }
    return false;
}

bool TouchEffectManager::stop()
{
    // Goes through idle effects too, and leaves the pool filled for further starts.
    for (const engine::RefPtr<BaseEffect>& effect : effects_) {
        effect->stop();
        effect->stopAllActions();
        effect->removeFromParent();
    }
    return true;
}

void TouchEffectManager::releaseEffects()
{
    effects_.clear();
}
