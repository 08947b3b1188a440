#pragma once

#include "engine/actions/Action.h"

#include <string>

namespace engine {

// A node that receives the values of a running numeric tween.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Runs a number from `from` to `to` over the duration and hands every value, with
// the key, to the target, which must be an ActionTweenDelegate (otherwise the tween
// does nothing and logs an error).
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool init(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::string& getKey() const { return key_; }

private:
    std::string key_;
    float from_ = 0.0f;
    float to_ = 0.0f;
    ActionTweenDelegate* delegate_ = nullptr; // the target itself
};

} // namespace engine
