// The engine at 1x, 4x and 16x the busy scene of 2,000 nodes, each frame beside
// its floor: one plain virtual call per node that moves the acting ones and works
// out every node's transform, the arithmetic a frame cannot do without. And the
// teardown of a scene whose nodes all run actions.
#include "bench/BenchScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kBaseNodes = 2000;
constexpr int kNodesPerGroup = 100;

// A node whose update is the floor's work.
class FloorNode : public Node {
public:
    ENGINE_CREATE_FUNC(FloorNode)

    void update(float dt) override
    {
        if (acting) {
            phase += dt;
            const float step = phase < 0.5f ? 20.0f : -20.0f;
            setPosition(getPosition().x + step * dt, getPosition().y);
            setScale(1.0f + 0.2f * (phase < 0.5f ? phase : 1.0f - phase) * 2.0f);
            if (phase >= 1.0f) {
                phase = 0.0f;
            }
        }
        transform = getNodeToParentTransform();
    }

    bool acting = false;
    float phase = 0.0f;
    AffineTransform transform;
};

// The busy scene at `scale` times its size: groups of 99 nodes, a quarter of the
// nodes running a looping move and scale, one in twenty a timer.
struct ScaledScene {
    Scene* scene = nullptr;
    std::vector<FloorNode*> nodes;
    int timerCalls = 0;

    ScaledScene(int scale, bool everyNodeActs)
    {
        Director* director = Director::getInstance();
        scene = bench::startBenchScene();
        const int total = kBaseNodes * scale;
        for (int g = 0; g < total / kNodesPerGroup; ++g) {
            FloorNode* group = FloorNode::create();
            group->setPosition(static_cast<float>(g * 30 % 640), static_cast<float>(g * 40 % 960));
            scene->addChild(group, g % 3);
            nodes.push_back(group);
            for (int i = 0; i < kNodesPerGroup - 1; ++i) {
                FloorNode* n = FloorNode::create();
                n->setContentSize({40, 40});
                n->setPosition(static_cast<float>(i * 6 % 640), static_cast<float>(i * 9 % 960));
                group->addChild(n, i % 5 - 2);
                nodes.push_back(n);
            }
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (everyNodeActs || i % 4 == 0) {
                nodes[i]->acting = true;
                nodes[i]->runAction(RepeatForever::create(Sequence::create(
                    Spawn::create(MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.5f, 1.2f), nullptr),
                    Spawn::create(MoveBy::create(0.5f, {-10, 0}), ScaleTo::create(0.5f, 1.0f), nullptr), nullptr)));
            }
            if (i % 20 == 0) {
                nodes[i]->schedule([this](float) { ++timerCalls; }, (i % 40) != 0 ? 0.0f : 0.1f, "bench");
            }
        }
        director->mainLoop();
    }
    ~ScaledScene() { SingletonRegistry::releaseAll(); }
};

void BM_FrameAtScale(benchmark::State& state)
{
    ScaledScene scaled(static_cast<int>(state.range(0)), false);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop();
    }
    benchmark::DoNotOptimize(scaled.timerCalls);
    state.counters["nodes"] = static_cast<double>(scaled.nodes.size());
}
BENCHMARK(BM_FrameAtScale)->Arg(1)->Arg(4)->Arg(16)->ArgName("scale")->Unit(benchmark::kMicrosecond);

void BM_FloorVirtualUpdateAtScale(benchmark::State& state)
{
    ScaledScene scaled(static_cast<int>(state.range(0)), false);
    std::vector<Node*> nodes(scaled.nodes.begin(), scaled.nodes.end());
    for (auto _ : state) {
        for (Node* node : nodes) {
            node->update(1.0f / 60.0f);
        }
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_FloorVirtualUpdateAtScale)->Arg(1)->Arg(4)->Arg(16)->ArgName("scale")->Unit(benchmark::kMicrosecond);

// Removing every group with cleanup, which stops each node's actions.
void BM_TeardownOfActingNodes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScaledScene scaled(static_cast<int>(state.range(0)), true);
            state.ResumeTiming();
            scaled.scene->removeAllChildrenWithCleanup(true);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["acting_nodes"] = static_cast<double>(kBaseNodes * state.range(0));
}
BENCHMARK(BM_TeardownOfActingNodes)->Arg(1)->Arg(4)->Arg(16)->ArgName("scale")->Unit(benchmark::kMillisecond)->Iterations(5);

// The same teardown after other work has pushed the scene out of the caches, as
// when a screen is left after a while: every size starts from memory, so the
// ratio between sizes shows the work per node rather than which size fits a cache.
void BM_TeardownOfActingNodesFromMemory(benchmark::State& state)
{
    std::vector<unsigned char> other(64u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScaledScene scaled(static_cast<int>(state.range(0)), true);
            for (std::size_t i = 0; i < other.size(); i += 64) {
                other[i] = static_cast<unsigned char>(other[i] + 1);
            }
            benchmark::ClobberMemory();
            state.ResumeTiming();
            scaled.scene->removeAllChildrenWithCleanup(true);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["acting_nodes"] = static_cast<double>(kBaseNodes * state.range(0));
}
BENCHMARK(BM_TeardownOfActingNodesFromMemory)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->ArgName("scale")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
