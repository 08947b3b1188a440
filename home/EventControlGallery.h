#pragma once

#include "home/EventControl.h"

#include <picojson.h>

#include <string>
#include <vector>

// The home screen's mode while an unlocked event is replayed from the character
// settings' gallery: the event's own background, the event, and then back to the
// gallery page. An alarm meanwhile only slides in the banner; the replay ends in a
// fresh home screen instead, where the alarm is answered.
class EventControlGallery : public EventControl {
public:
    enum Tag : int { TAG_REPLAY = 0 };

    EventControlGallery() = default;

    int getBGNum() override;
    bool onChangedScene() override;
    void onAlarm(int kind, std::string voice) override;
    bool onEventFinished(EventPlayer* player, int tag) override;

    using EventControl::init;
    // The option "situation/action name": a whole number 0 or more and a name.
    bool init(MainScene* owner, const std::vector<std::string>& args);

    // The background key of an event row by its alarm trigger: "gm", "pr", "gn",
    // else "base".
    static const char* bgKey(const picojson::object* row);

    int situation = -1;
    std::string actionName;
    bool alarmInterrupted = false;

private:
    // After the replay: the gallery page, or a fresh home screen after an alarm.
    void leave();
};
