#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions; // retained; null where removed during a frame
    bool paused = false;
    bool dead = false;
    bool dirty = false; // queued in dirty_
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
    updating_ = 0;
    sweep();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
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
    Element* element = find(target);
    if (element == nullptr) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        element = fresh.get();
        elements_.push_back(std::move(fresh));
        index_[target] = element;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index)
{
    Action* action = element.actions[index];
    if (action == nullptr) {
        return;
    }
    element.actions[index] = nullptr;
    markDirty(element);
    if (action->getTarget() != nullptr) {
        action->stop();
    }
    action->release();
}

void ActionManager::markDirty(Element& element)
{
    if (!element.dirty) {
        element.dirty = true;
        dirty_.push_back(&element);
    }
}

void ActionManager::removeAllActions()
{
    // No sweep inside the walk: it would move the elements under the index.
    ++updating_;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        Element* element = elements_[i].get();
        if (!element->dead) {
            removeAllActionsFromTarget(element->target);
        }
    }
    --updating_;
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    Element* element = find(target);
    if (element == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        removeAt(*element, i);
    }
    element->dead = true;
    ++deadCount_;
    index_.erase(target);
    sweep();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (element == nullptr) {
        return;
    }
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        removeAt(*element, static_cast<std::size_t>(it - element->actions.begin()));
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
    Element* element = tag == Action::INVALID_TAG ? nullptr : find(target);
    if (element == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) {
            removeAt(*element, i);
            if (!all) {
                break;
            }
        }
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* element = find(target);
    if (element == nullptr || tag == Action::INVALID_TAG) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action != nullptr && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = find(target);
    if (element == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(
        element->actions.begin(), element->actions.end(), [](const Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t total = 0;
    for (const auto& entry : index_) {
        total += getNumberOfRunningActionsInTarget(entry.first);
    }
    return total;
}

void ActionManager::pauseTarget(const Node* target)
{
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target)
{
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Element* element = find(target);
    return element != nullptr && element->paused;
}

void ActionManager::sweep()
{
    if (updating_ > 0) {
        return;
    }
    for (Element* element : dirty_) {
        element->dirty = false;
        if (element->dead) {
            continue;
        }
        std::erase(element->actions, nullptr);
        if (element->actions.empty()) {
            element->dead = true;
            ++deadCount_;
            index_.erase(element->target);
        }
    }
    dirty_.clear();
    if (deadCount_ > 0 && deadCount_ * 2 >= elements_.size()) {
        std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->dead; });
        deadCount_ = 0;
    }
}

void ActionManager::update(float dt)
{
    ++updating_;
    // Targets and actions added during this frame wait for the next one.
    const std::size_t targetCount = elements_.size();
    for (std::size_t e = 0; e < targetCount; ++e) {
        Element* element = elements_[e].get();
        if (element->dead || element->paused) {
            continue;
        }
        Node* target = element->target;
        // The node may lose its last owner in an action (remove self).
        target->retain();
        const std::size_t actionCount = element->actions.size();
        for (std::size_t i = 0; i < actionCount && !element->dead && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (action == nullptr) {
                continue;
            }
            action->retain();
            action->step(dt);
            if (!element->dead && element->actions[i] == action && action->isDone()) {
                removeAt(*element, i);
            }
            action->release();
        }
        if (element->actions.empty()) {
            markDirty(*element);
        }
        target->release();
    }
    --updating_;
    sweep();
}

} // namespace engine
