#pragma once

#include "home/EventControl.h"
#include "home/MainScene.h"
#include "tests/scenes/AlarmSceneWorld.h"

#include <string>
#include <vector>

namespace home_test {

// A control of a test's own for a mode whose real control is not there: records
// "<name> init <args joined by |>" and its hooks; its init fails when asked to.
class RecordingControl : public EventControl {
public:
    int getBGNum() override { return -1; }
    bool onChangedScene() override;
    void onAlarm(int kind, std::string voice) override;
    bool onEventFinished(EventPlayer* player, int tag) override;
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;
    void onTouchedCharacter(engine::Touch* touch, engine::Event* event) override;
    using EventControl::init;
    bool init(MainScene* owner, const std::vector<std::string>& args);

    static test_support::CallRecorder* calls;
    static bool failInit;
    std::string name = "control";
};
template <int N>
class ModeControl : public RecordingControl {
public:
    ModeControl() { name = "mode" + std::to_string(N); }
};

// The home screen on the sample set at the alarm world's Monday 06:00: opened without
// doors, its entry sequence done.
class MainSceneWorld : public scenes_test::AlarmSceneWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    MainScene* open(const MainScene::_tagReturnInfo* info = nullptr);
    // Puts a recording control in place of the screen's control.
    void useRecordingControl();
    // Moves the device clock to that hour and minute of the current day.
    static void setClock(int hour, int minute);
    // The modes 1 to 5 by controls of the test's own.
    static void installModes();

    MainScene* home = nullptr;
};

} // namespace home_test
