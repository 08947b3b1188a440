#pragma once

#include <map>

class BaseScene;

// Which bar of one kind belongs to which screen. Neither is owned: the bar is the
// screen's child and the base screen's destructor removes the entry.
template <class Bar>
class SceneRegistry {
public:
    // False, the earlier entry kept, when the scene already has one.
    bool add(BaseScene* scene, Bar* bar) { return bars_.emplace(scene, bar).second; }
    bool remove(BaseScene* scene) { return bars_.erase(scene) > 0; }
    // Null for a null scene or one without an entry; never adds one.
    Bar* get(BaseScene* scene) const
    {
        auto it = bars_.find(scene);
        return it != bars_.end() ? it->second : nullptr;
    }
    const std::map<BaseScene*, Bar*>& entries() const { return bars_; }

private:
    std::map<BaseScene*, Bar*> bars_;
};
