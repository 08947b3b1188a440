// One frame of the home screen on the sample set: the character blinking, the clock
// and the clouds running, and every 30 frames a tap on the character that starts its
// touch event: the cost of a frame as a person uses the screen.
#include "bench/SampleSetWorld.h"
#include "home/MainScene.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFramesPerTap = 30;

class Home : public bench::SampleSetWorld {
public:
    Home()
    {
        if (!ok) {
            return;
        }
        // No first-time manual or start-up notice in front of the character.
        (void)SVFirstFlag::getInstance()->set("home_tutorial", true);
        (void)SVFirstFlag::getInstance()->set("android_set_alarm", true);
        (void)SVCostume::getInstance()->resetNoticeCostume();
        screen = MainScene::create(false, nullptr);
        ok = screen != nullptr;
        if (ok) {
            harness->runScene(screen);
            harness->stepSeconds(0.5);
        }
    }

    MainScene* screen = nullptr;
};

void BM_HomeFrame(benchmark::State& state)
{
    Home home;
    if (!home.ok) {
        state.SkipWithError("the home screen cannot be built");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerTap == 0) {
            home.harness->tap(engine::Vec2(320.0f, 420.0f));
        }
        home.harness->stepFrame();
    }
}
BENCHMARK(BM_HomeFrame)->MinTime(2.0);

} // namespace
