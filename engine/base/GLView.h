#pragma once

#include "engine/events/Event.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Touch;

// Bits of the drawing surface, handed to the view before it is created.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// Fixed width: the design width always spans the screen width and the visible
// height follows the screen's aspect ratio.
enum class ResolutionPolicy { FIXED_WIDTH };

// The stand-in of the phone's drawing surface: a frame size in pixels, the design
// resolution mapped onto it, and the entry of touches and keys from the platform.
// Touch input is given in frame pixels with the origin top-left, y down; listeners
// receive design points (see Touch).
class GLView : public Ref {
public:
    // Uses the default frame size (the "device screen").
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);
    bool init(const std::string& viewName, const Size& frameSize);
    ~GLView() override;

    // Set before the view is created; kept for the process.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    // The frame size new views take (640 x 960 unless set).
    static void setDefaultFrameSize(const Size& frameSize);
    static Size getDefaultFrameSize();

    const std::string& getViewName() const { return viewName_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    // With FIXED_WIDTH the design size becomes width x (width * frame height / frame width).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Frame pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Pixels per point of the device (1 unless set), and its dots per inch (320
    // unless set; for touch thresholds).
    void setContentScaleFactor(float scale) { contentScale_ = scale; }
    float getContentScaleFactor() const { return contentScale_; }
    void setDPI(int dpi) { dpi_ = dpi; }
    int getDPI() const { return dpi_; }

    // Frame pixels (top-left, y down) <-> design points (bottom-left, y up).
    Vec2 framePixelsToDesign(const Vec2& pixel) const;
    Vec2 designToFramePixels(const Vec2& design) const;

    struct TouchPoint {
        int id = 0;
        float x = 0.0f; // frame pixels from the left
        float y = 0.0f; // frame pixels from the top
    };
    // A begin for an id already down, or a move/end/cancel for an id that is not
    // down, is ignored.
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    // Cancels every touch that is down.
    void cancelAllTouches();
    std::size_t getActiveTouchCount() const { return touches_.size(); }
    Touch* getActiveTouch(int id) const;

    void handleKeyEvent(EventKeyboard::KeyCode key, bool pressed);

private:
    void applyPolicy();
    void updateTouch(Touch* touch, const TouchPoint& point, bool first) const;
    void finishTouches(const std::vector<TouchPoint>& points, EventTouch::EventCode code);

    std::string viewName_;
    Size frameSize_;
    Size requestedDesign_;
    Size designSize_;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float contentScale_ = 1.0f;
    int dpi_ = 320;
    std::map<int, Touch*> touches_; // retained, by id
};

} // namespace engine
