#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "home/MainCommon.h"

#include <picojson.h>

#include <list>
#include <map>
#include <string>

class NewIcon;
class SpriteEx;

// The home screen's row of sub-menu buttons (present list, touch game,
// conversation), spread evenly across the width, with the present button's badge
// and two clouds drifting from right to left behind the row.
class MainSubMenuLayer : public engine::Layer, public MainCommon {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onSelectedSubMenu(MainSubMenuLayer* layer, MainCommon::SubMenu menu) = 0;
    };

    // Null without a callback, without an entry for `name` in the layout or when
    // the entry cannot be built.
    static MainSubMenuLayer* create(const std::string& name, Callback* owner);
    ~MainSubMenuLayer() override;
    using engine::Layer::init;
    bool init(const std::string& name, Callback* owner);
    // The present button's badge shows while a present item is new; the others never.
    void updateNewIcon();
    void updateTimer(float dt);

    // The owner; it outlives the sub-menu.
    Callback* callback = nullptr;
    // Children of this layer.
    std::map<MainCommon::SubMenu, NewIcon*> newIcons;
    std::list<SpriteEx*> clouds;

protected:
    MainSubMenuLayer() = default;
    friend struct engine::RefAccess;

private:
    // The row of the entry's "buttons" with their badges, and the clouds behind it.
    bool initButtons(picojson::object& entry, picojson::object& submenu);
    bool initClouds(picojson::object& submenu, float width, float top);

    float rowHeight_ = 0.0f;
};
