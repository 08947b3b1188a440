// An event script of 20 steps, each with three timed changes, a line and a short
// wait, played to its end on the sample character with the sample voices: the
// cost of one frame of the home screen's character while it speaks.
#include "bench/SampleSetWorld.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Scene.h"
#include "home/CharacterLayer.h"
#include "home/EventPlayer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Plays one generated script over and over on a headless scene and times a single stepped frame
// per iteration. Stage holds the parts together: it brings up the sample world, owns the script
// row and receives the player's finish callback. That callback sets a flag, which the benchmark
// loop checks after the frame and answers by starting the script again. Stage must report ok
// before the player is used.
constexpr int kSteps = 20;

// Sounds alternate and poses go round in threes: step 4 has the 500 ms tone and pose02, step 5 the
// 1000 ms tone and pose03.
picojson::object script()
{
    std::string json = R"({"events": [)";
    const char* poses[] = {"pose01", "pose02", "pose03"};
    for (int i = 0; i < kSteps; ++i) {
        json += i > 0 ? "," : "";
        json += R"({"sound": ")" + std::string(i % 2 == 0 ? "test_tone_500ms" : "test_tone_1000ms") +
                R"(", "voice_text": "今日はいい天気だね。お散歩に行こうか？", "wait": 200, "details": [)" +
                R"({"pose": ")" + poses[i % 3] + R"(", "face": "2", "time": 150},)" +
                R"({"face": "3", "time": 150}, {"face": "1"}]})";
    }
    picojson::value value;
    picojson::parse(value, json + "]}");
    return value.get<picojson::object>();
}

// The world is the first base, so the tables are loaded before this constructor asks for them and
// released after the members here are gone.
class Stage : public bench::SampleSetWorld, public EventPlayer::Callback {
public:
    Stage()
    {
        harness->runNewScene();
        picojson::object* chara = JsonDataConversion::getCharaIDToJson(0);
        picojson::object* window =
            JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "main_text_win");
        // A failed load or a missing table entry gives a null layer, which leaves the player null
        // and so turns ok false below.
        CharacterLayer* layer = ok && chara != nullptr && window != nullptr
                                    ? CharacterLayer::create(*chara, *window, 200.0f, 0)
                                    : nullptr;
        if (layer != nullptr) {
            harness->scene()->addChild(layer, 1);
            player = EventPlayer::create(nullptr, this, layer);
            harness->scene()->addChild(player, 2);
        }
        ok = ok && player != nullptr;
        row = script();
    }
    // Leaves the restart to the benchmark loop, so a new script does not begin inside the player's
    // own finish call.
    void onEventFinished(EventPlayer* /*player*/, int /*tag*/) override { finished = true; }

    EventPlayer* player = nullptr;
    picojson::object row;
    bool finished = false;
};

void BM_EventScriptFrame(benchmark::State& state)
{
    Stage stage;
    if (!stage.ok) {
        state.SkipWithError("the sample character cannot be built");
        return;
    }
    int frames = 0;
    int events = 0;
    // The player is handed the address of the row, which is why the row is a member of the stage
    // and not a temporary.
    stage.player->startEvent(&stage.row, 0, true);
    for (auto _ : state) {
        stage.harness->stepFrame();
        ++frames;
        if (stage.finished) {
            stage.finished = false;
            ++events;
            stage.player->startEvent(&stage.row, 0, true);
        }
    }
    // Guards the division when no script came to its end. Frames of a last, unfinished script
    // count too, so the figure tends towards the true length as more scripts finish.
    if (events > 0) {
        state.counters["frames_per_script"] = static_cast<double>(frames) / events;
    }
}
BENCHMARK(BM_EventScriptFrame)->MinTime(2.0);

} // namespace
