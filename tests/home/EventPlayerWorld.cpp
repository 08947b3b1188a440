/*
 * Puts a real event player into the character fixture's scene and turns its voices and end reports
 * into counts a test can wait on. eventRow and step turn JSON text into playable rows,
 * voicesPlayed reads the sound player's event list, and onEventFinished writes to the call log.
 * Both stepUntil helpers take a count first and run frames until it grows, so a voice or report
 * that came before the call does not end the wait.
 */
#include "tests/home/EventPlayerWorld.h"

#include "core/SoundManager.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Scene.h"
#include "save/SVOption.h"

#include <gtest/gtest.h>

namespace home_test {

void EventPlayerWorld::SetUp()
{
    CharacterWorld::SetUp();
    ASSERT_TRUE(SVOption::getInstance()->setBGMVol(20));
    layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    player = EventPlayer::create(nullptr, this, layer);
    ASSERT_NE(player, nullptr);
    scene()->addChild(player, 2);
    harness().stepFrame();
    SoundManager::getInstance()->setSoundBGMVolume(20);
    // Drops sound events left from setting up, so voicesPlayed() starts empty for the test.
    engine::SoundPlayer::getInstance()->clearEvents();
}

picojson::object eventRow(const std::string& json)
{
    picojson::value value;
    const std::string error = picojson::parse(value, json);
    // Valid JSON of another kind, such as an array, also gives the empty object.
    return error.empty() && value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object{};
}

picojson::object EventPlayerWorld::step(const std::string& sound, const std::string& text, int waitMs,
                                        const std::string& details)
{
    // The texts go in unescaped, so they must hold no quotes or backslashes; details must itself
    // be a JSON value.
    return eventRow(R"({"events": [{"sound": ")" + sound + R"(", "voice_text": ")" + text + R"(", "wait": )" +
               std::to_string(waitMs) + R"(, "details": )" + details + "}]}");
}

std::vector<std::string> EventPlayerWorld::voicesPlayed()
{
    std::vector<std::string> paths;
    for (const engine::AudioEvent& event : engine::SoundPlayer::getInstance()->events()) {
        if (event.kind == engine::AudioEvent::Kind::Play) {
            paths.push_back(event.path);
        }
    }
    return paths;
}

bool EventPlayerWorld::stepUntilVoice(double seconds)
{
    const std::size_t before = voicesPlayed().size();
    return harness().stepUntil([&] { return voicesPlayed().size() > before; }, seconds);
}

bool EventPlayerWorld::stepUntilFinished(double seconds)
{
    const std::size_t before = calls().withPrefix("finished").size();
    return harness().stepUntil([&] { return calls().withPrefix("finished").size() > before; }, seconds);
}

void EventPlayerWorld::onEventFinished(EventPlayer* /*player*/, int tag)
{
    calls().record("finished " + std::to_string(tag));
}

} // namespace home_test
