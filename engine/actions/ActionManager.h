#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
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
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void update(float dt);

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
    struct Element;

    Element* find(const Node* target) const;
    void removeAt(Element& element, std::size_t index);
    void removeByTag(int tag, const Node* target, bool all);
    void sweep();

    // Queues the element for the next sweep (it lost an action or its target).
    void markDirty(Element& element);

    std::unordered_map<const Node*, Element*> index_;
    std::vector<std::unique_ptr<Element>> elements_; // in the order targets got their first action
    // Only these are looked at by a sweep, and dead elements leave elements_ once
    // they are half of it: removing one target's actions never walks all targets.
    std::vector<Element*> dirty_;
    std::size_t deadCount_ = 0;
    int updating_ = 0;
};

} // namespace engine
