#pragma once

#include "scenes/MenuTabbarLayer.h"
#include "tests/ui/ScreenWorld.h"

#include <cstdint>
#include <deque>
#include <string>

namespace scenes_test {

// What a tab screen is built with.
struct TabScreenSetup {
    std::string name;
    int menu = 1;           // its tab
    bool ownTab = true;
    bool backSound = true;
    const char* bgm = nullptr;
    int subBG = -1;         // sub-background type, -1 none
    int titleKey = -1;      // header title, -1 no header
};

// A screen that shows the tab bar (and, when asked, the sub-background and the
// header) and records the bar's callbacks as "<name> tabbar <menu>" and
// "<name> back"; its back re-selects home as the home screen does.
class TabScreen : public BaseScene, public MenuTabbarLayer::Callback {
public:
    static TabScreen* create(const TabScreenSetup& setup, test_support::CallRecorder* calls, bool withDoors);
    bool initTab(const TabScreenSetup& setup, test_support::CallRecorder* calls, bool withDoors);

    void onSelectedMenuTabbar(MenuTabbarLayer::Menu menu) override;
    void onSelectedMenuTabbarBack() override;

    MenuTabbarLayer* bar() const { return bar_; }

private:
    TabScreenSetup setup_;
    test_support::CallRecorder* calls_ = nullptr;
    MenuTabbarLayer* bar_ = nullptr; // a child
};

// The sample set with the in-background folder, a device clock set by the test,
// a scripted random source, and the tab bar's screens: home (1, "bgm_home"),
// character (2, "bgm_chara"), alarm (3, "bgm_alarm") and menu (5, "bgm_setting"),
// each built as a TabScreen recording "build <name>".
class TabScreenWorld : public ui_test::ScreenWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    void setNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    // The next raw draws of Util::getRandom (lo + raw % span); after them every draw is `rest`.
    void scriptRandom(std::deque<uint32_t> draws, uint32_t rest = 0);
    // Runs a tab screen (replacing the running one); clears the recorder and the sounds.
    TabScreen* runTabScreen(const TabScreenSetup& setup);
    // The setup of the top screen of a tab.
    static TabScreenSetup topSetup(int menu);

    std::deque<uint32_t> draws_;
    uint32_t rest_ = 0;
};

} // namespace scenes_test
