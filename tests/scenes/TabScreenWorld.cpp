/*
 * Builds tab screens from a setup and gives tests a fixed clock, scripted random draws and a
 * factory for each of four tabs. SetUp registers the factories with MenuTabbarSceneManager, and
 * the screens they build write their tab bar callbacks into the fixture's recorder. The random
 * source installed there reads the queue that scriptRandom fills, and falls back to one fixed
 * value when it is empty. TearDown removes that source before the base fixture is torn down.
 */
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

TabScreen* TabScreen::create(const TabScreenSetup& setup, test_support::CallRecorder* calls, bool withDoors)
{
    return engine::createRefWith<TabScreen>(
        [&](TabScreen& screen) { return screen.initTab(setup, calls, withDoors); });
}

bool TabScreen::initTab(const TabScreenSetup& setup, test_support::CallRecorder* calls, bool withDoors)
{
    setup_ = setup;
    calls_ = calls;
    if (!BaseScene::init(setup.bgm, withDoors)) {
        return false;
    }
    if (setup.subBG >= 0) {
        (void)SubBGLayer::addTo(this, SubBGLayer::LyType{setup.subBG});
    }
    if (setup.titleKey >= 0) {
        (void)SceneHeaderManager::getInstance()->arrangementHeader(SceneHeaderLayer::TitleKey{setup.titleKey}, this,
                                                                   false, nullptr, nullptr);
    }
    bar_ = MenuTabbarManager::getInstance()->arrangementTabbar(MenuTabbarLayer::Menu{setup.menu}, this, this,
                                                               setup.ownTab, setup.backSound, 10, 11000);
    // The results of the background and the header are dropped above, so once the base init has
    // succeeded only a missing bar makes creation fail.
    return bar_ != nullptr;
}

void TabScreen::onSelectedMenuTabbar(MenuTabbarLayer::Menu menu)
{
    // The recorder is borrowed, so it must be non-null and outlive the screen.
    calls_->record(setup_.name + " tabbar " + std::to_string(static_cast<int>(menu)));
}

void TabScreen::onSelectedMenuTabbarBack()
{
    calls_->record(setup_.name + " back");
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
    // Menu 4 gets no target. The setup is captured by value because the factory runs long after
    // this loop variable is gone.
    for (int menu : {1, 2, 3, 5}) {
        const TabScreenSetup setup = topSetup(menu);
        MenuTabbarSceneManager::getInstance()->setTarget(
            menu, {[this, setup](bool doors) -> BaseScene* {
                       calls().record("build " + setup.name);
                       return TabScreen::create(setup, &calls(), doors);
                   },
                   setup.bgm, nullptr});
    }
}

void TabScreenWorld::TearDown()
{
    // The source captures this fixture, so it must not stay installed after it.
    Util::setRandomSource({});
    ScreenWorld::TearDown();
}

void TabScreenWorld::setNow(int year, int month, int day, int hour, int minute, int second)
{
    engine::DeviceClock::setFixedMillis(test_support::localMillis(year, month, day, hour, minute, second));
}

void TabScreenWorld::scriptRandom(std::deque<uint32_t> draws, uint32_t rest)
{
    // Replaces draws still waiting instead of adding to them.
    draws_ = std::move(draws);
    rest_ = rest;
}

TabScreen* TabScreenWorld::runTabScreen(const TabScreenSetup& setup)
{
    TabScreen* screen = TabScreen::create(setup, &calls(), false);
    if (screen != nullptr && setup.bgm != nullptr) {
        (void)screen->playBGM(setup.bgm);
    }
    harness().runScene(screen);
    // Clearing comes last, so the test sees only what happens once the screen runs.
    calls().clear();
    engine::SoundPlayer::getInstance()->clearEvents();
    return screen;
}

TabScreenSetup TabScreenWorld::topSetup(int menu)
{
    // Any number other than 1, 2 or 3 gives the menu tab.
    switch (menu) {
    case 1: return {"home", 1, true, false, "bgm_home"};
    case 2: return {"chara", 2, true, true, "bgm_chara"};
    case 3: return {"alarm", 3, true, true, "bgm_alarm"};
    default: return {"menu", 5, true, true, "bgm_setting"};
    }
}

} // namespace scenes_test
