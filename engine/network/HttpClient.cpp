/*
 * Runs HTTP requests one at a time on a background thread and passes the replies to a delivery
 * function, by default one that runs callbacks on the main thread. send() queues a request and
 * starts the worker on first use; workerLoop() takes it out, copies the settings and has perform()
 * transfer it with libcurl. mutex_ guards the queue, settings, deliver_ and busy_, but is released
 * during a transfer, so setters do not wait for the network and act from the next request on.
 * stopping_ is also read without the lock.
 */
#include "engine/network/HttpClient.h"

#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <cctype>
#include <string_view>
#include <memory>

namespace engine {
namespace {

// libcurl takes any count but the full one as a failure. As the header callback this runs for each
// reply of a redirect chain, so their headers collect in order.
size_t appendBytes(char* data, size_t size, size_t count, void* target)
{
    auto* bytes = static_cast<std::vector<char>*>(target);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

// The body up to a limit; a reply past it ends the transfer (a short count
// makes libcurl fail it) before another byte is kept.
struct BoundedBody {
    std::vector<char>* bytes;
    uint64_t limit;
    bool exceeded = false;
};

size_t appendBounded(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<BoundedBody*>(target);
    const size_t length = size * count;
    // min() keeps the unsigned subtraction from wrapping. With a limit of 10 and 8 bytes held, 2
    // more are accepted and 3 are refused.
    if (length > body->limit - std::min<uint64_t>(body->limit, body->bytes->size())) {
        body->exceeded = true;
        return 0;
    }
    return appendBytes(data, size, count, body->bytes);
}

bool isHttps(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    return url.size() >= scheme.size()
        && std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Aborts a running transfer when the client shuts down.
int checkAbort(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

HttpClient::HttpClient()
{
    // Not thread-safe in libcurl: done once, here, before any worker exists.
    static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (globalInit != CURLE_OK) {
        Log::error("HttpClient", "libcurl initialisation failed");
    }
    // The worker posts to this scheduler, so the client must go before its director:
    // made after the director, the singleton registry releases it first.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    deliver_ = [scheduler](std::function<void()> task) { scheduler->runOnMainThread(std::move(task)); };
}

// Queued requests are dropped without their callbacks. stopping_ is set under the lock so that the
// worker cannot miss the wake-up between testing its condition and sleeping. The join comes before
// the members go, since the worker uses them until it returns.
HttpClient::~HttpClient()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void HttpClient::send(HttpRequest request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(request));
        // worker_ stays joinable until the destructor, so one thread serves the client's whole
        // life. Testing it under the lock keeps two simultaneous calls from starting two.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { workerLoop(); });
        }
    }
    wake_.notify_one();
}

void HttpClient::enableCookies(const char* cookieFile)
{
    std::string path = cookieFile != nullptr ? cookieFile : "";
    if (path.empty()) {
        path = FileUtils::getInstance()->getWritablePath() + "http_cookies.txt";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.cookieFile = std::move(path);
}

std::string HttpClient::getCookieFilename() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.cookieFile;
}

void HttpClient::setTimeoutForConnect(int seconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Zero would make libcurl fall back to its own default.
    settings_.connectTimeout = std::max(1, seconds);
}

int HttpClient::getTimeoutForConnect() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.connectTimeout;
}

// The value goes to CURLOPT_TIMEOUT, which limits the whole transfer, connecting included, and not
// a single read. At least 1 is kept because 0 means no limit there.
void HttpClient::setTimeoutForRead(int seconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.readTimeout = std::max(1, seconds);
}

int HttpClient::getTimeoutForRead() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.readTimeout;
}

void HttpClient::setMaxResponseSize(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.maxResponseSize = bytes;
}

uint64_t HttpClient::getMaxResponseSize() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.maxResponseSize;
}

void HttpClient::setSSLCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.caFile = path;
}

// workerLoop() calls this function on the worker thread with mutex_ held, so it must queue the
// task and not call back into the client. With an empty function, replies are dropped and an error
// is logged.
void HttpClient::setDeliver(Deliver deliver)
{
    std::lock_guard<std::mutex> lock(mutex_);
    deliver_ = std::move(deliver);
}

// True means the queued requests have been handled, not that their callbacks have run: those may
// still wait in the main thread's queue.
bool HttpClient::waitForWorker(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !busy_; });
}

void HttpClient::workerLoop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            break;
        }
        HttpRequest request = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so waitForWorker() cannot take the client for idle
        // during a transfer.
        busy_ = true;
        Settings settings = settings_;
        lock.unlock();

        HttpResponse response = perform(request, settings);

        lock.lock();
        if (!stopping_ && request.getResponseCallback()) {
            if (deliver_) {
                deliver_([callback = request.getResponseCallback(), response = std::move(response)] {
                    callback(response);
                });
            } else {
                Log::error("HttpClient", "no main-thread queue; dropped the reply of " + request.getUrl());
            }
        }
        busy_ = false;
        idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

HttpResponse HttpClient::perform(const HttpRequest& request, const Settings& settings)
{
    HttpResponse response;
    response.setUrl(request.getUrl());
    response.setTag(request.getTag());

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.setErrorBuffer("cannot create a transfer");
        return response;
    }
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, request.getUrl().c_str());
    // Only the web's schemes, also after a redirect; what started encrypted stays so.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(request.getUrl()) ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(settings.readTimeout));
    // Each transfer has a new handle, so cookies pass between requests only through this file. The
    // jar is written at cleanup, when perform() returns and before the reply is delivered.
    if (!settings.cookieFile.empty()) {
        curl_easy_setopt(c, CURLOPT_COOKIEFILE, settings.cookieFile.c_str());
        curl_easy_setopt(c, CURLOPT_COOKIEJAR, settings.cookieFile.c_str());
    }
    // Progress reporting is off by default, and checkAbort() would not be called without this.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stopping_);
    // A request's own limit wins when above zero: with a client setting of 1000, 500 gives 500 and
    // 0 gives 1000.
    const uint64_t limit = request.getMaxResponseSize() > 0 ? request.getMaxResponseSize() : settings.maxResponseSize;
    BoundedBody sink{&response.responseData(), limit};
    // A declared length past the limit fails before the body starts.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<uint64_t>(limit, std::numeric_limits<int64_t>::max())));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBounded);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response.responseHeader());

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const std::string& line : request.getHeaders()) {
        curl_slist* appended = curl_slist_append(headers.get(), line.c_str());
        if (appended == nullptr) {
            break;
        }
        // Appending to a list with entries returns the same head, so reset() without release()
        // would free the list just extended.
        headers.release();
        headers.reset(appended);
    }
    if (headers) {
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    }
    if (request.getRequestType() == HttpRequest::Type::Post) {
        const std::vector<char>& body = request.getRequestData();
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl does not copy the data, so
        // request must keep it unchanged until the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // An empty vector may give a null pointer, which would make libcurl ask its read callback
        // for the body.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    CURLcode result = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    response.setResponseCode(code);
    // Either the declared length or the received bytes passed the limit. The partial body is freed
    // and libcurl's own text replaced; other failures keep the bytes received so far.
    if (result == CURLE_FILESIZE_EXCEEDED || sink.exceeded) {
        response.responseData().clear();
        response.responseData().shrink_to_fit();
        std::snprintf(error, sizeof error, "the reply is longer than %llu bytes", static_cast<unsigned long long>(limit));
    }
    if (result != CURLE_OK) {
        response.setErrorBuffer(error[0] != '\0' ? error : curl_easy_strerror(result));
        if (!stopping_) {
            Log::warning("HttpClient", request.getUrl() + ": " + response.getErrorBuffer());
        }
        return response;
    }
    // libcurl counts a 404 as a completed transfer, so this test alone marks it as unsuccessful,
    // with no error text.
    response.setSucceed(code >= 200 && code < 300);
    return response;
}

} // namespace engine
