/*
 * Runs as a scene of its own that holds the outgoing and the incoming scene while one replaces the
 * other. `onEnter` enters the incoming scene and calls `startTransition`, which by timer or
 * actions ends in `finish`; that asks the director to replace this scene with the incoming one.
 * `completeSwap` then retires the outgoing scene and this one, while `onExit` without a swap takes
 * both scenes down.
 */
#include "engine/base/TransitionScene.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* inScene)
{
    return createRef<TransitionScene>(duration, inScene);
}

bool TransitionScene::init(float duration, Scene* inScene)
{
    if (inScene == nullptr || !Scene::init()) {
        return false;
    }
    duration_ = duration;
    // Retained and non-null from here on, so the other methods use it unchecked.
    inScene_.reset(inScene);
    return true;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::setOutScene(Scene* outScene, bool cleanupOutScene)
{
    outScene_.reset(outScene);
    cleanupOutScene_ = cleanupOutScene;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    if (outScene_ != nullptr) {
        outScene_->exitTransitionDidStartTree();
    }
    inScene_->enterTree();
    startTransition();
}

void TransitionScene::startTransition()
{
    scheduleOnce([this](float) { finish(); }, duration_, "transition.finish");
}

void TransitionScene::finish()
{
    if (finished_) {
        return;
    }
    // Set before the director is called, so a repeated `finish` asks for no second replacement.
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::completeSwap()
{
    // Set before `exitTree`, so that `onExit` returns early and leaves the incoming scene entered.
    swapped_ = true;
    if (outScene_ != nullptr) {
        outScene_->setVisible(true); // a pushed scene comes back later
        outScene_->exitTree();
        if (cleanupOutScene_) {
            outScene_->cleanupTree();
        }
        setOutScene(nullptr, false);
    }
    exitTree();
    cleanupTree();
    // A fade cut short before its midpoint would have left the scene hidden.
    inScene_->setVisible(true);
    inScene_->enterTransitionDidFinishTree();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    if (swapped_) {
        return;
    }
    // Interrupted by another scene change: both scenes leave with it.
    if (outScene_ != nullptr) {
        outScene_->setVisible(true);
        outScene_->exitTree();
        if (cleanupOutScene_) {
            outScene_->cleanupTree();
        }
    }
    inScene_->exitTree();
    inScene_->cleanupTree();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    // Drawing order: outgoing scene, incoming scene over it, then this scene's own children, such
    // as the fade's curtain, on top.
    if (outScene_ != nullptr) {
        outScene_->visit(renderer, parentTransform);
    }
    inScene_->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform);
}

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const Color3B& color)
{
    return createRef<TransitionFade>(duration, inScene, color);
}

bool TransitionFade::init(float duration, Scene* inScene, const Color3B& color)
{
    if (!TransitionScene::init(duration, inScene)) {
        return false;
    }
    curtain_ = Node::create();
    curtain_->setContentSize(getContentSize());
    curtain_->setColor(color);
    // Starts transparent, so the outgoing scene shows until the fade begins.
    curtain_->setOpacity(0);
    addChild(curtain_, 1);
    return true;
}

// Replaces the base timer; the sequence calls `finish` itself. With a duration of 1, the curtain
// closes over 0.5 seconds, the scenes change visibility behind it, and it opens over the other
// 0.5.
void TransitionFade::startTransition()
{
    getInScene()->setVisible(false);
    const float half = getDuration() / 2.0f;
    curtain_->runAction(Sequence::create({
        FadeIn::create(half),
        CallFunc::create([this] {
            if (getOutScene() != nullptr) {
                getOutScene()->setVisible(false);
            }
            getInScene()->setVisible(true);
        }),
        FadeOut::create(half),
        CallFunc::create([this] { finish(); }),
    }));
}

} // namespace engine
