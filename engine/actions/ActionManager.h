#pragma once

#include "engine/actions/ActionList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once per frame (a system-priority update of the
// scheduler, before every other update and timer). Actions are kept per node in the
// order they were started. An action started during a frame first advances in the
// next frame, with that frame's whole time.
//
// Removing an action (stop one, stop by tag, stop all, node cleanup) calls its
// `stop` at once, so nothing it still had pending runs.
//
// Each node keeps the index of its entry, so finding a node's actions costs no
// lookup and removing them costs only as much as they are many.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void update(float dt);

    // Fetches what stopping the target's actions will read, one step per stage: 0 its
    // entry, 1 its actions, 2 and on their parts, each a level deeper. A walk calls
    // it for the nodes a few places ahead, each stage after the one before.
    void prefetchActionsOf(const Node* target, unsigned stage) const;

    // Retains the action and starts it on the target. An action that already runs is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

private:
    struct Element {
        Node* target = nullptr;
        ActionList actions; // retained; null where removed during a frame
        bool paused = false;
        bool dead = false;
        bool dirty = false; // queued in dirty_
    };
    static constexpr std::size_t NONE = SIZE_MAX;

    // The target's live entry, or NONE.
    std::size_t slotOf(const Node* target) const;
    // The entry's actions `level` levels deep (0: the actions themselves).
    static void prefetchEntry(const Element& element, unsigned level);
    static void prefetchList(const Element& element);
    void removeAt(std::size_t slot, std::size_t index);
    void removeByTag(int tag, const Node* target, bool all);
    void sweep();
    // Drops the dead entries, renumbering the nodes of the rest.
    void compact();

    // Queues the entry for the next sweep (it lost an action or its target).
    void markDirty(std::size_t slot);

    // In the order targets got their first action. Entries are reached by index
    // only: a call into an action may add targets and move the storage.
    std::vector<Element> elements_;
    // Only these are looked at by a sweep: removing one target's actions never walks
    // all targets. Dead entries leave elements_ when a frame starts with half of them
    // dead, as the frame visits every target anyway; renumbering the survivors at
    // the removal instead would fetch each of their nodes in the middle of a
    // teardown. When all are dead they go at once.
    std::vector<std::size_t> dirty_;
    std::size_t deadCount_ = 0;
    // While positive, sweeps keep every index where it is.
    int updating_ = 0;
};

} // namespace engine
