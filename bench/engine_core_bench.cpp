// Baselines of the engine core: one frame of a busy scene and one touch through many listeners.
#include "bench/BenchScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Includes the 20 groups but not the scene: 20 * (1 + 99) = 2000. It must stay divisible by 20, or
// the list of nodes comes out shorter than the index arithmetic below assumes.
constexpr int kNodes = 2000;
constexpr int kActions = 500;
constexpr int kTimers = 100;
constexpr int kListeners = 200;

// 2,000 nodes in 20 groups of 99 plus the groups themselves; 500 of them run a
// looping move and scale, 100 have a timer, 200 have touch listeners that ask but
// do not claim (so every one of them is asked).
struct BusyScene {
    Scene* scene = nullptr;
    int timerCalls = 0;
    int began = 0;

    BusyScene()
    {
        Director* director = Director::getInstance();
        scene = bench::startBenchScene();

        std::vector<Node*> nodes;
        for (int g = 0; g < 20; ++g) {
            Node* group = Node::create();
            group->setPosition(static_cast<float>(g * 30), static_cast<float>(g * 40));
            scene->addChild(group, g % 3);
            nodes.push_back(group);
            for (int i = 0; i < kNodes / 20 - 1; ++i) {
                Node* n = Node::create();
                n->setContentSize({40, 40});
                n->setPosition(static_cast<float>(i * 6 % 640), static_cast<float>(i * 9 % 960));
                group->addChild(n, i % 5 - 2);
                nodes.push_back(n);
            }
        }
        for (int i = 0; i < kActions; ++i) {
            // Steps of 4 reach index 1996 at i = 499 without wrapping, so the 500 actions land on
            // 500 different nodes.
            Node* n = nodes[static_cast<std::size_t>(i * 4 % kNodes)];
            // The second half undoes the first: 10 to the right and back, scale 1.2 and back to
            // 1.0. Nodes do not drift however many iterations run. The nullptr arguments end the
            // variable argument lists.
            n->runAction(RepeatForever::create(Sequence::create(
                Spawn::create(MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.5f, 1.2f), nullptr),
                Spawn::create(MoveBy::create(0.5f, {-10, 0}), ScaleTo::create(0.5f, 1.0f), nullptr), nullptr)));
        }
        for (int i = 0; i < kTimers; ++i) {
            Node* n = nodes[static_cast<std::size_t>(i * 19 % kNodes)];
            // Odd timers use interval 0 and even ones 0.1, so the two kinds are mixed half and
            // half. The callback keeps this, which ties it to the lifetime of the BusyScene.
            n->schedule([this](float) { ++timerCalls; }, (i % 2) != 0 ? 0.0f : 0.1f, "bench");
        }
        for (int i = 0; i < kListeners; ++i) {
            // Groups sit at indices 0, 100, 200 and so on. The added 1 makes every index end in 1,
            // so listeners go on child nodes and never on a group.
            Node* n = nodes[static_cast<std::size_t>(i * 10 % kNodes + 1)];
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [this](Touch*, Event*) {
                ++began;
                return false;
            };
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
        }
        // One loop before any timing, so that first-frame work on the new scene is not part of the
        // measurement.
        director->mainLoop();
    }
    // Runs while the counters still exist, which matters because timers and listeners hold a
    // pointer to this object. It also lets the next benchmark build its scene afresh.
    ~BusyScene() { SingletonRegistry::releaseAll(); }
};

void BM_FrameOfBusyScene(benchmark::State& state)
{
    BusyScene busy;
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop();
    }
    benchmark::DoNotOptimize(busy.timerCalls);
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

void BM_TouchThroughListeners(benchmark::State& state)
{
    BusyScene busy;
    GLView* view = Director::getInstance()->getOpenGLView();
    // Begin and end use the same id, 0, so an iteration finishes the touch it started.
    const std::vector<GLView::TouchPoint> point{{0, 540.0f, 960.0f}};
    for (auto _ : state) {
        view->handleTouchesBegin(point);
        view->handleTouchesEnd(point);
    }
    state.counters["listeners"] = kListeners;
    benchmark::DoNotOptimize(busy.began);
}
BENCHMARK(BM_TouchThroughListeners)->Unit(benchmark::kMicrosecond);

// The same touch right after the tree changed, so the touch order is worked out again.
void BM_TouchAfterTreeChange(benchmark::State& state)
{
    BusyScene busy;
    GLView* view = Director::getInstance()->getOpenGLView();
    Node* marker = Node::create();
    // This reference keeps the marker alive while it is out of the tree; otherwise removeChild()
    // could free it before the next iteration adds it again.
    marker->retain();
    const std::vector<GLView::TouchPoint> point{{0, 540.0f, 960.0f}};
    for (auto _ : state) {
        busy.scene->addChild(marker);
        view->handleTouchesBegin(point);
        view->handleTouchesEnd(point);
        // Taking the marker out restores the tree, so the next addChild() is a real change and the
        // node has no parent by then.
        busy.scene->removeChild(marker, false);
    }
    // Balances the retain() above and has to come before busy is destroyed, which releases the
    // engine's singletons.
    marker->release();
    benchmark::DoNotOptimize(busy.began);
}
BENCHMARK(BM_TouchAfterTreeChange)->Unit(benchmark::kMicrosecond);

} // namespace
