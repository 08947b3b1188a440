#pragma once

#include "engine/base/Scene.h"
#include "engine/base/Types.h"

namespace engine {

// A scene that plays between two scenes. While it plays, the outgoing scene keeps
// running (its exit transition has started) and the incoming one has entered; when
// it ends the director swaps in the incoming scene, which then gets
// `onEnterTransitionDidFinish`. Touches are ignored meanwhile. A transition of 0
// seconds is not played at all: the director swaps directly to the incoming scene.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* inScene);
    // The scene's own `init` stays visible beside the transition's.
    using Scene::init;
    bool init(float duration, Scene* inScene);
    ~TransitionScene() override;

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    // Ends the transition: the director swaps in the incoming scene next frame.
    void finish();

protected:
    // Starts the animation; it must call finish() at its end. The default just
    // waits for the duration.
    virtual void startTransition();

private:
    friend class Director;
    void setOutScene(Scene* outScene, bool cleanupOutScene);
    // Called by the director once the incoming scene replaces the transition.
    void completeSwap();

    float duration_ = 0.0f;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool cleanupOutScene_ = true;
    bool finished_ = false;
    bool swapped_ = false;
};

// Fades the outgoing scene to a colour, then the incoming scene from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* inScene, const Color3B& color = Color3B::BLACK);
    using TransitionScene::init;
    bool init(float duration, Scene* inScene, const Color3B& color);

    // The full-window node of the fade colour whose opacity the fade animates.
    Node* getCurtain() const { return curtain_; }

protected:
    void startTransition() override;

private:
    Node* curtain_ = nullptr; // a child
};

} // namespace engine
