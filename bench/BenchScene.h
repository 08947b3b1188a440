#pragma once

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"

namespace bench {

// A running scene on a headless 1080 x 1920 view with the app's design size,
// after its first frame; the caller releases the singletons.
inline engine::Scene* startBenchScene()
{
    using namespace engine;
    Director* director = Director::getInstance();
    GLView* view = GLView::createWithFrameSize("main_view", {1080, 1920});
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    return scene;
}

} // namespace bench
