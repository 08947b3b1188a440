// Costs of the headless engine's media: a full-screen snapshot and a save-sized
// property-list round trip.
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/files/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace engine;

// Fills all four channels with the shade, so it sets the alpha too: 255 gives opaque white, 200 a
// partly transparent grey.
Texture2D* solid(const std::string& key, int w, int h, unsigned char shade)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, shade);
    Image image;
    (void)image.initWithRawData(rgba.data(), w, h, false);
    return TextureCache::getInstance()->addImage(image, key);
}

// A 640 × 960 screen: a background, a nine-slice frame, 100 sprites and 10 labels.
void BM_SnapshotScene(benchmark::State& state)
{
    Director* director = Director::getInstance();
    GLView* view = GLView::createWithFrameSize("bench", Size(640, 960));
    director->setOpenGLView(view);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
    auto* frame = Scale9Sprite::create();
    (void)frame->initWithTexture(solid("frame", 30, 30, 200), Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    // The 30 by 30 texture has a 10 by 10 centre and so borders of 10. At 540 by 300 the corners
    // keep their size and the centre stretches to 520 by 280.
    frame->setContentSize(Size(540, 300));
    frame->setPosition(Vec2(320, 480));
    scene->addChild(frame);
    Texture2D* icon = solid("icon", 64, 64, 255);
    for (int i = 0; i < 100; ++i) {
        Sprite* sprite = Sprite::createWithTexture(icon);
        // Ten columns by ten rows: i = 37 gives x = 32 + 7 * 64 = 480 and y = 32 + 3 * 96 = 320.
        sprite->setPosition(Vec2(static_cast<float>(32 + (i % 10) * 64), static_cast<float>(32 + (i / 10) * 96)));
        // Angles step by 7 degrees, so most sprites are not aligned to the axes, and the opacity
        // of 200 means they have to be blended with what lies below.
        sprite->setRotation(static_cast<float>(i * 7));
        sprite->setOpacity(200);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 10; ++i) {
        Label* label = Label::createWithTTF("おはようございます、ご主人様", "TT_Greco-DB.ttf", 24, Size(500, 0));
        label->setPosition(Vec2(320, static_cast<float>(100 + i * 80)));
        scene->addChild(label);
    }
    for (auto _ : state) {
        // A new renderer per iteration starts without pixels from the last one; its construction
        // and destruction are therefore part of the time.
        Renderer renderer(640, 960);
        scene->visit(&renderer, AffineTransform::IDENTITY);
        // Reading a pixel from the middle of the screen makes the drawn result count as used.
        benchmark::DoNotOptimize(renderer.pixelAt(320, 480));
    }
    // Both calls clear global state, so that a benchmark run later in the same process does not
    // inherit this scene or view.
    SingletonRegistry::releaseAll();
    Director::destroyInstance();
}
BENCHMARK(BM_SnapshotScene)->Unit(benchmark::kMillisecond);

// A tree shaped like a save file: options plus 30 characters of records.
void BM_PropertyListRoundTrip(benchmark::State& state)
{
    ValueMap root;
    ValueMap option;
    for (int i = 0; i < 20; ++i) {
        option["key" + std::to_string(i)] = Value(i * 37);
    }
    root["option"] = Value(option);
    ValueMap charas;
    for (int c = 0; c < 30; ++c) {
        // Eight bytes hold the five digits and the terminator: c = 7 gives "00007".
        char key[8];
        std::snprintf(key, sizeof key, "%05d", c);
        // The record mixes a number, plain text and multi-byte text, and the costume array below
        // adds another level of nesting.
        ValueMap record{{"favorite", Value(c * 3)}, {"boot", Value("2024/3/5/7/8/9")}, {"name", Value("キャラクター")}};
        ValueVector costumes;
        for (int k = 0; k < 10; ++k) {
            costumes.push_back(Value(k));
        }
        record["costumes"] = Value(costumes);
        charas[key] = Value(record);
    }
    root["chara"] = Value(charas);
    size_t bytes = 0;
    for (auto _ : state) {
        // Text and result map are created inside the loop, so both directions start from empty and
        // their allocations are timed. Parsing reads the text that was just written.
        std::string text;
        (void)PropertyList::serializeMap(root, text);
        ValueMap back;
        (void)PropertyList::parseMap(text.data(), text.size(), back);
        // The tree does not change between iterations, so the value of the last one stands for all
        // of them in the counter.
        bytes = text.size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["plist_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PropertyListRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
