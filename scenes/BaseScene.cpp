/*
 * Gives every screen its common set-up and the ways to move between screens. init registers the
 * event listeners and the two native callbacks, builds the sliding doors and turns on touch
 * forwarding; the destructor withdraws the screen from the places that refer to it. Most hooks do
 * nothing by default, so a subclass overrides only those it needs. The static functions at the end
 * push, replace or pop screens on the director, with a fade when the given time is above zero.
 */
#include "scenes/BaseScene.h"

#include "data/DataManager.h"
#include "engine/base/Director.h"
#include "engine/base/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "scenes/BaseSceneBars.h"
#include "ui/DirectorEx.h"
#include "ui/MenuEx.h"
#include "ui/ModalLayer.h"
#include "ui/TouchForwarding.h"

bool BaseScene::_changingScene = false;

namespace {

// Zero or negative seconds hand back the scene itself, so the change happens without a transition.
engine::Scene* withFade(BaseScene* scene, float seconds)
{
    if (seconds > 0.0f) {
        return engine::TransitionFade::create(seconds, scene);
    }
    return scene;
}

} // namespace

// --- touch callback defaults ----------------------------------------------------------

bool BaseScene::TouchCallback::onTouchBeganOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    return true;
}

void BaseScene::TouchCallback::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void BaseScene::TouchCallback::onTouchCancelledOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void BaseScene::TouchCallback::onTouchMovedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

BaseScene::TouchCallback::~TouchCallback() = default;

// --- set-up -----------------------------------------------------------------------------

BaseScene::BaseScene() = default;

BaseScene::~BaseScene()
{
    // The bridges may outlive the screen that registered last.
    AppNativeAlarm::clearAlarmCallback(this);
    AppNativePlatform::clearPermissionCallback(this);
    ModalLayer::forgetScene(this);
    forgetSceneBars(this);
    removeTouchBlock();
}

bool BaseScene::init(const char* bgmName, bool withDoors)
{
    // Returns before anything is registered, so a failed init leaves no listener or native
    // callback set.
    if (!Scene::init()) {
        return false;
    }
    setBGMName(bgmName);

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("CALL_EVENT_FOREGROUND",
                                            [this](engine::EventCustom* event) { sceneResume(event); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("CALL_EVENT_BACKGROUND",
                                            [this](engine::EventCustom* event) { sceneSuspend(event); }),
        this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    // Each new screen registers itself with both bridges, replacing no state of its own; the
    // destructor clears them with the same pointer.
    AppNativeAlarm::setAlarmCallback(this);
    AppNativePlatform::setPermissionCallback(this);

    // Emptied first so that doors_ holds only this set. Both halves are built even when withDoors
    // is false; that argument decides only whether the opening animation starts.
    doors_.clear();
    addFusuma(&doors_, {"pattern_wave_l", "pattern_sakura_tl", "pattern_sakura_bl"}, false);
    addFusuma(&doors_, {"pattern_wave_r", "pattern_sakura_tr", "pattern_sakura_br"}, true);

    forwardTouches(this);

    if (withDoors) {
        startLoadingAnimOpen();
    }
    return true;
}

void BaseScene::setBGMName(const char* name)
{
    // Null keeps the current name, so init(nullptr, ...) does not wipe one set earlier.
    if (name != nullptr) {
        bgmName_ = name;
    }
}

void BaseScene::setFirstManual(picojson::object* manual, const std::string& flagKey)
{
    firstManual_ = manual;
    firstFlagKey_ = flagKey;
}

// --- hooks --------------------------------------------------------------------------------

void BaseScene::onClosedPageManual(PageManualLayer* /*manual*/)
{
    // Closing the manual counts as the screen having been entered: a subclass that overrides only
    // onChangedScene is called here too.
    onChangedScene();
}

void BaseScene::onPermission() {}

void BaseScene::onChangedScene() {}

void BaseScene::onChangeSceneStart() {}

void BaseScene::onAlarmSelectedPositive() {}

bool BaseScene::isChangedStartBGM()
{
    return true;
}

// Called for CALL_EVENT_BACKGROUND. An override that does not call this version leaves out saving
// the character's boot date.
void BaseScene::sceneSuspend(engine::EventCustom* /*event*/)
{
    (void)DataManager::getInstance()->saveCharaBootDate();
}

void BaseScene::onKeyReleased(engine::EventKeyboard::KeyCode /*key*/, engine::Event* /*event*/) {}

// --- screens and the director -----------------------------------------------------------

BaseScene* BaseScene::getActiveScene()
{
    // Gives null when the last scene is not a BaseScene, for example a bare transition, so callers
    // must check the result.
    return dynamic_cast<BaseScene*>(DirectorEx::getInstance()->getLastScene());
}

BaseScene* BaseScene::getNextScene()
{
    // Null here too when no next scene is set or it is of another type.
    return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getNextScene());
}

void BaseScene::pushScene(BaseScene* scene, float seconds)
{
    // A null scene is ignored and the current screen stays, so a failed creation can be passed
    // straight in.
    if (scene != nullptr) {
        engine::Director::getInstance()->pushScene(withFade(scene, seconds));
    }
}

void BaseScene::replaceScene(BaseScene* scene, float seconds)
{
    if (scene != nullptr) {
        engine::Director::getInstance()->replaceScene(withFade(scene, seconds));
    }
}

void BaseScene::popScene(float seconds)
{
    engine::Director* director = engine::Director::getInstance();
    // Popped before the stack is read, so that back() is the screen below. With A under B, the
    // stack then holds just A, and the fade leads into A. An empty stack means the last screen was
    // popped and nothing is left to fade to.
    director->popScene();
    const auto& stack = director->getSceneStack();
    if (seconds <= 0.0f || stack.empty()) {
        return;
    }
    // The screen below comes back through the fade in place of its own entry.
    engine::Scene* below = stack.back();
    director->replaceScene(engine::TransitionFade::create(seconds, below));
}
