/*
 * Builds the row of five tabs from the layout data, marks the tab of the current screen and turns
 * a tap into a call to the screen, a change to another tab's screen, or both. init() places the
 * tabs, and clickTabCallback() decides on a tap, asking MenuTabbarSceneManager where the tab
 * leads. Tab values and row positions differ, as the values skip 4, so kRow translates one way and
 * rowOf() the other. Once a scene change is started, locked_ drops further taps until
 * cancelTapped(). MenuTabbarManager hangs finished bars on their screens and registers them by
 * screen.
 */
#include "scenes/MenuTabbarLayer.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "scenes/BaseScene.h"
#include "scenes/MenuTabbarSceneManager.h"
#include "ui/SpriteEx.h"
#include "ui/TabEx.h"

#include <array>

namespace {

// The Menu of each row position, left to right.
constexpr std::array<int, MenuTabbarLayer::kTabCount> kRow{0, 1, 2, 3, 5};
// The tab's lower edge above the bottom inset.
constexpr float kBottomGap = 10.0f;

// Row 4 holds Menu 5, so rowOf(5) is 4, while rowOf(4) finds nothing and gives -1.
int rowOf(int menu)
{
    for (size_t i = 0; i < kRow.size(); ++i) {
        if (kRow[i] == menu) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

void MenuTabbarLayer::Callback::onSelectedMenuTabbar(Menu /*menu*/) {}

MenuTabbarLayer::Callback::~Callback() = default;

MenuTabbarLayer* MenuTabbarLayer::create(Menu menu, BaseScene* scene, Callback* callback, bool ownTab,
                                         bool backSound)
{
    return engine::createRef<MenuTabbarLayer>(menu, scene, callback, ownTab, backSound);
}

MenuTabbarLayer::~MenuTabbarLayer()
{
    icons_.clear();
}

bool MenuTabbarLayer::init(Menu menu, BaseScene* scene, Callback* callback, bool ownTab, bool backSound)
{
    if (!Layer::init()) {
        return false;
    }
    scene_ = scene;
    callback_ = callback;
    ownTab_ = ownTab;
    backSound_ = backSound;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    picojson::object& layout =
        *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "menu_tabbar");
    TabEx* tab = TabEx::create([this](engine::Ref* sender) { clickTabCallback(sender); });
    if (tab == nullptr) {
        return false;
    }
    icons_.clear();
    const engine::Rect fix = DataManager::getInstance()->getDisplayFixParam(layout);
    const engine::Size size(static_cast<float>(layout["tab_disp_w"].get<double>()) + fix.size.width,
                            static_cast<float>(layout["tab_disp_h"].get<double>()) + fix.size.height);
    // Six equal gaps, one before each of the five tabs and one after the last: 660 wide with tabs
    // of 120 gives (660 - 600) / 6 = 10. Tabs too wide for the screen make it negative, and they
    // overlap.
    const float gap = (visible.width - kTabCount * size.width) / (kTabCount + 1);
    const float bottom = AppNativePlatform::getMargin().bottom;
    picojson::array& tabs = layout["tabs"].get<picojson::array>();
    picojson::object& badge = layout["icon_info"].get<picojson::object>();
    float left = gap;
    for (int row = 0; row < kTabCount; ++row) {
        picojson::object* element = &tabs[static_cast<size_t>(row)].get<picojson::object>();
        // On the home screen the back tab takes the look stored under its "none" key.
        if (menu == 1 && row == 0) {
            element = &(*element)["none"].get<picojson::object>();
        }
        TabEx::Toggle* toggle = tab->createFromSettingJsonKey(*element, engine::Color3B::WHITE, 24, size);
        if (toggle == nullptr) {
            engine::Log::error("MenuTabbarLayer", "tab " + std::to_string(row) + " has no usable look; skipped");
            continue;
        }
        const engine::Size toggleSize = toggle->getContentSize();
        const float x = left + toggleSize.width / 2.0f;
        const float y = bottom + toggleSize.height / 2.0f + kBottomGap;
        toggle->setPosition(x, y);
        tab->addTab(toggle);
        left = x + toggleSize.width / 2.0f + gap;
        // The badge sits centred on the tab's top edge, hidden, and at z 1 above the tabs. When it
        // cannot be made, icons_ just lacks that Menu.
        if (SpriteEx* icon = SpriteEx::createFromSettingJsonKeyScale(badge)) {
            icon->setPosition(x, y + toggleSize.height / 2.0f);
            icon->setVisible(false);
            addChild(icon, 1);
            icons_[Menu{kRow[static_cast<size_t>(row)]}] = icon;
        }
    }
    (void)setMenu(menu, tab);
    addChild(tab);
    tab_ = tab;
    updateLayout();
    return true;
}

bool MenuTabbarLayer::setMenu(Menu menu)
{
    return setMenu(menu, tab_);
}

// Takes the tab row as an argument because init() selects before tab_ is set. menu_ changes only
// together with the selection.
bool MenuTabbarLayer::setMenu(Menu menu, TabEx* tab)
{
    const int row = rowOf(menu);
    if (row < 0 || tab == nullptr) {
        return false;
    }
    tab->setSelected(row);
    menu_ = menu;
    return true;
}

bool MenuTabbarLayer::cancelTapped()
{
    const bool selected = setMenu(Menu{1});
    locked_ = false;
    return selected;
}

float MenuTabbarLayer::getTabPositionTop() const
{
    const TabEx::Toggle* toggle = tab_ != nullptr ? tab_->getSelectedToggle() : nullptr;
    if (toggle == nullptr) {
        return 0.0f;
    }
    return toggle->getPosition().y + toggle->getContentSize().height / 2.0f;
}

// Without a selection this is the full visible height, the screen's bottom edge; with the tab's
// top at 110 on a height of 1136 it is 1026.
float MenuTabbarLayer::getTab2DPositionTop() const
{
    return engine::Director::getInstance()->getVisibleSize().height - getTabPositionTop();
}

void MenuTabbarLayer::setEnabled(bool enabled)
{
    if (tab_ != nullptr) {
        tab_->setEnabled(enabled);
    }
}

void MenuTabbarLayer::updateLayout() {}

void MenuTabbarLayer::clickTabCallback(engine::Ref* sender)
{
    auto* tab = dynamic_cast<TabEx*>(sender);
    if (tab == nullptr || locked_) {
        return;
    }
    const int row = tab->getSelected();
    if (row < 0 || row >= kTabCount) {
        return;
    }
    const Menu tapped{kRow[static_cast<size_t>(row)]};
    if (ownTab_ && tapped == menu_) {
        (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        return;
    }
    // Back does not change the scene here and does not lock the bar. backSound_ is read after the
    // calls, so the listener must not destroy the bar inside them.
    if (tapped == 0) {
        if (callback_ != nullptr) {
            callback_->onSelectedMenuTabbar(tapped);
            callback_->onSelectedMenuTabbarBack();
        }
        if (backSound_) {
            (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        }
        return;
    }
    const MenuTabbarSceneManager::_tagTarget* target = MenuTabbarSceneManager::getInstance()->getTarget(tapped);
    // The highlight goes back to the screen's own tab, since no change of scene follows.
    if (target == nullptr) {
        engine::Log::error("MenuTabbarLayer", "no screen for tab " + std::to_string(static_cast<int>(tapped)));
        (void)setMenu(menu_, tab);
        return;
    }
    // The function outlives a table change made by the listener.
    const MenuTabbarSceneManager::_tagTarget next = *target;
    if (callback_ != nullptr) {
        callback_->onSelectedMenuTabbar(tapped);
    }
    if (scene_ != nullptr) {
        // Compared by name before the change, so the music runs on when both names are equal.
        const bool keepBGM = scene_->getBGMName() == next.getTopBGMName();
        // Going home from another tab sounds like a cancel; a tap on home from the home screen
        // itself, possible when ownTab_ is off, sounds like a tab.
        const bool toHome = tapped == 1 && menu_ != 1;
        (void)SoundManager::getInstance()->playSE(toHome ? SoundManager::SE_CANCEL : SoundManager::SE_TAB);
        (void)scene_->changeScene(next.createScene, true, keepBGM);
        locked_ = true;
    }
}

MenuTabbarLayer* MenuTabbarManager::arrangementTabbar(MenuTabbarLayer::Menu menu, BaseScene* scene,
                                                      MenuTabbarLayer::Callback* callback, bool ownTab,
                                                      bool backSound, int z, int tag)
{
    if (scene == nullptr) {
        return nullptr;
    }
    MenuTabbarLayer* bar = MenuTabbarLayer::create(menu, scene, callback, ownTab, backSound);
    if (bar == nullptr) {
        return nullptr;
    }
    bar->setTag(tag);
    scene->addChild(bar, z);
    (void)addTabbar(scene, bar);
    return bar;
}

void MenuTabbarManager::updateTabbar()
{
    for (const auto& [scene, bar] : bars_.entries()) {
        bar->updateLayout();
    }
}

// Accepts any value and changes no icon, so true does not mean that a badge is showing.
bool MenuTabbarManager::setIcon(MenuTabbarLayer::Menu /*menu*/, bool /*on*/)
{
    return true;
}

bool MenuTabbarManager::resetIcon(MenuTabbarLayer::Menu /*menu*/, bool /*on*/)
{
    return true;
}
