#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Singleton.h"
#include "scenes/SceneRegistry.h"

#include <map>

class SpriteEx;
class TabEx;

// The row of tabs along the bottom of the home and tab screens: back, home,
// character, alarm and menu. A tab changes to its top screen behind the doors,
// keeping the music when that screen starts with the same; the back tab is handed
// to the screen.
class MenuTabbarLayer : public engine::Layer {
public:
    // 0 back, 1 home, 2 character tab, 3 alarm tab, 5 menu tab.
    enum Menu : int {};

    // Every screen that shows the bar.
    class Callback {
    public:
        // Every accepted tap, the back tab included.
        virtual void onSelectedMenuTabbar(Menu menu);
        // After the first, for the back tab.
        virtual void onSelectedMenuTabbarBack() = 0;
        virtual ~Callback();
    };

    static constexpr int kTabCount = 5;

    // ownTab: a tap on the screen's own tab only plays the cancel sound. backSound:
    // the back tab plays the cancel sound after the callback ran.
    ~MenuTabbarLayer() override;
    static MenuTabbarLayer* create(Menu menu, BaseScene* scene, Callback* callback, bool ownTab, bool backSound);
    bool init(Menu menu, BaseScene* scene, Callback* callback, bool ownTab, bool backSound);

    // False, nothing changed, for a value that is not a tab of the row or without a widget.
    bool setMenu(Menu menu);
    bool setMenu(Menu menu, TabEx* tab);
    // Selects home again and takes taps again.
    bool cancelTapped();
    // The selected tab's top edge, bottom-up; 0 without a selection.
    [[nodiscard]] float getTabPositionTop() const;
    // The same edge measured down from the top of the screen.
    [[nodiscard]] float getTab2DPositionTop() const;
    void setEnabled(bool enabled);
    void updateLayout();
    void clickTabCallback(engine::Ref* sender);

    [[nodiscard]] TabEx* getTab() const { return tab_; }
    [[nodiscard]] Menu getMenu() const { return menu_; }
    [[nodiscard]] bool isLocked() const { return locked_; }
    [[nodiscard]] const std::map<Menu, SpriteEx*>& getIcons() const { return icons_; }

protected:
    friend struct engine::RefAccess;
    MenuTabbarLayer() = default;

private:
    using engine::Layer::init;

    Callback* callback_ = nullptr; // the screen; it owns the bar
    TabEx* tab_ = nullptr;         // a child
    std::map<Menu, SpriteEx*> icons_; // children
    Menu menu_ = Menu{0};
    bool ownTab_ = false;
    bool backSound_ = false;
    BaseScene* scene_ = nullptr; // the parent
    bool locked_ = false;
};

// The registry from a screen to its tab bar.
class MenuTabbarManager : public engine::Layer, public engine::Singleton<MenuTabbarManager> {
public:
    using engine::Singleton<MenuTabbarManager>::getInstance;
    using engine::Singleton<MenuTabbarManager>::releaseInstance;

    // Null for a null scene; otherwise the new bar, tagged, added to the scene at z and registered.
    MenuTabbarLayer* arrangementTabbar(MenuTabbarLayer::Menu menu, BaseScene* scene,
                                       MenuTabbarLayer::Callback* callback, bool ownTab, bool backSound, int z,
                                       int tag);
    bool addTabbar(BaseScene* scene, MenuTabbarLayer* bar) { return bars_.add(scene, bar); }
    bool removeTabbar(BaseScene* scene) { return bars_.remove(scene); }
    [[nodiscard]] MenuTabbarLayer* getTabbar(BaseScene* scene) const { return bars_.get(scene); }
    void updateTabbar();
    // The badges stay hidden.
    bool setIcon(MenuTabbarLayer::Menu menu, bool on);
    bool resetIcon(MenuTabbarLayer::Menu menu, bool on);

private:
    friend class engine::Singleton<MenuTabbarManager>;
    MenuTabbarManager() = default;

    SceneRegistry<MenuTabbarLayer> bars_;
};
