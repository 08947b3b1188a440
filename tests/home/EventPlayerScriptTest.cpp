// Reading the event script of an event row: which steps and changes are kept.
#include "home/EventPlayer.h"

#include "tests/home/EventPlayerWorld.h"

#include <gtest/gtest.h>

namespace {

struct ScriptCase {
    const char* name;
    const char* json;
    // Kept steps as "sound:wait:changes:text", changes as "pose/face/time".
    std::vector<std::string> steps;
};

std::string describe(const EventPlayer::Event& step)
{
    std::string text = step.sound + ":" + std::to_string(step.waitMs) + ":";
    for (const EventPlayer::Detail& detail : step.details) {
        text += detail.pose + "/" + detail.face + "/" + std::to_string(detail.timeMs) + ";";
    }
    return text + ":" + step.voiceText;
}

TEST(EventPlayerScriptTest, StepsAndChangesAreKeptOnlyWithTheirKeysOfTheRightType)
{
    const ScriptCase cases[] = {
        {"a whole step", R"([{"sound": "a", "voice_text": "t", "wait": 1500.7,
            "details": [{"pose": "pose02", "face": "2", "time": 600.9}, {"face": "1"}]}])",
         {"a:1500:pose02/2/600;/1/0;:t"}},
        {"no sound", R"([{"details": [{"face": "1"}]}, {"sound": "b", "details": [{"face": "1"}]}])",
         {"b:0:/1/0;:"}},
        {"no details", R"([{"sound": "a"}, {"sound": "b", "details": [{"pose": "p"}]}])", {"b:0:p//0;:"}},
        {"no change kept", R"([{"sound": "a", "details": [{"time": 100}, {}]}])", {}},
        {"only time is dropped", R"([{"sound": "a", "details": [{"time": 100}, {"face": "3", "time": 5}]}])",
         {"a:0:/3/5;:"}},
        {"empty sound is kept", R"([{"sound": "", "details": [{"face": "1"}]}])", {":0:/1/0;:"}},
        {"elements not objects", R"([1, "x", [], {"sound": "a", "details": [2, {"face": "1"}, null]}])",
         {"a:0:/1/0;:"}},
        {"sound of the wrong type", R"([{"sound": 5, "details": [{"face": "1"}]}])", {}},
        {"details of the wrong type", R"([{"sound": "a", "details": {"face": "1"}}])", {}},
        {"change keys of the wrong type", R"([{"sound": "a", "details": [{"pose": 1, "face": true}]}])", {}},
        {"other keys of the wrong type read as absent",
         R"([{"sound": "a", "wait": "9", "voice_text": 3, "details": [{"face": "1", "time": "9"}]}])",
         {"a:0:/1/0;:"}},
        {"huge and negative numbers stay whole",
         R"([{"sound": "a", "wait": 1e30, "details": [{"face": "1", "time": -1e30}]}])",
         {"a:2147483647:/1/-2147483647;:"}},
    };
    for (const ScriptCase& c : cases) {
        EventPlayer::Player script;
        const picojson::object row = home_test::eventRow(std::string(R"({"events": )") + c.json + "}");
        EXPECT_EQ(script.set(row), !c.steps.empty()) << c.name;
        std::vector<std::string> kept;
        for (const EventPlayer::Event& step : script.events) {
            kept.push_back(describe(step));
        }
        EXPECT_EQ(kept, c.steps) << c.name;
    }
}

TEST(EventPlayerScriptTest, ARowWithoutAScriptKeepsThePreviousOne)
{
    EventPlayer::Player script;
    ASSERT_TRUE(script.set(home_test::eventRow(R"({"events": [{"sound": "a", "details": [{"face": "1"}]}]})")));
    script.nextCursor();
    for (const char* json : {R"({"アクション名": "x"})", R"({"events": {"sound": "a"}})", R"({"events": "a"})"}) {
        EXPECT_FALSE(script.set(home_test::eventRow(json))) << json;
        ASSERT_EQ(script.events.size(), 1u) << json;
        EXPECT_EQ(script.cursor, 1) << json;
    }
    EXPECT_FALSE(script.set(home_test::eventRow(R"({"events": []})")));
    EXPECT_TRUE(script.events.empty());
    EXPECT_EQ(script.getEvent(), nullptr);
}

} // namespace
