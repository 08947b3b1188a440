/*
 * Runs one load at a time and ties each pending report to a token owned by the view. `loadURL`
 * replaces the token, and stopping, cleanup or destruction drops it, so a late reply finds its
 * weak reference expired and does not touch the view. Replies that are still current go through
 * `report`.
 */
#include "engine/widgets/WebView.h"

#include "engine/base/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool isWebScheme(const std::string& url)
{
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

} // namespace

WebView::~WebView() = default;

void WebView::loadURL(const std::string& url)
{
    url_ = url;
    // Only the lifetime of this object matters, not its value; assigning a new one expires the
    // weak references held by earlier loads.
    loadToken_ = std::make_shared<int>(0);
    loading_ = true;
    std::weak_ptr<int> token = loadToken_;
    if (!isWebScheme(url)) {
        Log::warning("WebView", "not an http or https address: " + url);
        Director::getInstance()->getScheduler()->runOnMainThread([this, token, url] {
            if (!token.expired()) {
                report(false, url);
            }
        });
        return;
    }
    HttpRequest request;
    request.setUrl(url);
    request.setResponseCallback([this, token, url](const HttpResponse& response) {
        if (!token.expired()) {
            report(response.isSucceed(), url);
        }
    });
    HttpClient::getInstance()->send(std::move(request));
}

void WebView::reload()
{
    if (!url_.empty()) {
        loadURL(url_);
    }
}

void WebView::stopLoading()
{
    loadToken_.reset();
    loading_ = false;
}

void WebView::cleanup()
{
    stopLoading();
    Node::cleanup();
}

void WebView::report(bool finished, const std::string& url)
{
    // State is settled before the callback runs, so a callback that calls `loadURL` starts a new
    // load whose token and loading flag are not cleared afterwards.
    loadToken_.reset();
    loading_ = false;
    if (finished) {
        ++finishedLoads_;
    }
    // The callback may remove this view from its parent.
    retain();
    const Callback& callback = finished ? onFinish_ : onFail_;
    if (callback) {
        Callback keep = callback;
        keep(this, url);
    }
    release();
}

} // namespace engine
