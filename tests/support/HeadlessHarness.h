#pragma once

#include "engine/events/Event.h"
#include "engine/base/GLView.h"
#include "engine/base/Node.h"
#include "engine/base/Types.h"
#include "tests/support/CallRecorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Director;
class GLView;
class Label;
class Scene;
} // namespace engine

namespace test_support {

// The headless engine for a test: a director with a GL view of the given frame size
// (design resolution 640 wide, fixed width, as the app sets it), stepped by hand on
// the virtual clock. When engine::DeviceClock is fixed, every frame also moves it on
// by the frame's time, so "now" follows the frames.
//
// Coordinates given to the touch helpers are design points of the visible area
// (origin bottom-left, y up), the same space as Touch::getLocation.
//
// The destructor ends every scene, releases every engine singleton (through
// engine::SingletonRegistry) and the autorelease pool, and puts the device clock
// back on the system clock. Build one per test (HeadlessFixture does).
class HeadlessHarness {
public:
    explicit HeadlessHarness(engine::Size frameSize = {640.0f, 960.0f}, float designWidth = 640.0f,
        float designHeight = 960.0f);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    engine::Director* director() const;
    engine::GLView* view() const;
    // The running scene, or null.
    engine::Scene* scene() const;
    engine::Size visibleSize() const;

    // Runs the scene (first scene or replacement) and steps one frame so it has entered.
    void runScene(engine::Scene* scene);
    // A fresh empty scene, running.
    engine::Scene* runNewScene();

    // Frames of the director's animation interval (1/60 s unless changed).
    void stepFrame();
    void stepFrames(int count);
    // The whole frames that cover the time (rounded up).
    void stepSeconds(double seconds);
    // Steps until `done` holds (checked before each frame); false if it did not
    // within the time.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);
    // Virtual seconds stepped since the harness was built.
    double elapsedSeconds() const;

    // Touches (no frame passes between them unless a helper says so).
    void touchDown(const engine::Vec2& point, int id = 0);
    void touchMove(const engine::Vec2& point, int id = 0);
    void touchUp(const engine::Vec2& point, int id = 0);
    void touchCancel(int id = 0);
    // Several fingers at once, in one event.
    void touchesDown(const std::vector<std::pair<int, engine::Vec2>>& points);
    void touchesUp(const std::vector<std::pair<int, engine::Vec2>>& points);
    // Down and up at one place.
    void tap(const engine::Vec2& point, int id = 0);
    // Down at `from`, `steps` moves towards `to` with `framesPerStep` frames after
    // each, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5, int framesPerStep = 1, int id = 0);

    void pressKey(engine::EventKeyboard::KeyCode key);
    void releaseKey(engine::EventKeyboard::KeyCode key);
    // The phone's back key: press and release.
    void backKey();

    // Depth-first search from `root` (the running scene when null), root included.
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    engine::Node* findByName(const std::string& name, engine::Node* root = nullptr) const;
    template <class T>
    T* findFirst(engine::Node* root = nullptr) const
    {
        T* found = nullptr;
        walk(root, [&](engine::Node* node) {
            if (found == nullptr) {
                found = dynamic_cast<T*>(node);
            }
        });
        return found;
    }
    template <class T>
    std::vector<T*> findAll(engine::Node* root = nullptr) const
    {
        std::vector<T*> found;
        walk(root, [&](engine::Node* node) {
            if (T* match = dynamic_cast<T*>(node)) {
                found.push_back(match);
            }
        });
        return found;
    }
    // Labels by their exact text (labels of menu items included, as the items' children).
    engine::Label* findLabel(const std::string& text, engine::Node* root = nullptr) const;
    std::vector<engine::Label*> findLabels(const std::string& text, engine::Node* root = nullptr) const;

    // Where a node stands on the screen, in design points (origin bottom-left): its
    // content rectangle through its world transform. A node that holds menu items (a
    // menu: its own origin is its centre) stands where the union of its items stands.
    engine::Rect screenBox(const engine::Node* node) const;
    engine::Vec2 screenCentre(const engine::Node* node) const;
    // A real tap through the event dispatcher at the centre of the node's screen box.
    void tapNode(const engine::Node* node, int id = 0);
    // Taps the first label with that text; false (no touch) when there is none.
    bool tapLabel(const std::string& text, int id = 0);

    // Calls `visit` for every node below and including root, in drawing order.
    void walk(engine::Node* root, const std::function<void(engine::Node*)>& visit) const;

    // What was logged since the harness was built.
    LogCapture& log() { return log_; }
    // Listener calls a test wants to check.
    CallRecorder& calls() { return calls_; }

    // Objects alive now minus those alive when the harness was built.
    int64_t liveObjectsSinceStart() const;

private:
    engine::GLView::TouchPoint toPoint(int id, const engine::Vec2& design) const;

    LogCapture log_;
    CallRecorder calls_;
    int64_t liveAtStart_ = 0;
    double startTime_ = 0.0;
};

// A GoogleTest fixture owning a HeadlessHarness. Override frameSize() for another
// screen; the harness is built in SetUp and torn down in TearDown.
class HeadlessFixture : public ::testing::Test {
protected:
    virtual engine::Size frameSize() const { return {640.0f, 960.0f}; }
    void SetUp() override;
    void TearDown() override;

    HeadlessHarness& harness() { return *harness_; }
    engine::Scene* scene() const { return harness_->scene(); }
    CallRecorder& calls() { return harness_->calls(); }

private:
    std::unique_ptr<HeadlessHarness> harness_;
};

// A HeadlessFixture whose SetUp also runs a fresh empty scene.
class SceneFixture : public HeadlessFixture {
protected:
    void SetUp() override;
    // A new plain node added to `parent` (the running scene when null).
    engine::Node* addNode(engine::Node* parent = nullptr, int localZOrder = 0);
};

} // namespace test_support
