#pragma once

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Node;
} // namespace engine

namespace test_support {

// Keeps, in order, the calls a test wants to check ("began:a#0", "enter:root", ...).
class CallRecorder {
public:
    void record(const std::string& call) { calls_.push_back(call); }
    const std::vector<std::string>& calls() const { return calls_; }
    std::size_t count(const std::string& call) const;
    // Calls that start with the prefix, in order.
    std::vector<std::string> withPrefix(const std::string& prefix) const;
    // All calls joined by the separator, handy in EXPECT_EQ.
    std::string joined(const std::string& separator = " ") const;
    void clear() { calls_.clear(); }

    // A one-by-one touch listener on `node` (scene-graph priority) that records
    // "began:<name>#<id>", "moved:…", "ended:…", "cancelled:…" and claims every touch
    // that begins inside the node's bounding box (or every touch when `anywhere`).
    engine::EventListenerTouchOneByOne* addTouchListener(
        engine::Node* node, const std::string& name, bool swallow, bool anywhere = false);

private:
    std::vector<std::string> calls_;
};

} // namespace test_support
