// One frame of the home screen on the sample set: the character blinking, the clock
// and the clouds running, and every 30 frames a tap on the character that starts its
// touch event: the cost of a frame as a person uses the screen.
#include "android/AndroidDesktop.h"
#include "core/ResourceSearchPaths.h"
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "home/MainScene.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SaveManager.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/SystemSingletons.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFramesPerTap = 30;

class Home {
public:
    Home()
    {
        harness = std::make_unique<test_support::HeadlessHarness>();
        const std::string writable = dir.str() + "save/";
        std::filesystem::create_directories(writable + "download");
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(CHARACLOCK_RESOURCE_DIR "/");
        files->setSearchPaths(resourceSearchPaths());
        files->setWritablePath(writable);
        android_desktop::registerAll();
        ok = DataManager::getInstance()->init() && SaveManager::getInstance()->init();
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
    ~Home()
    {
        harness.reset();
        test_support::releaseSystemSingletons();
    }

    test_support::TempDir dir;
    std::unique_ptr<test_support::HeadlessHarness> harness;
    MainScene* screen = nullptr;
    bool ok = false;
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
