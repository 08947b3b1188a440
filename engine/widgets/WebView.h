#pragma once

#include "engine/base/Node.h"
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class HttpResponse;

// A web view laid over the scene: a node with a position, a content size and a
// visibility, that fetches pages through the HTTP client. Headless, it shows
// nothing; it reports each load as a phone's view would: did-finish once for a
// page that arrived with a 2xx status, did-fail for anything else (an error
// status, an unreachable host, a bad certificate, a scheme other than http or
// https). No script runs. Reports come on the main thread in a later frame,
// never inside loadURL, and only for the latest load of a view still in use.
class WebView : public Node {
public:
    using Callback = std::function<void(WebView* view, const std::string& url)>;

    ENGINE_CREATE_FUNC(WebView)
    ~WebView() override;

    // Starts loading; a load still running is abandoned (it reports nothing).
    void loadURL(const std::string& url);
    // Loads the last URL again; nothing before the first load.
    void reload();
    // Abandons the running load; it reports nothing.
    void stopLoading();
    [[nodiscard]] bool isLoading() const { return loading_; }
    // The URL of the latest load.
    [[nodiscard]] const std::string& getURL() const { return url_; }
    // How many pages have finished loading.
    [[nodiscard]] int getFinishedLoadCount() const { return finishedLoads_; }

    void setOnDidFinishLoading(Callback callback) { onFinish_ = std::move(callback); }
    void setOnDidFailLoading(Callback callback) { onFail_ = std::move(callback); }

    // A view removed with cleanup abandons its load, like its timers and actions.
    void cleanup() override;

protected:
    friend struct RefAccess;
    WebView() = default;

private:
    void report(bool finished, const std::string& url);

    Callback onFinish_;
    Callback onFail_;
    std::string url_;
    // Replaced by each load: a report whose token has gone is for an abandoned load
    // (or a destroyed view) and is dropped.
    std::shared_ptr<int> loadToken_;
    int finishedLoads_ = 0;
    bool loading_ = false;
};

} // namespace engine
