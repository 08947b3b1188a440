#pragma once

#include "tests/ui/ScreenWorld.h"

#include <string>
#include <vector>

class DialogLayer;

namespace scenes_test {

// A recording screen that keeps the base screen's return to the foreground and
// records "<name> alarm positive" and "<name> manual closed".
class AlarmScreen : public ui_test::RecordingScreen {
public:
    void sceneResume(engine::EventCustom* event) override;
    void onAlarmSelectedPositive() override;
    void onClosedPageManual(PageManualLayer* manual) override;
    using BaseScene::setAutoSetSkip;
    using BaseScene::setFirstManual;
};
// Exact types the screen factory tells apart.
class HomeScreen : public AlarmScreen {};
class MenuScreen : public AlarmScreen {};
class BonusScreen : public AlarmScreen {};

// The sample characters, event tables and voices, the desktop alarm store, and the
// home, menu and login-bonus screens installed in the screen factory (each build
// records "build <home|menu|bonus> <doors|plain>"). Now is Monday 2024-06-03 06:00.
class AlarmSceneWorld : public ui_test::ScreenWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen entered and its first 0.1 s passed; the recorder is cleared unless kept.
    template <class T = AlarmScreen>
    T* run(const std::string& name, bool keepLog = false)
    {
        auto* screen = new T();
        EXPECT_TRUE(screen->initRecording(name, &calls(), false, nullptr, true));
        screen->autorelease();
        harness().runScene(screen);
        harness().stepSeconds(0.1);
        if (!keepLog) {
            calls().clear();
        }
        return screen;
    }

    // A repeating alarm every day with a sample voice.
    static void setAlarm(int kind, int hour, int minute, int snooze, int weekMask = 0x7F);
    // Moves the device clock and lets the frames ring what is due and open its notice.
    void moveTo(int day, int hour, int minute);
    // The alarm notice (tag 19998) or the snooze waiting dialog (19999) on screen.
    DialogLayer* dialog(int tag = 19998);
    // The texts of the dialog's labels, in drawing order.
    std::vector<std::string> texts(DialogLayer* dialog);
    // Voices the sound player started.
    static int voicesPlayed();
    // A trusted server date at the device clock's now.
    static void trustClock();
    // The content server's Date header at the device clock's now.
    static std::string dateHeaderNow();
};

} // namespace scenes_test
