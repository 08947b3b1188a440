/*
 * Stores call texts in arrival order and answers questions about them by exact match, by prefix or
 * as one joined string. Touch listeners made here feed the same list: their callbacks format a
 * text and pass it to record(), so touches and calls recorded by hand interleave in true order.
 */
#include "tests/support/CallRecorder.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/base/Node.h"
#include "engine/events/Touch.h"

#include <algorithm>

namespace test_support {

std::size_t CallRecorder::count(const std::string& call) const
{
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

std::vector<std::string> CallRecorder::withPrefix(const std::string& prefix) const
{
    std::vector<std::string> result;
    for (const auto& call : calls_) {
        // Searching backwards from position 0 can match only at the very start, so "a:began" is
        // not found by "began". An empty prefix matches every call.
        if (call.rfind(prefix, 0) == 0) {
            result.push_back(call);
        }
    }
    return result;
}

std::string CallRecorder::joined(const std::string& separator) const
{
    std::string result;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (i > 0) {
            result += separator;
        }
        result += calls_[i];
    }
    return result;
}

// The callbacks keep raw pointers to this recorder and, for the hit test, to the node, so the
// recorder must outlive the listener's last event.
engine::EventListenerTouchOneByOne* CallRecorder::addTouchListener(
    engine::Node* node, const std::string& name, bool swallow, bool anywhere)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // Copies the name, since the callbacks run long after the caller's string may be gone.
    auto tag = [name](const char* what, engine::Touch* touch) {
        return std::string(what) + ":" + name + "#" + std::to_string(touch->getId());
    };
    listener->onTouchBegan = [this, node, anywhere, tag](engine::Touch* touch, engine::Event*) {
        // Recorded before the hit test, so a touch that misses the node still leaves a "began"
        // entry.
        record(tag("began", touch));
        if (anywhere) {
            return true;
        }
        // The bounding box is in the parent's space, so the touch must be converted there first; a
        // node with no parent is compared in design points directly.
        const engine::Vec2 local = node->getParent() != nullptr
            ? node->getParent()->convertToNodeSpace(touch->getLocation())
            : touch->getLocation();
        return node->getBoundingBox().containsPoint(local);
    };
    listener->onTouchMoved = [this, tag](engine::Touch* touch, engine::Event*) { record(tag("moved", touch)); };
    listener->onTouchEnded = [this, tag](engine::Touch* touch, engine::Event*) { record(tag("ended", touch)); };
    listener->onTouchCancelled = [this, tag](engine::Touch* touch, engine::Event*) { record(tag("cancelled", touch)); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

} // namespace test_support
