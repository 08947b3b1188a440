// A long list in use: 200 buttons in a scrolling list, dragged for 10 frames and
// flung, 120 frames in all; the time of one frame, headless and drawn.
#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/HeadlessHarness.h"
#include "ui/MenuEx.h"
#include "ui/ScrollViewEx.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 200;
constexpr int kFrames = 120;
constexpr int kDragFrames = 10;

// The benchmark argument picks the mode: with 0 the director gets no renderer, with 1 it draws
// into a 640 by 1136 one. Scene and list are built once, so an iteration times just the touches
// and the 120 frames.
void BM_DragAndFlingLongList(benchmark::State& state)
{
    test_support::HeadlessHarness harness(engine::Size(640, 1136));
    std::vector<unsigned char> rgba(120 * 48 * 4, 200);
    engine::Image image;
    (void)image.initWithRawData(rgba.data(), 120, 48, false);
    engine::TextureCache::getInstance()->addImage(image, "button.png");
    std::unique_ptr<engine::Renderer> renderer;
    if (state.range(0) != 0) {
        renderer = std::make_unique<engine::Renderer>(640, 1136);
        harness.director()->setRenderer(renderer.get());
    }

    engine::Scene* scene = harness.runNewScene();
    auto* list = new ScrollViewEx();
    (void)list->init();
    list->autorelease();
    list->setViewSize(engine::Size(640, 800));
    list->setPosition(0.0f, 168.0f);
    list->setDirection(ScrollViewClone::VERTICAL);
    scene->addChild(list);
    list->clearMenuArray();
    list->setContainer(engine::Layer::create());
    picojson::value element;
    picojson::parse(element, R"({"button":{"image":"button.png"},"disp_w":120,"disp_h":48})");
    for (int i = 0; i < kRows; ++i) {
        MenuEx* row = MenuEx::createFromSettingJsonKey(element.get<picojson::object>(), true, engine::Color3B::GRAY, 48,
                                                       nullptr, nullptr, nullptr, engine::Size::ZERO);
        // Rows are 60 apart and counted down from the top: row 0 sits at y = 60 * 200 - 30 = 11970
        // and row 199 at y = 30, half a row above the bottom.
        row->setPosition(320.0f, 60.0f * static_cast<float>(kRows - i) - 30.0f);
        list->addChild(row);
        list->setMenuArray(row);
    }
    (void)list->ready(60.0f * kRows, 1);
    // Half of the offset that ready() leaves gives the list room to travel in both directions.
    const engine::Vec2 middle(0.0f, list->getContentOffset().y / 2.0f);

    float way = 1.0f;
    for (auto _ : state) {
        // The reset to the middle stays out of the timing. Without it, a drag would start from
        // wherever the last fling had left the list.
        state.PauseTiming();
        list->setContentOffset(middle);
        list->resetScrolling();
        state.ResumeTiming();
        float y = 500.0f;
        harness.touchDown(engine::Vec2(320.0f, y));
        for (int frame = 0; frame < kDragFrames; ++frame) {
            // Ten steps of 25 move the finger 250 units, from 500 to 750 or to 250, which stays
            // inside the view's span of 168 to 968.
            y += way * 25.0f;
            harness.touchMove(engine::Vec2(320.0f, y));
            harness.stepFrame();
        }
        harness.touchUp(engine::Vec2(320.0f, y));
        harness.stepFrames(kFrames - kDragFrames);
        // Turning the direction round makes successive iterations exercise both ways of scrolling.
        way = -way;
    }
    benchmark::DoNotOptimize(list->getContentOffset());
    // The rate is 120 frames times the iterations over the elapsed time, and inverting it gives
    // seconds per frame: an iteration of 240 ms shows as 2 ms.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(kFrames),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The renderer is declared after the harness and so is destroyed first; the director must let
    // go of the pointer before that.
    harness.director()->setRenderer(nullptr);
}
BENCHMARK(BM_DragAndFlingLongList)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
