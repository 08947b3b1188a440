// Costs of the engine services the system calls often: a bridge call through the
// platform-call registry, reading a sound's duration, and a voice's play-to-finish.
#include "engine/base/Director.h"
#include "engine/audio/OggDuration.h"
#include "engine/platform/PlatformCall.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/audio/SoundPlayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Each benchmark here does its own setup before the timed loop, so the loop holds just the calls
// being measured. The bridge case registers a handler once, then looks it up and calls it by the
// same class, method and signature strings. The two audio cases share this path to a sample tone.
// The voice case also drives the director's frame loop by hand with a fixed step, so its playback
// time comes from the frames it runs and not from the wall clock.
const std::string kTone = std::string(CHARACLOCK_RESOURCE_DIR) + "/sample/test_tone_1000ms.ogg";

void BM_PlatformCallLookupAndCall(benchmark::State& state)
{
    // The handler must be registered under exactly the three strings the loop looks up, signature
    // included. It returns true when its first argument is not negative.
    engine::PlatformCall::registerStaticMethod("jp/characlock/app/AppNativeAlarmAndroid", "setAlarm",
                                               "(IIIILjava/lang/String;IIZZZI)Z",
                                               [](const std::vector<engine::PlatformValue>& args) {
                                                   return engine::PlatformValue(args[0].asInt() >= 0);
                                               });
    for (auto _ : state) {
        engine::PlatformMethodInfo info;
        // The lookup stays inside the loop, so its cost is counted together with the call.
        bool found = engine::PlatformCall::getStaticMethodInfo(info, "jp/characlock/app/AppNativeAlarmAndroid",
                                                               "setAlarm", "(IIIILjava/lang/String;IIZZZI)Z");
        // The eleven arguments follow the signature: four ints, a string, two ints, three
        // booleans, an int. The leading 0 makes the handler return true, and a failed lookup skips
        // the call.
        bool result = found
            && engine::PlatformCall::callStaticBooleanMethod(info, 0, 7, 30, 5, "voice_0001", 80, 0x7E, true, true,
                                                             false, 3);
        benchmark::DoNotOptimize(result);
    }
    engine::PlatformCall::reset();
}
BENCHMARK(BM_PlatformCallLookupAndCall);

void BM_OggDurationRead(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::OggDuration::read(kTone));
    }
}
BENCHMARK(BM_OggDurationRead);

// One second of a voice on the frame loop: play, 61 frames, finish callback.
void BM_VoicePlayToFinish(benchmark::State& state)
{
    engine::Director* director = engine::Director::getInstance();
    auto* player = engine::SoundPlayer::getInstance();
    player->preload(kTone);
    int finished = 0;
    for (auto _ : state) {
        int id = player->play(kTone);
        player->setFinishCallback(id, [&finished](int, const std::string&) { ++finished; });
        // Sixty steps of 1/60 s add up to one second, but float rounding may leave the sum a hair
        // short. The 61st takes it to about 1.017 s, past the end of the tone.
        for (int frame = 0; frame < 61; ++frame) {
            director->mainLoop(1.0f / 60.0f);
        }
        player->clearEvents();
    }
    benchmark::DoNotOptimize(finished);
    // Both pointers above are dead after this. The counter the callbacks refer to is still alive
    // here.
    engine::SingletonRegistry::releaseAll();
}
BENCHMARK(BM_VoicePlayToFinish);

} // namespace
