#include "tests/scenes/TabScreenWorld.h"

#include "core/Util.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "scenes/MenuTabbarSceneManager.h"
#include "scenes/SceneHeaderLayer.h"
#include "scenes/SubBGLayer.h"
#include "tests/support/LocalTime.h"

namespace scenes_test {

TabScreen* TabScreen::create(const TabScreenSpec& spec, test_support::CallRecorder* calls, bool withDoors)
{
    return engine::createRefWith<TabScreen>(
        [&](TabScreen& screen) { return screen.initTab(spec, calls, withDoors); });
}

bool TabScreen::initTab(const TabScreenSpec& spec, test_support::CallRecorder* calls, bool withDoors)
{
    spec_ = spec;
    calls_ = calls;
    if (!BaseScene::init(spec.bgm, withDoors)) {
        return false;
    }
    if (spec.subBG >= 0) {
        (void)SubBGLayer::addTo(this, SubBGLayer::LyType{spec.subBG});
    }
    if (spec.titleKey >= 0) {
        (void)SceneHeaderManager::getInstance()->arrangementHeader(SceneHeaderLayer::TitleKey{spec.titleKey}, this,
                                                                   false, nullptr, nullptr);
    }
    bar_ = MenuTabbarManager::getInstance()->arrangementTabbar(MenuTabbarLayer::Menu{spec.menu}, this, this,
                                                               spec.ownTab, spec.backSound, 10, 11000);
    return bar_ != nullptr;
}

void TabScreen::onSelectedMenuTabbar(MenuTabbarLayer::Menu menu)
{
    calls_->record(spec_.name + " tabbar " + std::to_string(static_cast<int>(menu)));
}

void TabScreen::onSelectedMenuTabbarBack()
{
    calls_->record(spec_.name + " back");
    (void)bar_->cancelTapped();
}

void TabScreenWorld::SetUp()
{
    ScreenWorld::SetUp();
    const std::string samples = test_support::resourceDir();
    engine::FileUtils::getInstance()->addSearchPath(samples + "image/in_bg/");
    setNow(2026, 4, 10);
    Util::setRandomSource([this]() -> uint32_t {
        if (draws_.empty()) {
            return rest_;
        }
        const uint32_t next = draws_.front();
        draws_.pop_front();
        return next;
    });
    for (int menu : {1, 2, 3, 5}) {
        const TabScreenSpec spec = topSpec(menu);
        MenuTabbarSceneManager::getInstance()->setTarget(
            menu, {[this, spec](bool doors) -> BaseScene* {
                       calls().record("build " + spec.name);
                       return TabScreen::create(spec, &calls(), doors);
                   },
                   spec.bgm});
    }
}

void TabScreenWorld::TearDown()
{
    Util::setRandomSource({});
    ScreenWorld::TearDown();
}

void TabScreenWorld::setNow(int year, int month, int day, int hour, int minute, int second)
{
    engine::DeviceClock::setFixedMillis(test_support::localMillis(year, month, day, hour, minute, second));
}

void TabScreenWorld::scriptRandom(std::deque<uint32_t> draws, uint32_t rest)
{
    draws_ = std::move(draws);
    rest_ = rest;
}

TabScreen* TabScreenWorld::runTabScreen(const TabScreenSpec& spec)
{
    TabScreen* screen = TabScreen::create(spec, &calls(), false);
    if (screen != nullptr && spec.bgm != nullptr) {
        (void)screen->playBGM(spec.bgm);
    }
    harness().runScene(screen);
    calls().clear();
    engine::SoundPlayer::getInstance()->clearEvents();
    return screen;
}

TabScreenSpec TabScreenWorld::topSpec(int menu)
{
    switch (menu) {
    case 1: return {"home", 1, true, false, "bgm_home"};
    case 2: return {"chara", 2, true, true, "bgm_chara"};
    case 3: return {"alarm", 3, true, true, "bgm_alarm"};
    default: return {"menu", 5, true, true, "bgm_setting"};
    }
}

} // namespace scenes_test
