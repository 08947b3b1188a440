/*
 * Advances the running actions of the nodes and drops those that are done or removed. A node has
 * at most one live entry in elements_ and holds its index in actionSlot_. Removal takes two
 * phases: removeAt() nulls the place and stops the action at once, while sweep() closes the gaps
 * and marks emptied entries dead when updating_ is back to zero. Dead entries keep their index
 * until compact() runs before a frame, or until no live entry is left. Entries do not retain their
 * node, so its actions must be removed before it is destroyed.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Node.h"

#include <algorithm>

namespace engine {
namespace {

// Targets and actions are scattered over the heap; asking for the next ones early
// lets their cache misses overlap instead of queueing one behind the other.
// In stages: first the entry's node and action list, then, kStageGap entries
// later each time, the actions the list names and their parts level by level.
constexpr unsigned kActionLevels = 4;
constexpr std::size_t kStageGap = 3;
// One gap further out than the first action level: 15 entries ahead for the list, then 12, 9, 6
// and 3 for levels 0 to 3.
constexpr std::size_t kListLookAhead = (kActionLevels + 1) * kStageGap;
// Below this many targets the actions stay in the cache from frame to frame, and
// fetching their parts ahead would only cost time: only the actions are fetched.
constexpr std::size_t kDeepFetchTargets = 4096;

} // namespace

void ActionManager::prefetchEntry(const Element& element, unsigned level)
{
    for (const Action* action : element.actions) {
        prefetchAction(action, level);
    }
}

// Also called for dead entries. The target is used only as an address to fetch and is never read
// here.
void ActionManager::prefetchList(const Element& element)
{
    __builtin_prefetch(element.target);
    __builtin_prefetch(element.actions.begin());
}

void ActionManager::prefetchActionsOf(const Node* target, unsigned stage) const
{
    const std::size_t slot = target->actionSlot_;
    // NONE is the largest index, so a node without an entry leaves here too.
    if (slot >= elements_.size()) {
        return;
    }
    const Element& element = elements_[slot];
    // The first stage only asks for the entry. Reading its fields now would wait for the very miss
    // that the fetch is meant to hide.
    if (stage == 0) {
        __builtin_prefetch(&element);
        return;
    }
    if (element.target != target || element.dead) {
        return;
    }
    prefetchEntry(element, stage - 1);
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
    // A sweep returns early while this is positive, so it is zeroed to let the last one run.
    updating_ = 0;
    sweep();
}

std::size_t ActionManager::slotOf(const Node* target) const
{
    if (target == nullptr) {
        return NONE;
    }
    const std::size_t slot = target->actionSlot_;
    // The node's index counts only if the entry there is live and names the same node.
    if (slot >= elements_.size() || elements_[slot].target != target || elements_[slot].dead) {
        return NONE;
    }
    return slot;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (action == nullptr || target == nullptr) {
        return;
    }
    if (action->getTarget() != nullptr) {
        Log::error("ActionManager", "the action already runs; run a clone instead");
        return;
    }
    std::size_t slot = slotOf(target);
    if (slot == NONE) {
        slot = elements_.size();
        Element& fresh = elements_.emplace_back();
        fresh.target = target;
        // The paused argument matters only for a new entry; a node that already has one keeps its
        // current state.
        fresh.paused = paused;
        target->actionSlot_ = slot;
    }
    // The list owns the action before it starts, so the action is already held when its own start
    // code runs.
    action->retain();
    elements_[slot].actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(std::size_t slot, std::size_t index)
{
    Action* action = elements_[slot].actions[index];
    if (action == nullptr) {
        return;
    }
    // Nulled before the stop, so a nested removal of the same place returns above and the action
    // is stopped and released once. The place is not erased, which keeps the indices of the
    // others. Callers sweep afterwards.
    elements_[slot].actions[index] = nullptr;
    markDirty(slot);
    // What the action runs on its way out may remove other actions; the caller's
    // index has to stay valid.
    ++updating_;
    if (action->getTarget() != nullptr) {
        action->stop();
    }
    action->release();
    --updating_;
}

void ActionManager::markDirty(std::size_t slot)
{
    Element& element = elements_[slot];
    // The flag keeps a slot from being queued twice, however many actions it loses.
    if (!element.dirty) {
        element.dirty = true;
        dirty_.push_back(slot);
    }
}

void ActionManager::removeAllActions()
{
    // Holds back the sweep at the end of each per-target removal, which could otherwise clear
    // elements_ in the middle of this walk. The size is read anew each time, so targets added by a
    // stop are reached too.
    ++updating_;
    for (std::size_t slot = 0; slot < elements_.size(); ++slot) {
        if (!elements_[slot].dead) {
            removeAllActionsFromTarget(elements_[slot].target);
        }
    }
    --updating_;
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    const std::size_t slot = slotOf(target);
    if (slot == NONE) {
        return;
    }
    // The size is read on each pass: actions that a stop adds to this entry are removed as well,
    // and if a stop empties the whole entry the loop ends.
    for (std::size_t i = 0; i < elements_[slot].actions.size(); ++i) {
        removeAt(slot, i);
    }
    // A stop on the way may have done all this already and started the node's
    // next actions in a fresh entry, which must stay the node's.
    Element& element = elements_[slot];
    if (!element.dead) {
        element.dead = true;
        element.target->actionSlot_ = NONE;
        // Every place is null by now, so no reference is lost with the list.
        element.actions.reset();
        ++deadCount_;
    }
    sweep();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    const std::size_t slot = slotOf(action->getOriginalTarget());
    if (slot == NONE) {
        return;
    }
    const ActionList& actions = elements_[slot].actions;
    Action* const* it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) {
        removeAt(slot, static_cast<std::size_t>(it - actions.begin()));
        sweep();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target)
{
    removeByTag(tag, target, true);
}

void ActionManager::removeByTag(int tag, const Node* target, bool all)
{
    // The invalid tag is treated like a missing target, so it never removes the untagged actions.
    const std::size_t slot = tag == Action::INVALID_TAG ? NONE : slotOf(target);
    if (slot == NONE) {
        return;
    }
    for (std::size_t i = 0; i < elements_[slot].actions.size(); ++i) {
        Action* action = elements_[slot].actions[i];
        if (action != nullptr && action->getTag() == tag) {
            removeAt(slot, i);
            // Without `all`, only the matching action that was started first goes.
            if (!all) {
                break;
            }
        }
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const std::size_t slot = slotOf(target);
    if (slot == NONE || tag == Action::INVALID_TAG) {
        return nullptr;
    }
    for (Action* action : elements_[slot].actions) {
        if (action != nullptr && action->getTag() == tag) {
            // The first match in starting order, returned without an extra retain.
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const std::size_t slot = slotOf(target);
    if (slot == NONE) {
        return 0;
    }
    const ActionList& actions = elements_[slot].actions;
    // Places emptied during a frame still count in the list's size: three actions with one just
    // removed give 2.
    return static_cast<std::size_t>(
        std::count_if(actions.begin(), actions.end(), [](const Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t total = 0;
    for (const Element& element : elements_) {
        if (!element.dead) {
            total += getNumberOfRunningActionsInTarget(element.target);
        }
    }
    return total;
}

void ActionManager::pauseTarget(const Node* target)
{
    const std::size_t slot = slotOf(target);
    // Nothing is remembered for a node without a live entry, so pausing it has no effect on
    // actions added later.
    if (slot != NONE) {
        elements_[slot].paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target)
{
    const std::size_t slot = slotOf(target);
    if (slot != NONE) {
        elements_[slot].paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const std::size_t slot = slotOf(target);
    return slot != NONE && elements_[slot].paused;
}

void ActionManager::sweep()
{
    if (updating_ > 0) {
        return;
    }
    for (std::size_t slot : dirty_) {
        Element& element = elements_[slot];
        element.dirty = false;
        // An entry can die while it is queued. It was counted then, and counting it again would
        // upset deadCount_.
        if (element.dead) {
            continue;
        }
        element.actions.removeNulls();
        if (element.actions.empty()) {
            element.dead = true;
            element.target->actionSlot_ = NONE;
            element.actions.reset();
            ++deadCount_;
        }
    }
    dirty_.clear();
    // With no live entry left, no node holds an index into the vector, so it can be cleared
    // without renumbering.
    if (deadCount_ > 0 && deadCount_ == elements_.size()) {
        elements_.clear();
        deadCount_ = 0;
    }
}

void ActionManager::compact()
{
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < elements_.size(); ++slot) {
        if (elements_[slot].dead) {
            continue;
        }
        if (kept != slot) {
            elements_[kept] = std::move(elements_[slot]);
        }
        // Each survivor's node must learn its new index, or slotOf() would no longer find it. With
        // slots 0 and 2 dead, the entries at 1 and 3 move to 0 and 1 and the size becomes 2.
        elements_[kept].target->actionSlot_ = kept;
        ++kept;
    }
    elements_.resize(kept);
    deadCount_ = 0;
}

void ActionManager::update(float dt)
{
    // Moving entries is possible only when no frame or removal is using indices and dirty_, which
    // stores slots, is empty. Five dead out of ten are enough, four are not.
    if (updating_ == 0 && dirty_.empty() && deadCount_ > 0 && deadCount_ * 2 >= elements_.size()) {
        compact();
    }
    ++updating_;
    // Targets and actions added during this frame wait for the next one.
    const std::size_t targetCount = elements_.size();
    const unsigned levels = targetCount < kDeepFetchTargets ? 1 : kActionLevels;
    for (std::size_t e = 0; e < targetCount; ++e) {
        if (e + kListLookAhead < targetCount) {
            prefetchList(elements_[e + kListLookAhead]);
        }
        for (unsigned level = 0; level < levels; ++level) {
            const std::size_t ahead = e + (kActionLevels - level) * kStageGap;
            if (ahead < targetCount) {
                prefetchEntry(elements_[ahead], level);
            }
        }
        if (elements_[e].dead || elements_[e].paused) {
            continue;
        }
        Node* target = elements_[e].target;
        // The node may lose its last owner in an action (remove self).
        target->retain();
        const std::size_t actionCount = elements_[e].actions.size();
        // A step may pause the target or kill its entry, so both are checked before each action. A
        // dead entry's list has been reset, and index i would no longer be valid in it.
        for (std::size_t i = 0; i < actionCount && !elements_[e].dead && !elements_[e].paused; ++i) {
            Action* action = elements_[e].actions[i];
            if (action == nullptr) {
                continue;
            }
            // The step may remove this very action and drop the list's reference; this one keeps
            // it alive for the checks below.
            action->retain();
            action->step(dt);
            // If the place no longer holds the action, the step has already removed it. Otherwise
            // a finished action leaves here, and the null place waits for the sweep.
            if (!elements_[e].dead && elements_[e].actions[i] == action && action->isDone()) {
                removeAt(e, i);
            }
            action->release();
        }
        if (elements_[e].actions.empty()) {
            markDirty(e);
        }
        target->release();
    }
    // Lowered before the sweep, which would otherwise return without doing anything.
    --updating_;
    sweep();
}

} // namespace engine
