// The screen of the desktop run: which screen is showing, what a person does on
// it (through the view, as a finger and the back key would) and what they check.
#include "app/DesktopRunner.h"

#include "app/ScreenProbe.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scene.h"
#include "engine/base/TransitionScene.h"
#include "engine/render/Snapshot.h"
#include "engine/text/Label.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace desktop_app {
namespace {

// A finger rests this long on the glass.
constexpr int kTapFrames = 3;
constexpr int kDragFrames = 8;
// How long a button or a screen that is not there yet is waited for, in frames, and
// the real pause of each such frame: the content server and the downloader answer
// on worker threads in real time, so a script cannot know how many frames they take.
constexpr int kAwaitFrames = 600;
constexpr auto kAwaitPause = std::chrono::milliseconds(2);
constexpr double kOpeningSeconds = 0.5;

std::string pointText(const engine::Vec2& point)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.0f, %.0f", point.x, point.y);
    return text;
}

} // namespace

void DesktopRunner::watchScreen()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene == shownScene_.get() || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        return;
    }
    // Held, so that a new screen never takes the old one's address unseen.
    shownScene_.reset(scene);
    screen_ = ScreenProbe::screenName(scene);
    trace_.line("screen", "entered " + screen_);
}

// Script points are from the top-left corner, as in the layouts and snapshots.
engine::Vec2 DesktopRunner::framePixel(const engine::Vec2& design)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view->designToFramePixels(engine::Vec2(design.x, view->getVisibleSize().height - design.y));
}

void DesktopRunner::tap(const engine::Vec2& design)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 pixel = framePixel(design);
    view->handleTouchesBegin({{0, pixel.x, pixel.y}});
    stepFrames(kTapFrames);
    view->handleTouchesEnd({{0, pixel.x, pixel.y}});
    stepFrame();
}

void DesktopRunner::drag(const engine::Vec2& from, const engine::Vec2& to)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 start = framePixel(from);
    const engine::Vec2 end = framePixel(to);
    view->handleTouchesBegin({{0, start.x, start.y}});
    stepFrame();
    // A finger's pace: a few frames on the way, as a swipe on a phone.
    for (int step = 1; step <= kDragFrames; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(kDragFrames);
        view->handleTouchesMove({{0, start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t}});
        stepFrame();
    }
    view->handleTouchesEnd({{0, end.x, end.y}});
    stepFrame();
}

bool DesktopRunner::awaitShown(const std::function<bool()>& shown)
{
    for (int frame = 0; !shown(); ++frame) {
        if (frame == kAwaitFrames) {
            return false;
        }
        std::this_thread::sleep_for(kAwaitPause);
        stepFrame();
    }
    return true;
}

void DesktopRunner::tapButton(const std::string& caption)
{
    auto find = [&caption] {
        return ScreenProbe::topLabel(engine::Director::getInstance()->getRunningScene(), caption);
    };
    if (find() == nullptr && awaitShown([&find] { return find() != nullptr; })) {
        // A button that just came lets its dialog open before the finger lands.
        stepSeconds(kOpeningSeconds);
    }
    engine::Label* label = find();
    if (label == nullptr) {
        trace_.fail("input", "no button captioned \"" + caption + "\" on " + screen_);
        return;
    }
    const engine::Vec2 centre = ScreenProbe::screenCentre(label);
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const engine::Vec2 design(centre.x, height - centre.y);
    trace_.line("input", "tap \"" + caption + "\" at " + pointText(design));
    tap(design);
}

void DesktopRunner::pressBack()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    view->handleKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    stepFrame();
}

void DesktopRunner::expectScreen(const std::string& name)
{
    if (!awaitShown([this, &name] { return screen_ == name; })) {
        trace_.fail("expect", "the screen is " + (screen_.empty() ? std::string("none") : screen_) + ", not " + name);
        return;
    }
    trace_.line("expect", "the screen is " + name);
}

void DesktopRunner::expectText(const std::string& text)
{
    for (engine::Label* label : ScreenProbe::shownLabels(engine::Director::getInstance()->getRunningScene())) {
        if (label->getString().find(text) != std::string::npos) {
            trace_.line("expect", "shown: \"" + label->getString() + "\"");
            return;
        }
    }
    trace_.fail("expect", "no text with \"" + text + "\" is shown on " + screen_);
}

void DesktopRunner::takeSnapshot(const std::string& path)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        trace_.fail("snapshot", "no screen is running; nothing written to " + path);
        return;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    if (!engine::snapshot(scene, path)) {
        trace_.fail("snapshot", "the screen could not be written to " + path);
        return;
    }
    const engine::Size size = director->getVisibleSize();
    trace_.line("snapshot", "the screen (" + std::to_string(static_cast<int>(size.width)) + "x"
                                + std::to_string(static_cast<int>(size.height)) + " design points) written to " + path);
}

} // namespace desktop_app
