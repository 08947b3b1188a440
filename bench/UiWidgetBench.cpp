// Costs of the widget kit's base: building a screen from layout elements (textures
// already cached, as after the first visit) and a tap among many buttons.
#include "data/DataManager.h"
#include "engine/render/Image.h"
#include "engine/base/Scene.h"
#include "engine/render/TextureCache.h"
#include "tests/support/HeadlessHarness.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The key has to equal the image name in the layout elements, so that widgets built from them find
// this texture in the cache. All four channels get 200, alpha included.
void cacheSolid(const std::string& key, int width, int height)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    engine::Image image;
    (void)image.initWithRawData(rgba.data(), width, height, false);
    engine::TextureCache::getInstance()->addImage(image, key);
}

// The text must hold a JSON object, because get() checks the type of the parsed value.
picojson::object parse(const std::string& json)
{
    picojson::value value;
    picojson::parse(value, json);
    return value.get<picojson::object>();
}

// Layout elements of a busy screen: 40 images and 20 buttons with corrections.
struct Screen {
    std::vector<picojson::object> images;
    std::vector<picojson::object> buttons;

    Screen()
    {
        // Eight columns by five rows: i = 10 lands in column 2, row 1, at x = 10 + 2 * 78 = 166
        // and y = 20 + 90 = 110.
        for (int i = 0; i < 40; ++i) {
            images.push_back(parse(R"({"image":"icon.png","disp_x":)" + std::to_string(10 + (i % 8) * 78)
                                   + R"(,"disp_y":)" + std::to_string(20 + (i / 8) * 90)
                                   + R"(,"disp_w":64.5,"640x1136":{"rev_y":12,"rev_h":0.5}})"));
        }
        // Four columns by five rows, starting at y = 500: i = 7 gives x = 470 and y = 560.
        for (int i = 0; i < 20; ++i) {
            buttons.push_back(parse(R"({"button":{"image":"button.png"},"disp_w":120,"disp_h":48,"disp_x":)"
                                    + std::to_string(20 + (i % 4) * 150) + R"(,"disp_y":)"
                                    + std::to_string(500 + (i / 4) * 60) + "}"));
        }
    }
};

void BM_BuildScreenFromLayoutElements(benchmark::State& state)
{
    test_support::HeadlessHarness harness(engine::Size(640, 1136));
    // The mode is static and outlives this benchmark, so it is set before the first widget is
    // built and put back to -1 at the end.
    DataManager::_displayMode = 0;
    cacheSolid("icon.png", 64, 64);
    cacheSolid("button.png", 120, 48);
    Screen screen;
    for (auto _ : state) {
        // The scene is never handed to the director, so no running scene keeps it alive past the
        // frame below. The time covers tearing the widgets down as well as building them.
        engine::Scene* scene = engine::Scene::create();
        for (picojson::object& e : screen.images) {
            scene->addChild(SpriteEx::createFromSettingJsonKey(e));
        }
        for (picojson::object& e : screen.buttons) {
            scene->addChild(MenuEx::createFromSettingJsonKey(e, engine::Color3B::GRAY, nullptr));
        }
        benchmark::DoNotOptimize(scene);
        harness.stepFrame(); // drains the autorelease pool: the screen goes
    }
    // 60 is the 40 images plus the 20 buttons of a Screen; change it along with those counts.
    state.SetItemsProcessed(state.iterations() * 60);
    DataManager::releaseInstance();
    DataManager::_displayMode = -1;
}
BENCHMARK(BM_BuildScreenFromLayoutElements);

void BM_TapAmongButtons(benchmark::State& state)
{
    test_support::HeadlessHarness harness(engine::Size(640, 1136));
    cacheSolid("button.png", 120, 48);
    engine::Scene* scene = harness.runNewScene();
    Screen screen;
    int clicks = 0;
    MenuEx* last = nullptr;
    for (picojson::object& e : screen.buttons) {
        last = MenuEx::createFromSettingJsonKey(e, engine::Color3B::GRAY, [&clicks](engine::Ref*) { ++clicks; });
        scene->addChild(last);
    }
    // Taking the position from the widget itself keeps the tap on target whatever corrections the
    // layout applies.
    const engine::Vec2 at = last->getPosition();
    for (auto _ : state) {
        harness.tap(at);
    }
    // One click per iteration is expected. A tap that missed would still be timed, so a differing
    // count turns the result into an error.
    if (clicks != static_cast<int>(state.iterations())) {
        state.SkipWithError("a tap did not click");
    }
    DataManager::releaseInstance();
}
BENCHMARK(BM_TapAmongButtons);

} // namespace
