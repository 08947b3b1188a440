/*
 * Runs the frame loop and owns the scene stack, scheduler, action manager and event dispatcher.
 * Scene calls only edit the stack and note the next scene; the swap happens inside mainLoop, after
 * the scheduler's update and before the scene is visited. Ending works the same way: it sets a
 * flag, and the next frame purges the scenes. Scenes are held by reference counts, so the order of
 * retain, release and pointer changes matters throughout.
 */
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DeviceClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/Node.h"
#include "engine/base/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/base/TransitionScene.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

Director* g_director = nullptr;

// A transition of no length is skipped: the scene inside it is used directly.
Scene* unwrap(Scene* scene)
{
    // Null casts to null and is returned as it is, so callers check for null after unwrapping.
    auto* transition = dynamic_cast<TransitionScene*>(scene);
    if (transition != nullptr && transition->getDuration() <= 0.0f) {
        return transition->getInScene();
    }
    return scene;
}

} // namespace

Director* Director::getInstance()
{
    if (g_director == nullptr) {
        g_director = new Director();
        SingletonRegistry::add("Director", &Director::destroyInstance);
    }
    return g_director;
}

Director* Director::peekInstance()
{
    return g_director;
}

void Director::destroyInstance()
{
    Director* director = g_director;
    if (director == nullptr) {
        return;
    }
    // Taken off the registry first, so that it does not hold a callback for a director that is
    // already gone.
    SingletonRegistry::remove(&Director::destroyInstance);
    director->purge();
    director->releaseStatsLabels();
    if (director->view_) {
        director->view_.reset();
    }
    // Everything that may still own nodes goes while the subsystems can take their
    // unregistrations.
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // Clearing can autorelease further objects, which land in the pool again, so one pass may not
    // be enough.
    while (pool->size() > 0) {
        pool->clear();
    }
    director->eventDispatcher_->removeAllEventListeners();
    director->actionManager_->removeAllActions();
    director->scheduler_->unscheduleAll();
    // Dropping listeners, actions and scheduled callbacks can autorelease more objects, so the
    // pool is drained a second time while the subsystems still exist.
    while (pool->size() > 0) {
        pool->clear();
    }
    // The global stays set until here, so destructors that ask for the director during the
    // teardown get this one instead of creating a new one.
    g_director = nullptr;
    delete director;
}

Director::Director()
{
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    eventDispatcher_ = new EventDispatcher();
    ActionManager* actions = actionManager_;
    // Actions advance as part of the scheduler's update and so stand still when the frame loop
    // skips it. The callback holds a plain pointer, which is why destroyInstance unschedules
    // everything before the manager is deleted.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actionManager_,
        Scheduler::PRIORITY_SYSTEM, false);
}

Director::~Director()
{
    delete eventDispatcher_;
    delete actionManager_;
    delete scheduler_;
}

// --- view -----------------------------------------------------------------------

void Director::setOpenGLView(GLView* view)
{
    view_.reset(view);
}

// Without a view the sizes and the origin read as zero and the content scale as 1, so these
// getters can be called before a view is set.
Size Director::getWinSize() const
{
    return view_ != nullptr ? view_->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const
{
    return view_ != nullptr ? view_->getFrameSize() : Size::ZERO;
}

Size Director::getVisibleSize() const
{
    return view_ != nullptr ? view_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return view_ != nullptr ? view_->getVisibleOrigin() : Vec2::ZERO;
}

float Director::getContentScaleFactor() const
{
    return view_ != nullptr ? view_->getContentScaleFactor() : 1.0f;
}

// --- scenes ---------------------------------------------------------------------

void Director::setNextScene(Scene* scene)
{
    // Asking again for the scene already waiting must not retain it twice.
    if (scene == nextScene_) {
        return;
    }
    // A scene that was waiting and is superseded never entered.
    if (nextScene_ != nullptr) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    // Nothing to swap when the request leads back to the running scene. Pushing B over a running A
    // and popping it in the same frame drops B above and stops here, so A carries on without exit
    // or enter calls.
    if (scene == runningScene_) {
        return;
    }
    // This reference passes to runningScene_ in swapScene and is given up when that scene is
    // swapped out or purged.
    scene->retain();
    nextScene_ = scene;
}

void Director::runWithScene(Scene* scene)
{
    scene = unwrap(scene);
    if (scene == nullptr) {
        Log::error("Director", "runWithScene: null scene");
        return;
    }
    // This condition is the exact opposite of the one in replaceScene that calls back here, so the
    // two cannot call each other endlessly.
    if (runningScene_ != nullptr || !sceneStack_.empty()) {
        Log::warning("Director", "runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    ended_ = false;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    scene = unwrap(scene);
    if (scene == nullptr) {
        Log::error("Director", "replaceScene: null scene");
        return;
    }
    if (runningScene_ == nullptr && sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    sendCleanupToScene_ = true;
    // The stack can be empty while a scene still runs, for instance after the last scene was
    // popped and before the purge.
    if (sceneStack_.empty()) {
        sceneStack_.pushBack(scene);
    } else {
        sceneStack_.replace(sceneStack_.size() - 1, scene);
    }
    setNextScene(scene);
}

void Director::pushScene(Scene* scene)
{
    scene = unwrap(scene);
    if (scene == nullptr) {
        Log::error("Director", "pushScene: null scene");
        return;
    }
    ended_ = false;
    // The scene below stays on the stack and will be entered again, so it is exited without
    // cleanup.
    sendCleanupToScene_ = false;
    sceneStack_.pushBack(scene);
    setNextScene(scene);
}

void Director::popScene()
{
    if (sceneStack_.empty()) {
        return;
    }
    sceneStack_.popBack();
    // Popping the last scene ends the director instead of swapping; the running scene is taken
    // down by the purge in the next frame.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    setNextScene(sceneStack_.back());
}

void Director::popToRootScene()
{
    // Unlike popScene, this never ends the director: with one scene or none it does nothing.
    if (sceneStack_.size() <= 1) {
        return;
    }
    while (sceneStack_.size() > 1) {
        sceneStack_.popBack();
    }
    sendCleanupToScene_ = true;
    setNextScene(sceneStack_.back());
}

void Director::end()
{
    // Only a flag, because the caller may be code of the very scene that the purge will exit and
    // release.
    purgePending_ = true;
}

void Director::swapScene()
{
    Scene* next = nextScene_; // our reference moves to runningScene_
    nextScene_ = nullptr;
    Scene* old = runningScene_;

    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        // The transition receives the old scene before the director gives up its own reference
        // below. No exit calls are made here; the cleanup flag goes along with the scene.
        transition->setOutScene(old, sendCleanupToScene_);
        runningScene_ = next;
        if (old != nullptr) {
            old->release();
        }
        next->enterTree();
        next->enterTransitionDidFinishTree();
        return;
    }
    // A playing transition is handing over to the scene inside it. The usual exit and enter calls
    // are skipped, and completeSwap finishes the change.
    if (auto* playing = dynamic_cast<TransitionScene*>(old); playing != nullptr && playing->getInScene() == next) {
        // Set before completeSwap, so code it runs already finds the inner scene as the running
        // one; the transition is released only after that call has returned.
        runningScene_ = next;
        playing->completeSwap();
        playing->release();
        return;
    }
    if (old != nullptr) {
        // The old scene leaves fully before the new one enters, so the two are not both active in
        // a plain swap.
        old->exitTransitionDidStartTree();
        old->exitTree();
        if (sendCleanupToScene_) {
            old->cleanupTree();
        }
    }
    // Moved on before the release, which may destroy the old scene; its destructor must not find a
    // pointer to itself here.
    runningScene_ = next;
    if (old != nullptr) {
        old->release();
    }
    next->enterTree();
    next->enterTransitionDidFinishTree();
}

void Director::purge()
{
    purgePending_ = false;
    // A waiting scene never entered, so it is released without exit calls.
    if (nextScene_ != nullptr) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_ != nullptr) {
        Scene* old = runningScene_;
        old->exitTransitionDidStartTree();
        old->exitTree();
        // Cleanup is unconditional here, whatever sendCleanupToScene_ says, because no scene is
        // resumed after a purge.
        old->cleanupTree();
        runningScene_ = nullptr;
        old->release();
    }
    sceneStack_.clear();
}

// --- frame loop -----------------------------------------------------------------

void Director::setAnimationInterval(float seconds)
{
    // A zero interval would also break Application::stepSeconds, which divides by it.
    if (seconds <= 0.0f) {
        Log::error("Director", "animation interval must be positive");
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation()
{
    // mainLoop may still be called: clocks advance, a pending purge runs and the pool is cleared,
    // but there are no updates, swaps or drawing.
    animating_ = false;
}

void Director::startAnimation()
{
    animating_ = true;
}

void Director::mainLoop()
{
    mainLoop(animationInterval_);
}

void Director::advanceDeviceClock(float dt)
{
    if (!DeviceClock::isFixed()) {
        // A fraction left from an earlier fixed period must not leak into the next one.
        clockRemainderMillis_ = 0.0;
        return;
    }
    clockRemainderMillis_ += static_cast<double>(dt) * 1000.0;
    // The device clock takes whole milliseconds, so the fraction is carried over. At 1/60 second a
    // frame is 16.67 ms, and three frames advance the clock by 16, 17 and 17, together 50.
    const double whole = std::floor(clockRemainderMillis_);
    if (whole >= 1.0) {
        DeviceClock::advanceMillis(static_cast<int64_t>(whole));
        clockRemainderMillis_ -= whole;
    }
}

void Director::mainLoop(float dt)
{
    // Moved first, so that everything run in this frame reads the frame's own time.
    advanceDeviceClock(dt);
    totalTime_ += dt;
    // Purging sets ended_, which blocks the rest of the frame and later ones until runWithScene or
    // pushScene clears it.
    if (purgePending_) {
        purge();
        ended_ = true;
    }
    if (animating_ && !ended_) {
        deltaTime_ = dt;
        scheduler_->update(dt);
        // Swapped after the updates, so a scene requested in one of them is entered and drawn in
        // the same frame.
        if (nextScene_ != nullptr) {
            swapScene();
        }
        // Reset just before the visit, so the counts cover this frame's scene.
        drawCalls_ = 0;
        vertices_ = 0;
        if (runningScene_ != nullptr) {
            runningScene_->visit(renderer_, AffineTransform::IDENTITY);
        }
        if (displayStats_) {
            // The texts are set before the labels are visited, so what the labels themselves draw
            // is not in the numbers shown.
            updateStats();
            for (Node* label : statsLabels_) {
                if (label != nullptr) {
                    label->visit(renderer_, AffineTransform::IDENTITY);
                }
            }
        }
        ++totalFrames_;
    }
    // Last in the frame, so objects autoreleased during updates or drawing stay alive until the
    // frame is done. It also runs while animation is stopped.
    AutoreleasePool::getInstance()->clear();
}

// --- frame statistics -----------------------------------------------------------

void Director::setDisplayStats(bool display)
{
    displayStats_ = display;
    if (display) {
        getStatsLabel(STATS_FPS);
    }
}

Node* Director::getStatsLabel(StatsLabel which)
{
    // The labels are built together on first use and kept until released; a later change of view
    // does not move them.
    if (statsLabels_[0] == nullptr) {
        float y = getVisibleOrigin().y;
        const float x = getVisibleOrigin().x;
        // Stacked from the bottom: vertices, draw calls, frame rate.
        for (int i = STATS_VERTICES; i >= STATS_FPS; --i) {
            // A plain node stands in when there is no factory or it returns null, so the slots are
            // filled either way.
            Node* label = statsFactory_ ? statsFactory_() : Node::create();
            if (label == nullptr) {
                label = Node::create();
            }
            // A label without height would make the stack collapse. With the default of 20 the
            // labels sit 0, 20 and 40 above the visible origin.
            if (label->getContentSize().height <= 0.0f) {
                label->setContentSize(Size{120.0f, 20.0f});
            }
            label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            label->setPosition(Vec2{x, y});
            y += label->getContentSize().height;
            // The labels are in no scene, so this reference is what keeps them past the pool's
            // next clear.
            label->retain();
            statsLabels_[static_cast<std::size_t>(i)] = label;
        }
    }
    return statsLabels_[static_cast<std::size_t>(which)];
}

void Director::setStatsLabelFactory(StatsLabelFactory factory, StatsTextSetter setter)
{
    statsFactory_ = std::move(factory);
    statsSetter_ = std::move(setter);
    // Labels from the former factory are dropped, and the next request builds new ones.
    releaseStatsLabels();
}

void Director::releaseStatsLabels()
{
    for (Node*& label : statsLabels_) {
        if (label != nullptr) {
            label->release();
            label = nullptr;
        }
    }
}

void Director::reportDrawStatistics(unsigned int drawCalls, unsigned int vertices)
{
    drawCalls_ += drawCalls;
    vertices_ += vertices;
}

void Director::updateStats()
{
    if (!statsSetter_) {
        return;
    }
    // Builds the labels if a factory change has released them since the last frame.
    getStatsLabel(STATS_FPS);
    char text[64];
    // A step of 1/60 second reads "60.0 / 0.017"; a zero step shows a rate of 0.0 instead of
    // dividing by it.
    std::snprintf(text, sizeof text, "%.1f / %.3f", deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f, deltaTime_);
    statsSetter_(statsLabels_[STATS_FPS], text);
    statsSetter_(statsLabels_[STATS_DRAW_CALLS], "GL calls:" + std::to_string(drawCalls_));
    statsSetter_(statsLabels_[STATS_VERTICES], "GL verts:" + std::to_string(vertices_));
}

} // namespace engine
