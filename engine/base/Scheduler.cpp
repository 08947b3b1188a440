/*
 * Keeps two flat lists, timers and per-frame updates, and one shared state per target with its
 * pause flag and its live entries. Cancelling marks an entry and takes it off its target, but the
 * entry stays in the flat list until `sweep` erases it, which is held back while `update` walks.
 * So a callback can schedule or cancel in mid-frame without pulling an entry from under the walk.
 * Cancelling has to go through `cancelTimer` and `cancelUpdate`, which keep the entry counts and
 * sweep counters in step.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Absorbs float rounding when frames add up exactly to an interval.
constexpr double kEpsilon = 1e-6;
} // namespace

// Stays in `targets_` while `entries` is above zero, so the pause flag is forgotten with the
// target's last entry.
struct Scheduler::TargetState {
    const void* target = nullptr;
    bool paused = false;
    int entries = 0;
    // The target's live entries, so that removing them never walks every target's.
    std::vector<Timer*> timers;
    std::vector<UpdateEntry*> updates;
};

struct Scheduler::Timer {
    std::shared_ptr<TargetState> state;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    // Extra firings: 0 fires once, 2 fires three times in all.
    unsigned int repeat = 0;
    unsigned int fired = 0;
    bool useDelay = false;
    // Progress towards the next due time. It can carry a remainder past a firing, while
    // `sinceFired` restarts at zero because it is what the callback receives.
    double elapsed = 0.0;
    double sinceFired = 0.0;
    bool cancelled = false;
};

struct Scheduler::UpdateEntry {
    std::shared_ptr<TargetState> state;
    int priority = 0;
    Callback callback;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// The caller must raise `entries` for what it adds, since `releaseState` counts it down again.
std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(const void* target, bool paused)
{
    if (const std::shared_ptr<TargetState>* known = targets_.find(target)) {
        return *known;
    }
    auto state = std::make_shared<TargetState>();
    state->target = target;
    state->paused = paused;
    targets_.insert(target, state);
    return state;
}

// The cancelled entry still holds its own reference, so `state` outlives its removal from the map.
void Scheduler::releaseState(const std::shared_ptr<TargetState>& state)
{
    if (--state->entries <= 0) {
        const std::shared_ptr<TargetState>* known = targets_.find(state->target);
        if (known != nullptr && *known == state) {
            targets_.erase(state->target);
        }
    }
}

// The callback is left in place, because it may be the very one that is running and cancelling
// itself.
void Scheduler::cancelTimer(Timer& timer)
{
    if (timer.cancelled) {
        // A second cancel would lower `entries` and raise the sweep counter twice for one timer.
        return;
    }
    timer.cancelled = true;
    std::erase(timer.state->timers, &timer);
    releaseState(timer.state);
    ++cancelledTimers_;
    needsSweep_ = true;
}

void Scheduler::cancelUpdate(UpdateEntry& entry)
{
    if (entry.cancelled) {
        return;
    }
    entry.cancelled = true;
    std::erase(entry.state->updates, &entry);
    releaseState(entry.state);
    ++cancelledUpdates_;
    needsSweep_ = true;
}

std::vector<Scheduler::Timer*> Scheduler::timersOf(const void* target) const
{
    const std::shared_ptr<TargetState>* known = targets_.find(target);
    return known == nullptr ? std::vector<Timer*>() : (*known)->timers;
}

void Scheduler::sweep()
{
    // During a frame the snapshots in `update` hold plain pointers into these lists, so nothing
    // may be erased yet.
    if (!needsSweep_ || updating_) {
        return;
    }
    // Cancelled entries are skipped wherever they are met; they leave the lists once
    // they are half of one, so cancelling one target's entries stays cheap.
    if (cancelledTimers_ * 2 >= timers_.size()) {
        std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->cancelled; });
        cancelledTimers_ = 0;
    }
    if (cancelledUpdates_ * 2 >= updates_.size()) {
        std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& u) { return u->cancelled; });
        cancelledUpdates_ = 0;
    }
    // Stays set while marked entries remain, so a later call tests the share again.
    needsSweep_ = cancelledTimers_ > 0 || cancelledUpdates_ > 0;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
    const std::string& key)
{
    if (!callback || target == nullptr) {
        return;
    }
    // If this cancels the target's only entry, its state goes too, and the new state below takes
    // the `paused` argument.
    for (Timer* timer : timersOf(target)) {
        if (timer->key == key) {
            cancelTimer(*timer);
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->state = stateFor(target, paused);
    timer->state->entries++;
    timer->state->timers.push_back(timer.get());
    timer->key = key;
    timer->callback = std::move(callback);
    // A negative interval becomes 0, which is due in every frame.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    // This may reallocate the list in mid-frame; `update` is not disturbed, as it walks pointers
    // to the separately allocated timers.
    timers_.push_back(std::move(timer));
    sweep();
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    for (Timer* timer : timersOf(target)) {
        if (timer->key == key) {
            cancelTimer(*timer);
        }
    }
    sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    const std::vector<Timer*> timers = timersOf(target);
    return std::any_of(timers.begin(), timers.end(), [&](const Timer* t) { return t->key == key; });
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused)
{
    if (!callback || target == nullptr) {
        return;
    }
    // Runs before `stateFor`, so a target with no timers gets a new state that takes `paused` from
    // this call.
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->state = stateFor(target, paused);
    entry->state->entries++;
    entry->state->updates.push_back(entry.get());
    entry->priority = priority;
    entry->callback = std::move(callback);
    // Stable: equal priorities keep the order they were scheduled in.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
        [](int p, const std::shared_ptr<UpdateEntry>& u) { return p < u->priority; });
    // Marked entries keep their priority and place, so the list stays sorted for the search. With
    // priorities 0, 0, 5, a new 0 goes in third.
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (const std::shared_ptr<TargetState>* known = targets_.find(target)) {
        // Held: cancelling the last entry drops the state from targets_.
        const std::shared_ptr<TargetState> state = *known;
        for (UpdateEntry* entry : std::vector<UpdateEntry*>(state->updates)) {
            cancelUpdate(*entry);
        }
    }
    sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    const std::shared_ptr<TargetState>* known = targets_.find(target);
    if (known == nullptr) {
        return;
    }
    // A copy, not the pointer: cancelling the last entry erases the map slot that `known` points
    // to.
    const std::shared_ptr<TargetState> state = *known;
    for (Timer* timer : std::vector<Timer*>(state->timers)) {
        cancelTimer(*timer);
    }
    for (UpdateEntry* entry : std::vector<UpdateEntry*>(state->updates)) {
        cancelUpdate(*entry);
    }
    sweep();
}

void Scheduler::unscheduleAll()
{
    // Cancelling only marks, so `timers_` does not change under this loop.
    for (auto& timer : timers_) {
        cancelTimer(*timer);
    }
    for (auto& entry : updates_) {
        if (entry->priority != PRIORITY_SYSTEM) {
            cancelUpdate(*entry);
        }
    }
    sweep();
}

// Does nothing for a target without entries; a later `schedule` has to pass `paused` itself.
void Scheduler::pauseTarget(const void* target)
{
    if (const std::shared_ptr<TargetState>* known = targets_.find(target)) {
        (*known)->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target)
{
    if (const std::shared_ptr<TargetState>* known = targets_.find(target)) {
        (*known)->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const std::shared_ptr<TargetState>* known = targets_.find(target);
    return known != nullptr && (*known)->paused;
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const std::shared_ptr<Timer>& t) { return !t->cancelled; }));
}

void Scheduler::update(float rawDt)
{
    const float dt = rawDt * timeScale_;
    totalTime_ += dt;
    // A callback may call `update` again. Only the outermost call clears the flag and sweeps, so
    // the outer snapshots stay valid.
    const bool outer = !updating_;
    updating_ = true;

    // Snapshots: entries added during this frame start next frame. An entry
    // unscheduled during the frame is only marked; the lists keep it, alive, until
    // the sweep after the frame. So the snapshots hold plain pointers: copying the
    // shared ones would be a locked count per timer, each waiting for the cache
    // misses before it, in every frame.
    std::vector<UpdateEntry*> updates;
    updates.reserve(updates_.size());
    for (const auto& entry : updates_) {
        updates.push_back(entry.get());
    }
    for (UpdateEntry* entry : updates) {
        // Tested just before each call, since an earlier callback of this frame may have cancelled
        // or paused this entry.
        if (!entry->cancelled && !entry->state->paused) {
            entry->callback(dt);
        }
    }

    std::vector<Timer*> timers;
    timers.reserve(timers_.size());
    for (const auto& timer : timers_) {
        timers.push_back(timer.get());
    }
    for (Timer* timer : timers) {
        if (timer->cancelled || timer->state->paused) {
            continue;
        }
        timer->elapsed += dt;
        timer->sinceFired += dt;
        // The delay stands in for the first interval. With delay 1, interval 0.5 and frames of
        // 0.25, the timer fires at 1.0, then at 1.5.
        const double due = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kEpsilon < due) {
            continue;
        }
        const float since = static_cast<float>(timer->sinceFired);
        timer->useDelay = false;
        timer->sinceFired = 0.0;
        // The remainder counts towards the next firing, which keeps the average rate. With
        // interval 0.5 and frames of 0.3, it fires at 0.6 with 0.1 left over, then at 0.9 rather
        // than 1.2.
        timer->elapsed -= due;
        // A remainder of a whole interval or more is dropped. A frame of 1.2 with interval 0.5
        // leaves 0.7, which becomes 0, so there is one firing and no burst.
        if (timer->elapsed + kEpsilon >= timer->interval) {
            timer->elapsed = 0.0;
        }
        ++timer->fired;
        const bool last = timer->repeat != REPEAT_FOREVER && timer->fired > timer->repeat;
        if (last) {
            // Gone before the callback runs, so that the callback can schedule the
            // same key afresh.
            cancelTimer(*timer);
        }
        // The timer may already be cancelled here; `timers_` still owns it, because no sweep runs
        // before the frame ends.
        timer->callback(since);
    }

    if (outer) {
        updating_ = false;
        sweep();
    }
    // Comes after the sweep and outside the outer call's walk, so what these functions cancel can
    // be erased at once.
    runMainThreadQueue();
}

void Scheduler::runOnMainThread(std::function<void()> function)
{
    if (!function) {
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(function));
}

std::size_t Scheduler::pendingMainThreadFunctions() const
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void Scheduler::runMainThreadQueue()
{
    // The queue is swapped out under the lock and run without it. A function that calls
    // `runOnMainThread` would otherwise lock the same mutex twice, and other threads would wait
    // for the whole batch.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        functions.swap(queue_);
    }
    for (auto& function : functions) {
        function();
    }
}

} // namespace engine
