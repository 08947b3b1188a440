#pragma once

#include "home/EventControl.h"

#include <memory>
#include <string>

// The home screen's mode while an alarm is announced and answered: the alarm's
// background, the character's announcement, and after the positive answer the
// after-alarm event before the everyday mode returns.
class EventControlAlarm : public EventControl {
public:
    enum Tag : int {
        TAG_NOTICE = 0,
        TAG_AFTER_ALARM = 1,
    };
    static constexpr float kAlarmStep = 0.01f;

    EventControlAlarm() = default;
    // A notice voice still playing is stopped with the control.
    ~EventControlAlarm() override;

    int getBGNum() override;
    bool onChangedScene() override;
    void onAlarm(int kind, std::string voice) override;
    void onAlarmSelectedPositive() override;
    bool onEventFinished(EventPlayer* player, int tag) override;

    using EventControl::init;
    virtual bool init(MainScene* owner);

    void execOnAlarm(int kind);
    bool startEventAfterAlarm();
    void endEventAfterAlarm();
    // The alarm kind's background ("gm", "pr", "gn", else "base"); -1 without an entry.
    static int getBGNum(int kind);

    int fireType = -1;
    bool voicePlaying = false;

private:
    // The login-bonus dialog when due, else the costume notice; then the hand-over.
    void finishAfterAlarm();

    // Lets the voice's end callback know whether the control still exists.
    std::shared_ptr<bool> voiceAlive_ = std::make_shared<bool>(true);
};
