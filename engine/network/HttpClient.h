#pragma once

#include "engine/base/Singleton.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Asynchronous HTTP and HTTPS with libcurl on one worker thread; requests run
// one after another in the order sent. TLS peer and host verification are
// always on, and an https request is redirected only to https. Each request's callback runs on the engine's main thread through
// the scheduler's main-thread queue, so nothing is delivered while the frame
// loop is stopped.
class HttpClient : public Singleton<HttpClient> {
public:
    // Stops the worker: a running transfer is aborted, queued requests are
    // dropped, and no callback of either runs.
    // The engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    void send(HttpRequest request);

    // Cookies are kept in a file: the given one, or "http_cookies.txt" in the
    // writable directory for null or "".
    void enableCookies(const char* cookieFile);
    [[nodiscard]] std::string getCookieFilename() const;

    // Seconds; values below 1 count as 1.
    void setTimeoutForConnect(int seconds);
    [[nodiscard]] int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    [[nodiscard]] int getTimeoutForRead() const;

    // The most body bytes a request without its own limit takes; a longer reply
    // fails the request (no body, an error text) instead of filling memory.
    static constexpr uint64_t kDefaultMaxResponseSize = uint64_t(16) << 20;
    void setMaxResponseSize(uint64_t bytes);
    [[nodiscard]] uint64_t getMaxResponseSize() const;

    // A PEM file of certificates to trust instead of the system's; "" for the
    // system's. Verification is never switched off.
    void setSSLCaFile(const std::string& path);

    // Blocks until every request sent so far has been handled by the worker and
    // its callback queued for the main thread; false on timeout.
    bool waitForWorker(std::chrono::milliseconds timeout);

    // Where finished requests go; by default the scheduler's main-thread queue.
    // Tests of the worker alone may replace it.
    using Deliver = std::function<void(std::function<void()>)>;
    void setDeliver(Deliver deliver);

private:
    friend class Singleton<HttpClient>;
    HttpClient();
    ~HttpClient();

    struct Settings {
        std::string cookieFile; // "" when cookies are off
        std::string caFile;
        int connectTimeout = 30;
        int readTimeout = 60;
        uint64_t maxResponseSize = kDefaultMaxResponseSize;
    };

    void workerLoop();
    HttpResponse perform(const HttpRequest& request, const Settings& settings);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<HttpRequest> queue_;
    Settings settings_;
    Deliver deliver_;
    std::thread worker_;
    bool busy_ = false;
    std::atomic<bool> stopping_{false};
};

} // namespace engine
