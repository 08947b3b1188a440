/*
 * Drives the engine by hand for tests: it sets up a director and view, advances time only through
 * mainLoop(), and feeds touches and keys straight into the view. The larger helpers are built from
 * small ones: tapLabel() finds a label, takes its screen box, converts the centre to frame pixels
 * and sends a down and an up. Node searches all go through walk(), so they share its order. Engine
 * singletons are global, so building or destroying a harness wipes the state of any other one
 * alive.
 */
#include "tests/support/HeadlessHarness.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Ref.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/widgets/MenuItem.h"

#include <algorithm>

#include <cmath>

namespace test_support {

HeadlessHarness::HeadlessHarness(engine::Size frameSize, float designWidth, float designHeight)
{
    // Whatever an earlier test left behind goes first.
    engine::SingletonRegistry::releaseAll();
    // Counted after the release and before the director is fetched, so what earlier tests left is
    // not blamed on this one, while objects created from here on count as new.
    liveAtStart_ = engine::Ref::liveCount();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::createWithFrameSize("main_view", frameSize);
    view->setDesignResolutionSize(designWidth, designHeight, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0f / 60.0f);
    // Subtracted in elapsedSeconds(), so elapsed time starts at zero whatever the director's clock
    // reads.
    startTime_ = director->getTotalTime();
}

// The members are destroyed after this body, so calls_ still exists while the release tears down
// listeners that point to it. The context attributes and the device clock are global settings and
// are put back separately, or the next test would inherit them.
HeadlessHarness::~HeadlessHarness()
{
    engine::SingletonRegistry::releaseAll();
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
    engine::DeviceClock::useSystemClock();
}

engine::Director* HeadlessHarness::director() const
{
    // Looked up on each call, so the harness holds no pointer that releaseAll() would leave
    // dangling.
    return engine::Director::getInstance();
}

engine::GLView* HeadlessHarness::view() const
{
    return director()->getOpenGLView();
}

engine::Scene* HeadlessHarness::scene() const
{
    return director()->getRunningScene();
}

engine::Size HeadlessHarness::visibleSize() const
{
    return director()->getVisibleSize();
}

void HeadlessHarness::runScene(engine::Scene* scene)
{
    // Both checks are needed to start fresh: a scene on the stack that is not running yet sends
    // the new one down the replace path.
    if (director()->getRunningScene() == nullptr && director()->getSceneStack().empty()) {
        director()->runWithScene(scene);
    } else {
        director()->replaceScene(scene);
    }
    stepFrame();
}

engine::Scene* HeadlessHarness::runNewScene()
{
    engine::Scene* fresh = engine::Scene::create();
    runScene(fresh);
    return fresh;
}

void HeadlessHarness::stepFrame()
{
    director()->mainLoop();
}

void HeadlessHarness::stepFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        stepFrame();
    }
}

void HeadlessHarness::stepSeconds(double seconds)
{
    const double interval = director()->getAnimationInterval();
    // The small subtraction keeps rounding noise from adding a frame: a quotient of 30.0000001
    // still gives 30. At 1/60 s, 0.5 s takes 30 frames and 0.51 s takes 31; zero or negative time
    // takes none.
    stepFrames(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

// The condition is tested before the time limit, so it gets one check even with maxSeconds 0, and
// a condition met by the last frame still counts as success.
bool HeadlessHarness::stepUntil(const std::function<bool()>& done, double maxSeconds)
{
    const double end = elapsedSeconds() + maxSeconds;
    while (!done()) {
        if (elapsedSeconds() >= end) {
            return false;
        }
        stepFrame();
    }
    return true;
}

double HeadlessHarness::elapsedSeconds() const
{
    return director()->getTotalTime() - startTime_;
}

engine::GLView::TouchPoint HeadlessHarness::toPoint(int id, const engine::Vec2& design) const
{
    // The view's touch handlers take frame pixels, so every design point passes through here
    // first.
    const engine::Vec2 pixel = view()->designToFramePixels(design);
    return {id, pixel.x, pixel.y};
}

void HeadlessHarness::touchDown(const engine::Vec2& point, int id)
{
    view()->handleTouchesBegin({toPoint(id, point)});
}

void HeadlessHarness::touchMove(const engine::Vec2& point, int id)
{
    view()->handleTouchesMove({toPoint(id, point)});
}

void HeadlessHarness::touchUp(const engine::Vec2& point, int id)
{
    view()->handleTouchesEnd({toPoint(id, point)});
}

void HeadlessHarness::touchCancel(int id)
{
    // A cancel has no position of its own, so it reuses the active touch's current one; an id that
    // is not down does nothing.
    engine::Touch* touch = view()->getActiveTouch(id);
    if (touch != nullptr) {
        view()->handleTouchesCancel({toPoint(id, touch->getLocation())});
    }
}

void HeadlessHarness::touchesDown(const std::vector<std::pair<int, engine::Vec2>>& points)
{
    std::vector<engine::GLView::TouchPoint> list;
    for (const auto& [id, p] : points) {
        list.push_back(toPoint(id, p));
    }
    view()->handleTouchesBegin(list);
}

void HeadlessHarness::touchesUp(const std::vector<std::pair<int, engine::Vec2>>& points)
{
    std::vector<engine::GLView::TouchPoint> list;
    for (const auto& [id, p] : points) {
        list.push_back(toPoint(id, p));
    }
    view()->handleTouchesEnd(list);
}

void HeadlessHarness::tap(const engine::Vec2& point, int id)
{
    touchDown(point, id);
    touchUp(point, id);
}

// With 5 steps from x 0 to x 100 the moves land on 20, 40, 60, 80 and 100, so the last move is
// already at `to` and the up adds no distance. Frames also pass after the down, which makes (steps
// + 1) * framesPerStep in all. With 0 steps the touch goes up at `to` without a move.
void HeadlessHarness::drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int framesPerStep, int id)
{
    touchDown(from, id);
    stepFrames(framesPerStep);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
        stepFrames(framesPerStep);
    }
    touchUp(to, id);
}

void HeadlessHarness::pressKey(engine::EventKeyboard::KeyCode key)
{
    view()->handleKeyEvent(key, true);
}

void HeadlessHarness::releaseKey(engine::EventKeyboard::KeyCode key)
{
    view()->handleKeyEvent(key, false);
}

void HeadlessHarness::backKey()
{
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    releaseKey(engine::EventKeyboard::KeyCode::KEY_BACK);
}

// With children at z -1, 0 and 2, the order is the -1 subtree, the root, then the 0 and 2
// subtrees. A null root means the running scene, and without one nothing is visited.
void HeadlessHarness::walk(engine::Node* root, const std::function<void(engine::Node*)>& visit) const
{
    if (root == nullptr) {
        root = scene();
    }
    if (root == nullptr) {
        return;
    }
    // Snapshot, so that `visit` may change the tree.
    engine::Vector<engine::Node*> children(root->getChildren());
    std::size_t i = 0;
    // Stops at the first child with z 0 or more, so it relies on the children being sorted by
    // local z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walk(children[i], visit);
    }
    visit(root);
    for (; i < children.size(); ++i) {
        walk(children[i], visit);
    }
}

engine::Node* HeadlessHarness::findByTag(int tag, engine::Node* root) const
{
    engine::Node* found = nullptr;
    walk(root, [&](engine::Node* node) {
        // walk() can't stop early, so this check keeps the first match. A child with negative z is
        // visited before its parent and wins over it.
        if (found == nullptr && node->getTag() == tag) {
            found = node;
        }
    });
    return found;
}

engine::Node* HeadlessHarness::findByName(const std::string& name, engine::Node* root) const
{
    engine::Node* found = nullptr;
    walk(root, [&](engine::Node* node) {
        if (found == nullptr && node->getName() == name) {
            found = node;
        }
    });
    return found;
}

std::vector<engine::Label*> HeadlessHarness::findLabels(const std::string& text, engine::Node* root) const
{
    std::vector<engine::Label*> found;
    walk(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label != nullptr && label->getString() == text) {
            found.push_back(label);
        }
    });
    return found;
}

engine::Label* HeadlessHarness::findLabel(const std::string& text, engine::Node* root) const
{
    const std::vector<engine::Label*> found = findLabels(text, root);
    // When several labels share the text, the one earliest in drawing order is returned.
    return found.empty() ? nullptr : found.front();
}

engine::Rect HeadlessHarness::screenBox(const engine::Node* node) const
{
    if (node == nullptr) {
        // Because of this empty box, screenCentre() of a null node is (0, 0), and tapNode() would
        // tap the bottom-left corner.
        return engine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    bool haveItems = false;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    for (engine::Node* child : node->getChildren()) {
        if (dynamic_cast<engine::MenuItem*>(child) == nullptr) {
            continue;
        }
        const engine::Rect box = screenBox(child);
        // The first item sets the edges instead of merging with the zeros: items spanning 100 to
        // 200 and 250 to 300 give 100 to 300, where merging would stretch the box to 0.
        if (!haveItems) {
            left = box.getMinX();
            bottom = box.getMinY();
            right = box.getMaxX();
            top = box.getMaxY();
            haveItems = true;
        } else {
            left = std::min(left, box.getMinX());
            bottom = std::min(bottom, box.getMinY());
            right = std::max(right, box.getMaxX());
            top = std::max(top, box.getMaxY());
        }
    }
    if (haveItems) {
        return engine::Rect(left, bottom, right - left, top - bottom);
    }
    const engine::Rect content(engine::Vec2::ZERO, node->getContentSize());
    return node->getNodeToWorldTransform().apply(content);
}

engine::Vec2 HeadlessHarness::screenCentre(const engine::Node* node) const
{
    const engine::Rect box = screenBox(node);
    return {box.getMidX(), box.getMidY()};
}

void HeadlessHarness::tapNode(const engine::Node* node, int id)
{
    tap(screenCentre(node), id);
}

bool HeadlessHarness::tapLabel(const std::string& text, int id)
{
    engine::Label* label = findLabel(text);
    if (label == nullptr) {
        return false;
    }
    // The tap goes to a point, not to the label, so true means a touch was sent, not that anything
    // reacted to it.
    tapNode(label, id);
    return true;
}

int64_t HeadlessHarness::liveObjectsSinceStart() const
{
    // Goes negative when objects counted at the start have since died.
    return engine::Ref::liveCount() - liveAtStart_;
}

void HeadlessFixture::SetUp()
{
    // Built here and not in a constructor, because a virtual call made there would not reach a
    // derived class's frameSize().
    harness_ = std::make_unique<HeadlessHarness>(frameSize());
}

void HeadlessFixture::TearDown()
{
    // Ends the engine while the members of a derived fixture still exist, so callbacks run during
    // the teardown can use them. harness() must not be used afterwards.
    harness_.reset();
}

void SceneFixture::SetUp()
{
    // Must come first, since it creates the harness that the next call uses. A derived fixture
    // with its own SetUp has to call this one in the same way.
    HeadlessFixture::SetUp();
    harness().runNewScene();
}

// Without a parent a scene must be running, as the node is added to it unchecked.
engine::Node* SceneFixture::addNode(engine::Node* parent, int localZOrder)
{
    engine::Node* node = engine::Node::create();
    (parent != nullptr ? parent : static_cast<engine::Node*>(scene()))->addChild(node, localZOrder);
    return node;
}

} // namespace test_support
