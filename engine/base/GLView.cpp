/*
 * Maps a frame in pixels onto a design area and turns platform input into events for the current
 * director's dispatcher. Each change of frame or design size goes through applyPolicy, whose
 * results the conversions and touch updates then use. A touch stays in a map by id from its begin
 * until its end or cancel, and is taken out before listeners hear that it finished. The map owns
 * one reference to each touch it holds.
 */
#include "engine/base/GLView.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace engine {
namespace {
GLContextAttrs g_attrs;
Size g_defaultFrame{640.0f, 960.0f};
} // namespace

GLView* GLView::create(const std::string& viewName)
{
    return createRef<GLView>(viewName, g_defaultFrame);
}

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize)
{
    return createRef<GLView>(viewName, frameSize);
}

bool GLView::init(const std::string& viewName, const Size& frameSize)
{
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f) {
        Log::error("GLView", "frame size must be positive");
        return false;
    }
    viewName_ = viewName;
    frameSize_ = frameSize;
    applyPolicy();
    return true;
}

GLView::~GLView()
{
    for (auto& entry : touches_) {
        entry.second->release();
    }
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    g_attrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return g_attrs;
}

void GLView::setDefaultFrameSize(const Size& frameSize)
{
    g_defaultFrame = frameSize;
}

Size GLView::getDefaultFrameSize()
{
    return g_defaultFrame;
}

void GLView::setFrameSize(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f) {
        Log::error("GLView", "frame size must be positive");
        return;
    }
    frameSize_ = Size{width, height};
    applyPolicy();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.0f || height <= 0.0f) {
        Log::error("GLView", "design resolution must be positive");
        return;
    }
    // The request is kept apart from designSize_, so a later frame change recomputes from what was
    // asked and not from an earlier result.
    requestedDesign_ = Size{width, height};
    policy_ = policy;
    hasDesign_ = true;
    applyPolicy();
}

// Only the requested width counts here: a 640 x 1136 frame with a 320 x 480 request gives scale 2
// and a design size of 320 x 568. Without a request, one design point is one pixel. Callers refuse
// sizes that are not positive, which keeps the divisions valid.
void GLView::applyPolicy()
{
    if (!hasDesign_) {
        designSize_ = frameSize_;
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    // FIXED_WIDTH
    const float scale = frameSize_.width / requestedDesign_.width;
    scaleX_ = scaleY_ = scale;
    designSize_ = Size{requestedDesign_.width, frameSize_.height / scale};
}

Vec2 GLView::framePixelsToDesign(const Vec2& pixel) const
{
    // Flips y after scaling: with scale 2 and design height 568, pixel (100, 200) becomes (50,
    // 468).
    return {pixel.x / scaleX_, designSize_.height - pixel.y / scaleY_};
}

Vec2 GLView::designToFramePixels(const Vec2& design) const
{
    return {design.x * scaleX_, (designSize_.height - design.y) * scaleY_};
}

void GLView::updateTouch(Touch* touch, const TouchPoint& point, bool first) const
{
    // Scaled but not flipped: the same pixel gives (50, 100), measured from the top.
    const Vec2 inView{point.x / scaleX_, point.y / scaleY_};
    touch->setTouchInfo(point.id, framePixelsToDesign(Vec2{point.x, point.y}), inView, first);
}

Touch* GLView::getActiveTouch(int id) const
{
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second;
}

void GLView::handleTouchesBegin(const std::vector<TouchPoint>& points)
{
    std::vector<Touch*> began;
    for (const TouchPoint& point : points) {
        // Touches are stored as the loop goes, so an id repeated within one batch is refused too.
        if (touches_.count(point.id) != 0) {
            Log::warning("GLView", "touch " + std::to_string(point.id) + " is already down");
            continue;
        }
        auto* touch = new Touch();
        updateTouch(touch, point, true);
        touches_[point.id] = touch;
        began.push_back(touch);
    }
    if (began.empty()) {
        return;
    }
    // A listener may end or cancel touches during the dispatch, which drops the map's reference;
    // this second one keeps the event's pointers valid until the loop below.
    for (Touch* touch : began) {
        touch->retain();
    }
    EventTouch event(EventTouch::EventCode::BEGAN, began);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    for (Touch* touch : began) {
        touch->release();
    }
}

void GLView::handleTouchesMove(const std::vector<TouchPoint>& points)
{
    std::vector<Touch*> moved;
    for (const TouchPoint& point : points) {
        Touch* touch = getActiveTouch(point.id);
        if (touch == nullptr) {
            continue;
        }
        updateTouch(touch, point, false);
        touch->retain();
        moved.push_back(touch);
    }
    if (moved.empty()) {
        return;
    }
    EventTouch event(EventTouch::EventCode::MOVED, moved);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    for (Touch* touch : moved) {
        touch->release();
    }
}

// The touches are already out of the map while listeners run, so an id can begin again from inside
// one. A repeated id in the batch is skipped.
void GLView::finishTouches(const std::vector<TouchPoint>& points, EventTouch::EventCode code)
{
    std::vector<Touch*> ending;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end()) {
            continue;
        }
        Touch* touch = it->second;
        touches_.erase(it); // the view's reference moves to `ending`
        updateTouch(touch, point, false);
        ending.push_back(touch);
    }
    if (ending.empty()) {
        return;
    }
    EventTouch event(code, ending);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    for (Touch* touch : ending) {
        touch->release();
    }
}

void GLView::handleTouchesEnd(const std::vector<TouchPoint>& points)
{
    finishTouches(points, EventTouch::EventCode::ENDED);
}

void GLView::handleTouchesCancel(const std::vector<TouchPoint>& points)
{
    finishTouches(points, EventTouch::EventCode::CANCELLED);
}

void GLView::cancelAllTouches()
{
    // Collected first because finishing erases from the map being walked. Converting back with the
    // current scales lets updateTouch arrive at the same design point, up to rounding.
    std::vector<TouchPoint> points;
    for (const auto& entry : touches_) {
        const Vec2 pixel = designToFramePixels(entry.second->getLocation());
        points.push_back({entry.first, pixel.x, pixel.y});
    }
    handleTouchesCancel(points);
}

void GLView::handleKeyEvent(EventKeyboard::KeyCode key, bool pressed)
{
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace engine
