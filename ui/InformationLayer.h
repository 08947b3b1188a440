#pragma once

#include "engine/base/Ref.h"
#include "ui/IndicatorLayer.h"
#include "ui/ModalLayer.h"

#include <string>

namespace engine {
class WebView;
} // namespace engine

class MenuEx;
class Scale9SpriteEx;

// The news window: the content server's news page in a frame under a close button.
// It stays invisible behind the loading indicator until the page has loaded twice,
// and removes itself unseen when the page cannot be had. One window is current at a
// time. Its look is "information" of the common layout.
class InformationLayer : public ModalLayer {
public:
    class Callback {
    public:
        virtual void onClosedInformation(InformationLayer* window) = 0;
        virtual ~Callback();
    };

    // The current window, or null.
    static InformationLayer* _pInformation;

    // Closes the current window and shows a new one; false, no window current, when
    // it cannot be made or placed.
    static bool showWindow(Callback* listener);
    // Closes the current window; false when there is none.
    static bool closeWindow();
    // Where the news page lives: the base address setting and the page's path.
    static std::string newsURL();
    // An https address, or an http one on this machine (the desktop run and tests).
    static bool isNewsAddress(const std::string& url);

    ~InformationLayer() override;
    bool init() override;
    void open() override;
    // An open window fades out; one still loading is cancelled at once and removes
    // itself unseen.
    void close() override;
    // Once ended, the window lets touches through while it waits to be removed.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void setBtnEnable(bool enabled);
    void onWebViewDidFinishLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(engine::WebView* view, const std::string& url);
    // Removes the window and tells the listener.
    void end();

    [[nodiscard]] bool isOpened() const { return opened; }
    [[nodiscard]] bool isEnded() const { return ended; }
    [[nodiscard]] engine::WebView* getWebView() const { return webView; }
    [[nodiscard]] MenuEx* getCloseButton() const { return closeButton; }
    [[nodiscard]] Scale9SpriteEx* getFrame() const { return frame; }

protected:
    friend struct engine::RefAccess;
    InformationLayer() = default;

    void startAnime(bool open, float duration);
    void checkAnimated(bool open);

private:
    using ModalLayer::init;
    // Stops the page and the indicator of a window that never opened.
    void cancel();
    void clearCurrent();

    Callback* listener = nullptr; // not owned; the owner outlives the window
    // Children of the window.
    Scale9SpriteEx* frame = nullptr;
    engine::WebView* webView = nullptr;
    MenuEx* closeButton = nullptr;
    // The indicator this window showed, held until the window is done with it so
    // that another one cannot be taken for it.
    engine::RefPtr<IndicatorLayer> indicator;
    bool opened = false;
    bool reloaded = false;
    bool failed = false;
    bool ended = false;
};
