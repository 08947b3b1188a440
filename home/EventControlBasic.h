#pragma once

#include "home/EventControl.h"

#include <string>
#include <vector>

// The home screen's everyday mode: the character reacts to taps, greets when the
// app comes back (specially after skipped days), on the user's birthday once after
// the start-up screens, and when it has just become the home character.
class EventControlBasic : public EventControl {
public:
    // The tags of the everyday events.
    enum Tag : int {
        TAG_TOUCH = 0,
        TAG_BOOT = 1,
        TAG_DIFF_BOOT = 2,
        TAG_BIRTHDAY = 3,
        TAG_CHANGE_CHARA = 4,
    };
    static constexpr float kResumeDelay = 0.5f;

    EventControlBasic() = default;

    int getBGNum() override;
    bool onChangedScene() override;
    void sceneResume(engine::EventCustom* event) override;
    bool onEventFinished(EventPlayer* player, int tag) override;
    void onPrevEventFinished() override;
    void onTouchedCharacter(engine::Touch* touch, engine::Event* event) override;

    using EventControl::init;
    virtual bool init(MainScene* owner, const std::vector<std::string>& args);

    // The birthday event once after the start-up screens; whether it started.
    bool checkFromTitle();

    // The everyday background of the current character at this time of day.
    static int currentBGNum();

private:
    bool startTrigger(const char* trigger, int tag);
    void resumeEvent();
};
