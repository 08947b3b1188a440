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
    _icons.clear();
}

bool MenuTabbarLayer::init(Menu menu, BaseScene* scene, Callback* callback, bool ownTab, bool backSound)
{
    if (!Layer::init()) {
        return false;
    }
    _scene = scene;
    _callback = callback;
    _ownTab = ownTab;
    _backSound = backSound;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    picojson::object& layout =
        *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "menu_tabbar");
    TabEx* tab = TabEx::create([this](engine::Ref* sender) { clickTabCallback(sender); });
    if (tab == nullptr) {
        return false;
    }
    _icons.clear();
    const engine::Rect fix = DataManager::getInstance()->getDisplayFixParam(layout);
    const engine::Size size(static_cast<float>(layout["tab_disp_w"].get<double>()) + fix.size.width,
                            static_cast<float>(layout["tab_disp_h"].get<double>()) + fix.size.height);
    const float gap = (visible.width - kTabCount * size.width) / (kTabCount + 1);
    const float bottom = AppNativePlatform::getMargin().bottom;
    picojson::array& tabs = layout["tabs"].get<picojson::array>();
    picojson::object& badge = layout["icon_info"].get<picojson::object>();
    float left = gap;
    for (int row = 0; row < kTabCount; ++row) {
        picojson::object* element = &tabs[static_cast<size_t>(row)].get<picojson::object>();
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
        if (SpriteEx* icon = SpriteEx::createFromSettingJsonKeyScale(badge)) {
            icon->setPosition(x, y + toggleSize.height / 2.0f);
            icon->setVisible(false);
            addChild(icon, 1);
            _icons[Menu{kRow[static_cast<size_t>(row)]}] = icon;
        }
    }
    (void)setMenu(menu, tab);
    addChild(tab);
    _tab = tab;
    updateLayout();
    return true;
}

bool MenuTabbarLayer::setMenu(Menu menu)
{
    return setMenu(menu, _tab);
}

bool MenuTabbarLayer::setMenu(Menu menu, TabEx* tab)
{
    const int row = rowOf(menu);
    if (row < 0 || tab == nullptr) {
        return false;
    }
    tab->setSelected(row);
    _menu = menu;
    return true;
}

bool MenuTabbarLayer::cancelTapped()
{
    const bool selected = setMenu(Menu{1});
    _locked = false;
    return selected;
}

float MenuTabbarLayer::getTabPositionTop() const
{
    const TabEx::Toggle* toggle = _tab != nullptr ? _tab->getSelectedToggle() : nullptr;
    if (toggle == nullptr) {
        return 0.0f;
    }
    return toggle->getPosition().y + toggle->getContentSize().height / 2.0f;
}

float MenuTabbarLayer::getTab2DPositionTop() const
{
    return engine::Director::getInstance()->getVisibleSize().height - getTabPositionTop();
}

void MenuTabbarLayer::setEnabled(bool enabled)
{
    if (_tab != nullptr) {
        _tab->setEnabled(enabled);
    }
}

void MenuTabbarLayer::updateLayout() {}

void MenuTabbarLayer::clickTabCallback(engine::Ref* sender)
{
    auto* tab = dynamic_cast<TabEx*>(sender);
    if (tab == nullptr || _locked) {
        return;
    }
    const int row = tab->getSelected();
    if (row < 0 || row >= kTabCount) {
        return;
    }
    const Menu tapped{kRow[static_cast<size_t>(row)]};
    if (_ownTab && tapped == _menu) {
        (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        return;
    }
    if (tapped == 0) {
        if (_callback != nullptr) {
            _callback->onSelectedMenuTabbar(tapped);
            _callback->onSelectedMenuTabbarBack();
        }
        if (_backSound) {
            (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        }
        return;
    }
    const MenuTabbarSceneManager::_tagTarget* target = MenuTabbarSceneManager::getInstance()->getTarget(tapped);
    if (target == nullptr) {
        engine::Log::error("MenuTabbarLayer", "no screen for tab " + std::to_string(static_cast<int>(tapped)));
        (void)setMenu(_menu, tab);
        return;
    }
    // The function outlives a table change made by the listener.
    const MenuTabbarSceneManager::_tagTarget next = *target;
    if (_callback != nullptr) {
        _callback->onSelectedMenuTabbar(tapped);
    }
    if (_scene != nullptr) {
        const bool keepBGM = _scene->getBGMName() == next.topBGMName;
        const bool toHome = tapped == 1 && _menu != 1;
        (void)SoundManager::getInstance()->playSE(toHome ? SoundManager::SE_CANCEL : SoundManager::SE_TAB);
        (void)_scene->changeScene(next.createScene, true, keepBGM);
        _locked = true;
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
    for (const auto& [scene, bar] : _bars.entries()) {
        bar->updateLayout();
    }
}

bool MenuTabbarManager::setIcon(MenuTabbarLayer::Menu /*menu*/, bool /*on*/)
{
    return true;
}

bool MenuTabbarManager::resetIcon(MenuTabbarLayer::Menu /*menu*/, bool /*on*/)
{
    return true;
}
