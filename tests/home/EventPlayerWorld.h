#pragma once

#include "home/EventPlayer.h"
#include "tests/home/CharacterWorld.h"

#include <picojson.h>

#include <string>

namespace home_test {

// An event row from JSON text; an empty object for text that does not parse.
picojson::object eventRow(const std::string& json);

// The character world with an event player driving the real display. Ends of
// events are recorded as "finished <tag>"; the music plays at volume 20.
class EventPlayerWorld : public CharacterWorld, public EventPlayer::Callback {
protected:
    void SetUp() override;

    // A one-step script with that voice, line, wait and changes.
    static picojson::object step(const std::string& sound, const std::string& text, int waitMs,
                                 const std::string& details = R"([{"face": "2"}])");
    // Steps until a voice plays (then true) or `seconds` pass.
    bool stepUntilVoice(double seconds);
    // Steps until a report arrives (then true) or `seconds` pass.
    bool stepUntilFinished(double seconds);
    // Paths of the sounds started since the last clear.
    static std::vector<std::string> voicesPlayed();

    void onEventFinished(EventPlayer* player, int tag) override;

    CharacterLayer* layer = nullptr;
    EventPlayer* player = nullptr;
};

} // namespace home_test
