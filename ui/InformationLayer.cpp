/*
 * Shows a web page in a modal frame and steers it from creation to removal. showWindow makes a
 * window current through _pInformation, and init builds its children and starts the load. The load
 * callbacks then either reload once and open, or raise a dialog whose answer ends the window.
 * Opening and closing each run three fades whose callbacks meet in checkAnimated, which brings in
 * the page and the button or ends the window. The flags opened, reloaded, failed and ended decide
 * what a late callback or a repeated call may still do, so they are set before the step they guard
 * where a callback could come back in.
 */
#include "ui/InformationLayer.h"

#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/LayerColor.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/WebViewEx.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kNewsPath = "/web/info_main.html";
constexpr float kAnimeSeconds = 0.1f;
constexpr uint8_t kDimOpacity = 128;
// The page's top edge lies this far below the frame's.
constexpr float kPageInset = 60.0f;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

} // namespace

InformationLayer* InformationLayer::_pInformation = nullptr;

InformationLayer::Callback::~Callback() = default;

std::string InformationLayer::newsURL()
{
    return Util::concatServerURL(kNewsPath);
}

bool InformationLayer::isNewsAddress(const std::string& url)
{
    if (startsWith(url, "https://")) {
        return url.size() > 8;
    }
    // The character after the host must be ':' or '/'. A longer name that merely begins with
    // localhost is refused, and so is the bare host with nothing after it.
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix = host;
        if (startsWith(url, prefix) && url.size() > prefix.size()
            && (url[prefix.size()] == ':' || url[prefix.size()] == '/')) {
            return true;
        }
    }
    return false;
}

bool InformationLayer::showWindow(Callback* listener)
{
    // A window that is already open only starts to fade here and lives on for a moment. One still
    // loading ends at once, so its listener is called before the new window exists.
    if (_pInformation != nullptr) {
        _pInformation->close();
    }
    _pInformation = nullptr;
    InformationLayer* window = engine::createRef<InformationLayer>();
    if (window == nullptr) {
        return false;
    }
    window->listener = listener;
    _pInformation = window;
    // The window is current and has its listener before it is shown. When showing fails, cancel
    // stops the page and the indicator, and the listener is not told because end does not run.
    if (!window->show()) {
        window->cancel();
        _pInformation = nullptr;
        return false;
    }
    return true;
}

bool InformationLayer::closeWindow()
{
    InformationLayer* window = _pInformation;
    if (window == nullptr) {
        return false;
    }
    window->close();
    // An open window has only begun its fade at this point, so the pointer is cleared here rather
    // than left to end. The result is therefore true before the window is gone.
    _pInformation = nullptr;
    return true;
}

InformationLayer::~InformationLayer()
{
    // Covers a window destroyed without passing through end, which would otherwise leave
    // _pInformation dangling.
    clearCurrent();
}

bool InformationLayer::init()
{
    if (!ModalLayer::init()) {
        return false;
    }
    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                              "information");
    // Gives a pointer into the layout itself, not a copy, and null when the layout or the key is
    // missing or the value is not an object. All three parts are checked before the first child is
    // built.
    auto part = [layout](const char* key) -> picojson::object* {
        if (layout == nullptr) {
            return nullptr;
        }
        auto found = layout->find(key);
        return found != layout->end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                               : nullptr;
    };
    picojson::object* frameElement = part("frame");
    picojson::object* pageElement = part("webview");
    picojson::object* closeElement = part("close");
    if (frameElement == nullptr || pageElement == nullptr || closeElement == nullptr) {
        engine::Log::warning("InformationLayer", "layout_common has no complete \"information\"");
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // The dimming starts fully transparent; dimOpacity is the value startAnime fades it to.
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
    addChild(dimLayer);
    dimOpacity = kDimOpacity;

    frame = Scale9SpriteEx::createFromSettingJsonKeyScale(*frameElement);
    if (frame == nullptr) {
        return false;
    }
    frame->setOpacity(0);
    frame->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    addChild(frame);
    // The page and the button are placed from this edge. With the frame centred at y 640 and 1000
    // high, the top is 1140; a page 800 high is then centred at 1140 - 60 - 400 = 680, and the
    // button at 1140 - 1000 = 140, the frame's bottom edge.
    const float frameTop = frame->getPositionY() + frame->getContentSize().height / 2.0f;

    WebViewEx* page = WebViewEx::createFromSettingJsonKeyScale(*pageElement);
    webView = page;
    webView->setVisible(false);
    webView->setOnDidFinishLoading(
        [this](engine::WebView* view, const std::string& url) { onWebViewDidFinishLoading(view, url); });
    webView->setOnDidFailLoading(
        [this](engine::WebView* view, const std::string& url) { onWebViewDidFailLoading(view, url); });
    webView->setPosition(frame->getPositionX(), frameTop - kPageInset - webView->getContentSize().height / 2.0f);
    addChild(webView);

    // The handler captures nothing and closes whichever window is current. The button stays
    // disabled until the opening animation has finished.
    closeButton = MenuEx::createFromSettingJsonKey(*closeElement, engine::Color3B::GRAY, [](engine::Ref*) {
        SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
        closeWindow();
    });
    if (closeButton == nullptr) {
        return false;
    }
    closeButton->setOpacity(0);
    closeButton->setPosition(frame->getPositionX(), frameTop - frame->getContentSize().height);
    addChild(closeButton);
    setBtnEnable(false);

    const std::string url = newsURL();
    if (isNewsAddress(url)) {
        webView->loadURL(url);
    } else {
        // Only the configured server may fill the window; anything else fails as a
        // load would, a frame later.
        engine::Log::warning("InformationLayer", "news address is neither https nor on this machine: " + url);
        runAction(engine::CallFunc::create([this, url] { onWebViewDidFailLoading(webView, url); }));
    }
    // When no indicator could be shown, the reference stays empty and the later hide steps are
    // skipped.
    if (IndicatorLayer::show("情報取得中", false)) {
        indicator.reset(IndicatorLayer::getIndicator());
    }
    return true;
}

void InformationLayer::open()
{
    // opened is set as the fade starts, not when it finishes, so isOpened is already true while
    // the window is fading in.
    if (!opened && !ended) {
        startAnime(true, kAnimeSeconds);
        opened = true;
    }
}

void InformationLayer::close()
{
    // The page is hidden at once because it takes no part in the fades. During the fade-out opened
    // is false and animeCount is above 0, so a second close does nothing and the window ends once.
    if (opened) {
        webView->setVisible(false);
        startAnime(false, kAnimeSeconds);
        opened = false;
    } else if (!ended && animeCount <= 0) {
        cancel();
        // Set before end, so a listener that calls close again finds nothing left to do.
        ended = true;
        end();
    }
}

// Stopping the window's actions also drops the delayed failure that init queues for a refused
// address. The indicator is hidden only if it is still the one this window showed.
void InformationLayer::cancel()
{
    stopAllActions();
    webView->stopLoading();
    webView->setVisible(false);
    if (indicator && IndicatorLayer::getIndicator() == indicator.get()) {
        IndicatorLayer::hide();
    }
    indicator.reset();
}

bool InformationLayer::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    return !ended && ModalLayer::onTouchBegan(touch, event);
}

void InformationLayer::setBtnEnable(bool enabled)
{
    if (closeButton != nullptr) {
        closeButton->setEnabled(enabled);
    }
}

void InformationLayer::onWebViewDidFinishLoading(engine::WebView* /*view*/, const std::string& /*url*/)
{
    // A result that arrives after a failure or after the end is ignored.
    if (failed || ended) {
        return;
    }
    // The first finished load triggers one reload and the second opens the window. Further
    // finishes while it is open change nothing, since open returns early.
    if (reloaded) {
        if (indicator && IndicatorLayer::getIndicator() == indicator.get()) {
            IndicatorLayer::hide();
        }
        indicator.reset();
        open();
        return;
    }
    webView->reload();
    reloaded = true;
}

void InformationLayer::onWebViewDidFailLoading(engine::WebView* /*view*/, const std::string& url)
{
    if (failed || ended) {
        return;
    }
    // Set first, so a repeated failure cannot raise a second dialog.
    failed = true;
    engine::Log::warning("InformationLayer", "news page failed to load: " + url);
    if (indicator && IndicatorLayer::getIndicator() == indicator.get()) {
        IndicatorLayer::hide();
    }
    indicator.reset();
    DialogLayer* dialog = DialogLayer::createOK("お知らせの取得に失敗しました。", nullptr, -1);
    // Without a dialog there is no answer to wait for, so the window ends here.
    if (dialog == nullptr) {
        ended = true;
        end();
        return;
    }
    // The dialog may outlive the window (a screen change, allClose).
    engine::RefPtr<InformationLayer> self(this);
    dialog->setSelector([self](DialogLayer*, int, int) {
        // close may have ended the window while the dialog was up; the check keeps the listener
        // from being told twice.
        if (!self->ended) {
            self->ended = true;
            self->end();
        }
    });
    dialog->show();
}

void InformationLayer::startAnime(bool open, float duration)
{
    // Each of the three sequences finishes by calling done, and animeCount must match their
    // number: with a higher count the animation would never be taken as finished. The frame grows
    // from 0.9 to 1 on opening and shrinks back on closing.
    setBtnEnable(false);
    animeCount = 0;
    auto done = [this, open] { checkAnimated(open); };
    dimLayer->runAction(engine::Sequence::create(engine::FadeTo::create(duration, open ? dimOpacity : 0),
                                                 engine::CallFunc::create(done)));
    frame->setScale(open ? 0.9f : 1.0f);
    frame->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(duration, open ? 255 : 0),
                              engine::ScaleTo::create(duration, open ? 1.0f : 0.9f)),
        engine::CallFunc::create(done)));
    closeButton->runAction(engine::Sequence::create(engine::FadeTo::create(duration, open ? 255 : 0),
                                                    engine::CallFunc::create(done)));
    animeCount = 3;
}

void InformationLayer::checkAnimated(bool open)
{
    // The count goes 3, 2, 1, 0, and only the last callback passes. The page therefore appears
    // once the frame has reached its full size.
    if (--animeCount > 0) {
        return;
    }
    if (open) {
        webView->setVisible(true);
        setBtnEnable(true);
    } else {
        ended = true;
        end();
    }
}

void InformationLayer::end()
{
    // The window stops being current before the listener runs, so a listener that calls showWindow
    // does not close this one again. Callers set ended beforehand.
    clearCurrent();
    hidden();
    if (listener != nullptr) {
        listener->onClosedInformation(this);
    }
}

void InformationLayer::clearCurrent()
{
    // A window still fading out may already have been replaced, and must not clear its successor.
    if (_pInformation == this) {
        _pInformation = nullptr;
    }
}
