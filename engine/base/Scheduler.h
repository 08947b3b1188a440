#pragma once

#include "engine/base/PointerMap.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Drives everything that happens over time, once per frame, on the virtual clock:
// per-frame updates (lowest priority value first), then timers (in the order they
// were scheduled), then the functions queued for the main thread.
//
// Timer rules:
// - A timer fires first after `delay` (or after `interval` when there is no delay),
//   then every `interval`, `repeat` extra times (REPEAT_FOREVER: until unscheduled).
// - A timer fires at most once per frame. Its callback receives the time since its
//   previous firing (or since it was scheduled). An interval shorter than a frame
//   therefore fires once every frame with the real elapsed time; firings missed by a
//   long frame are not caught up, the timer counts again from that frame.
// - Scheduling a key that the target already has replaces that timer. Doing so from
//   inside the timer's own callback (re-arming a one-shot) gives a fresh timer that
//   fires on its own schedule, counted from the next frame.
// - Unscheduling, also from inside a callback, takes effect at once: the timer never
//   fires again.
// - Timers and updates of a paused target do not advance; their elapsed time is kept.
// - A timer or update scheduled during a frame first advances in the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // The action manager runs with this priority, before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances the virtual clock by dt seconds (times the time scale).
    void update(float dt);

    // `paused` is used when the target has no timers or update yet; otherwise the
    // target's current paused state holds.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
        const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One update per target; scheduling it again replaces callback and priority.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Removes timers and the update of the target.
    void unscheduleAllForTarget(const void* target);
    // Removes everything except system-priority updates.
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    // False for a target with nothing scheduled.
    bool isTargetPaused(const void* target) const;
    // Fetches what a lookup of the target will read, for walks over many targets.
    void prefetchTarget(const void* target) const { targets_.prefetch(target); }

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    // Seconds of virtual time passed through update (after the time scale).
    double getTotalTime() const { return totalTime_; }

    // Queues a function to run on the main thread during the next frame, after the
    // timers. Safe to call from any thread. Functions queued while the queue runs
    // wait for the frame after.
    void runOnMainThread(std::function<void()> function);
    std::size_t pendingMainThreadFunctions() const;

    std::size_t timerCount() const;

private:
    struct TargetState;
    struct Timer;
    struct UpdateEntry;

    std::shared_ptr<TargetState> stateFor(const void* target, bool paused);
    void releaseState(const std::shared_ptr<TargetState>& state);
    void cancelTimer(Timer& timer);
    void cancelUpdate(UpdateEntry& entry);
    void sweep();
    void runMainThreadQueue();
    // The target's live timers (a copy: cancelling changes the list).
    std::vector<Timer*> timersOf(const void* target) const;

    PointerMap<std::shared_ptr<TargetState>> targets_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::size_t cancelledTimers_ = 0;
    std::size_t cancelledUpdates_ = 0;
    bool updating_ = false;
    bool needsSweep_ = false;
    float timeScale_ = 1.0f;
    double totalTime_ = 0.0;

    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace engine
