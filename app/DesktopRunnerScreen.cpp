// The screen of the desktop run: the widget kit's sample screen stands in for the
// screens not built yet, and a script's "snapshot" line writes the whole screen.
#include "app/DesktopRunner.h"

#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "engine/render/Snapshot.h"
#include "ui/WidgetSampleLayer.h"

#include <filesystem>

namespace desktop_app {

void DesktopRunner::showSampleScreen()
{
    engine::Scene* scene = engine::Scene::create();
    WidgetSampleLayer* sample = WidgetSampleLayer::create();
    if (scene == nullptr || sample == nullptr) {
        trace_.fail("screen", "the widget kit's sample screen could not be built from layout_common \"widget_sample\"");
        return;
    }
    sample->onTap = [this](const std::string& name) { trace_.line("screen", "tapped \"" + name + "\""); };
    scene->addChild(sample);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrame();
    trace_.line("screen", "the widget kit's sample screen (layout_common \"widget_sample\") stands in for the screens");
}

void DesktopRunner::takeSnapshot(const std::string& path)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        trace_.fail("snapshot", "no screen is running; nothing written to " + path);
        return;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    if (!engine::snapshot(scene, path)) {
        trace_.fail("snapshot", "the screen could not be written to " + path);
        return;
    }
    const engine::Size size = director->getVisibleSize();
    trace_.line("snapshot", "the screen (" + std::to_string(static_cast<int>(size.width)) + "x"
                                + std::to_string(static_cast<int>(size.height)) + " design points) written to " + path);
}

} // namespace desktop_app
