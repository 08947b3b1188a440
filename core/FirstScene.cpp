#include "core/FirstScene.h"

#include "core/AppTrace.h"
#include "engine/base/Scene.h"
#include "ui/WidgetSampleLayer.h"

engine::Scene* createFirstScene()
{
    engine::Scene* scene = engine::Scene::create();
    WidgetSampleLayer* sample = WidgetSampleLayer::create();
    if (scene == nullptr || sample == nullptr) {
        return nullptr;
    }
    sample->onTap = [](const std::string& name) { AppTrace::emit("screen", "tapped \"" + name + "\""); };
    scene->setName(kFirstSceneName);
    scene->addChild(sample);
    return scene;
}
