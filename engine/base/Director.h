#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

// The one director: owns the scene stack, the frame loop and the engine's
// scheduler, action manager and event dispatcher.
//
// Scene changes take effect at the next frame, after that frame's timers and
// actions: `getRunningScene` is the scene that runs, `getNextScene` the one waiting,
// and the stack (bottom first) already holds the new top. A TransitionScene of
// 0 seconds is not played: the scene inside it is used directly.
//
// One frame (`mainLoop`): when the device clock is fixed it moves on by the frame's
// virtual time; unless the animation is stopped, the scheduler runs (actions,
// updates, timers, main-thread queue), a waiting scene is swapped in, the running
// scene is visited, and the frame statistics are refreshed; last, the autorelease
// pool is drained. A stopped animation runs no updates, timers, actions or queued
// functions (they wait), as on a phone whose app is in the background.
class Director {
public:
    static Director* getInstance();
    // Null when there is no director (used where creating one would be wrong).
    static Director* peekInstance();
    // Ends every scene, releases the view and the engine's subsystems, and drains
    // the autorelease pool.
    static void destroyInstance();

    // --- view ---------------------------------------------------------------------
    GLView* getOpenGLView() const { return view_.get(); }
    // Retains the view.
    void setOpenGLView(GLView* view);
    // The design window (the view's visible design size); zero without a view.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const;

    // Not owned; whoever installs a renderer keeps it alive until it is removed.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // --- scenes -------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the old scene is cleaned up.
    void replaceScene(Scene* scene);
    // Keeps the current scene below the new one (not cleaned up).
    void pushScene(Scene* scene);
    // Removes the top scene; with nothing left the director ends.
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    // Bottom first; the last entry is the top.
    const Vector<Scene*>& getSceneStack() const { return sceneStack_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // Leaves every scene at the next frame; the frame loop then idles.
    void end();
    bool isEnded() const { return ended_; }

    // --- frame loop ---------------------------------------------------------------
    // Seconds per frame (1/60 by default).
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // One frame of the animation interval, or of dt seconds.
    void mainLoop();
    void mainLoop(float dt);
    // The last frame's time and the number of frames drawn.
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Virtual seconds passed through mainLoop (also while stopped).
    double getTotalTime() const { return totalTime_; }

    // --- frame statistics ---------------------------------------------------------
    enum StatsLabel { STATS_FPS = 0, STATS_DRAW_CALLS = 1, STATS_VERTICES = 2 };
    void setDisplayStats(bool display);
    bool isDisplayStats() const { return displayStats_; }
    // The three statistics nodes (frame rate, draw calls, vertices), made on first
    // use and stacked at the bottom-left corner: their positions can be read and set.
    Node* getStatsLabel(StatsLabel which);
    // Replaces how the statistics nodes are made and how their text is set (a label
    // back end installs both); existing nodes are made again on next use.
    using StatsLabelFactory = std::function<Node*()>;
    using StatsTextSetter = std::function<void(Node*, const std::string&)>;
    void setStatsLabelFactory(StatsLabelFactory factory, StatsTextSetter setter);
    // The renderer reports its work of the frame here.
    void reportDrawStatistics(unsigned int drawCalls, unsigned int vertices);

    // --- subsystems ---------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

protected:
    // Only getInstance makes the director; extensions of the class add operations only.
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    void setNextScene(Scene* scene);
    void swapScene();
    void purge();
    void updateStats();
    void releaseStatsLabels();
    void advanceDeviceClock(float dt);

    RefPtr<GLView> view_;
    Renderer* renderer_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

    Vector<Scene*> sceneStack_;
    Scene* runningScene_ = nullptr; // retained
    Scene* nextScene_ = nullptr;    // retained
    bool sendCleanupToScene_ = false;
    bool purgePending_ = false;
    bool ended_ = false;

    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;
    double clockRemainderMillis_ = 0.0;

    bool displayStats_ = false;
    std::array<Node*, 3> statsLabels_{}; // retained
    StatsLabelFactory statsFactory_;
    StatsTextSetter statsSetter_;
    unsigned int drawCalls_ = 0;
    unsigned int vertices_ = 0;
};

} // namespace engine
