#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <map>
#include <string>

class BaseScene;

// Where each tab of the tab bar leads: the scene-creating function of the tab's top
// screen and the music that screen starts with. The home tab is entered from the
// start; each other tab screen enters itself here; the bar only reads it.
class MenuTabbarSceneManager : public engine::Singleton<MenuTabbarSceneManager> {
public:
    struct _tagTarget {
        std::function<BaseScene*(bool)> createScene; // the argument: with the doors
        std::string topBGMName;
        // For a screen whose music follows the time of day; null: topBGMName.
        std::function<std::string()> currentBGMName;

        [[nodiscard]] std::string getTopBGMName() const { return currentBGMName ? currentBGMName() : topBGMName; }
    };

    // menu: a tab of the bar (1 home, 2 character, 3 alarm, 5 menu). Replaces an earlier one.
    void setTarget(int menu, _tagTarget target) { targets_[menu] = std::move(target); }
    // Null when no screen has entered itself for the tab.
    [[nodiscard]] const _tagTarget* getTarget(int menu) const
    {
        auto it = targets_.find(menu);
        return it != targets_.end() && it->second.createScene ? &it->second : nullptr;
    }

private:
    friend class engine::Singleton<MenuTabbarSceneManager>;
    MenuTabbarSceneManager();

    std::map<int, _tagTarget> targets_;
};
