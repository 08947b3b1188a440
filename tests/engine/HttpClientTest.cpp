/*
 * Tests the HTTP client against small servers that run on the local machine during the test.
 * Requests go to the client's worker, which hands each finished reply back as a task through a
 * deliver function. The first fixture replaces that function and collects the tasks under a mutex,
 * so a test sends, waits for the worker and then runs the callbacks on its own thread. The second
 * fixture keeps the engine's delivery and shows that a reply waits for the frame loop.
 */
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/network/HttpClient.h"

#include "tests/support/HeadlessHarness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using test_support::LoopbackServer;

// Tests of the worker alone: replies are collected here instead of on the
// engine's main thread, and run when the test says so.
class HttpClientTest : public ::testing::Test {
protected:
    // The writable path points into the temporary directory before the client is used, because the
    // cookie file is placed there.
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(temp_.str());
        // Called by the worker while the test thread may be using the queue, hence the lock. It
        // captures the fixture, so it must not be called once the fixture is gone.
        HttpClient::getInstance()->setDeliver([this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(mutex_);
            delivered_.push_back(std::move(task));
        });
    }
    void TearDown() override
    {
        // The singletons go after each test so that limits, certificates and cookies set by one do
        // not reach the next. FileUtils may be gone after the first call; destroying it again does
        // nothing.
        engine::SingletonRegistry::releaseAll();
        engine::FileUtils::destroyInstance();
    }

    // Sends and waits for the worker, then runs what it delivered.
    std::optional<HttpResponse> fetch(HttpRequest request)
    {
        // Stays empty if no callback ran, which lets a test tell "no reply" from "a failed reply".
        // The callback writes to this local, so the delivered task has to run before the function
        // returns.
        std::optional<HttpResponse> result;
        request.setResponseCallback([&result](const HttpResponse& response) { result = response; });
        HttpClient::getInstance()->send(std::move(request));
        EXPECT_TRUE(HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
        runDelivered();
        return result;
    }
    std::optional<HttpResponse> get(const std::string& url)
    {
        HttpRequest request;
        request.setUrl(url);
        return fetch(std::move(request));
    }
    void runDelivered()
    {
        // The queue is swapped out under the lock and run without it. A callback that leads to
        // another delivery would otherwise wait for a mutex its own thread holds. Tasks that
        // arrive meanwhile stay for the next call.
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks.swap(delivered_);
        }
        for (auto& task : tasks) {
            task();
        }
    }

    test_support::TempDir temp_;
    // Guards delivered_, which the worker fills and the test thread empties.
    std::mutex mutex_;
    std::deque<std::function<void()>> delivered_;
};

std::string text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(HttpClientTest, GetGivesStatusRawHeadersAndBody)
{
    LoopbackServer server;
    server.get("/data/get_date.json", 200, "{\"ok\":1}", "application/json");
    ASSERT_TRUE(server.start());

    auto response = get(server.url("/data/get_date.json"));
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), 200);
    EXPECT_EQ(text(response->getResponseData()), "{\"ok\":1}");
    std::string headers = text(response->getResponseHeader());
    // rfind with position 0 can only match at the very start, so this checks that the raw header
    // block opens with the status line.
    EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
    EXPECT_NE(headers.find("\r\nDate: "), std::string::npos) << headers;
    EXPECT_NE(headers.find(" GMT\r\n"), std::string::npos) << headers;
    EXPECT_TRUE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsNotASuccessButKeepsTheReply)
{
    LoopbackServer server;
    ASSERT_TRUE(server.start());
    // No route is registered for this path, so the server answers 404 by itself.
    auto response = get(server.url("/missing"));
    ASSERT_TRUE(response.has_value());
    // Success means a 2xx status, not just that a reply came; code and headers stay readable for
    // the caller.
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), 404);
    EXPECT_NE(text(response->getResponseHeader()).find("Date: "), std::string::npos);
}

TEST_F(HttpClientTest, PostSendsHeadersAndBody)
{
    LoopbackServer server;
    server.handlePost("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("X-Kind") + "|" + req.body, "text/plain");
    });
    ASSERT_TRUE(server.start());
    HttpRequest request;
    request.setRequestType(HttpRequest::Type::Post);
    request.setUrl(server.url("/echo"));
    request.setHeaders({"X-Kind: boot"});
    // The length counts bytes: 6 for "a=1&b=" and 3 for the one character in UTF-8. The echo must
    // bring all 9 back unchanged.
    request.setRequestData(std::string("a=1&b=\xe3\x81\x82", 9));
    request.setTag("echo");
    auto response = fetch(std::move(request));
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->isSucceed());
    EXPECT_EQ(text(response->getResponseData()), "boot|a=1&b=\xe3\x81\x82");
    // The tag never travels to the server; the client carries it from the request to its response.
    EXPECT_EQ(response->getTag(), "echo");
}

TEST_F(HttpClientTest, RefusedConnectionReportsFailure)
{
    auto response = get("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/x");
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->isSucceed());
    // Code 0 means that no HTTP status was received. The callback still runs, and the error buffer
    // says why the request failed.
    EXPECT_EQ(response->getResponseCode(), 0);
    EXPECT_FALSE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched)
{
    // Even a scheme the client refuses gets a response, so a caller waiting for its callback is
    // not left hanging; no file content may come with it.
    auto response = get("file:///etc/hostname");
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->isSucceed());
    EXPECT_TRUE(response->getResponseData().empty());
}

TEST_F(HttpClientTest, UntrustedCertificateFailsAndTheSameServerTrustedSucceeds)
{
    // The server's certificate files go into the temporary directory. The client has not been told
    // about the certificate yet, so the first request must fail.
    LoopbackServer server(LoopbackServer::Scheme::Https, temp_.path());
    server.get("/web/info_main.html", 200, "<p>news</p>");
    ASSERT_TRUE(server.start());

    auto untrusted = get(server.url("/web/info_main.html"));
    ASSERT_TRUE(untrusted.has_value());
    EXPECT_FALSE(untrusted->isSucceed());
    // The connection fails before any HTTP is exchanged, so there is neither a status nor a body.
    EXPECT_EQ(untrusted->getResponseCode(), 0);
    EXPECT_TRUE(untrusted->getResponseData().empty());

    // Proves the failure was the verification: trusting the certificate makes it work.
    HttpClient::getInstance()->setSSLCaFile(server.certificatePath());
    auto trusted = get(server.url("/web/info_main.html"));
    ASSERT_TRUE(trusted.has_value());
    EXPECT_TRUE(trusted->isSucceed()) << trusted->getErrorBuffer();
    EXPECT_EQ(text(trusted->getResponseData()), "<p>news</p>");
}

// A redirect must not take an encrypted request onto plain http, where anyone on
// the way could answer it.
TEST_F(HttpClientTest, HttpsFollowsRedirectsOnlyToHttps)
{
    LoopbackServer plain;
    plain.get("/news", 200, "plain news");
    // The address is built when the request comes in, not when the route is registered, since the
    // server has not been started at this point.
    plain.handleGet("/to-plain", [&plain](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.url("/news"));
    });
    ASSERT_TRUE(plain.start());
    LoopbackServer secure(LoopbackServer::Scheme::Https, temp_.path());
    secure.get("/news", 200, "secure news");
    // Refers to the plain server, which is declared first and therefore outlives this one.
    secure.handleGet("/to-plain", [&plain](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.url("/news"));
    });
    secure.handleGet("/to-secure", [&secure](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(secure.url("/news"));
    });
    ASSERT_TRUE(secure.start());
    HttpClient::getInstance()->setSSLCaFile(secure.certificatePath());

    struct Case {
        std::string url;
        std::string body; // "" for a failed request
    };
    // The second case writes the scheme in capitals by replacing its 5 letters, as the rule must
    // not depend on the case of the scheme. Plain to plain stays allowed, and https to https is
    // followed.
    const Case cases[] = {
        {secure.url("/to-plain"), ""},
        {"HTTPS" + secure.url("/to-plain").substr(5), ""},
        {secure.url("/to-secure"), "secure news"},
        {plain.url("/to-plain"), "plain news"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto response = get(c.url);
        ASSERT_TRUE(response.has_value());
        // An empty body in the table stands for a refused redirect, so success and a non-empty
        // body are expected together.
        EXPECT_EQ(response->isSucceed(), !c.body.empty()) << response->getErrorBuffer();
        EXPECT_EQ(text(response->getResponseData()), c.body);
    }
    // Counts the hits on the target itself: had an https request been redirected there and its
    // reply thrown away afterwards, the count would be above 1.
    EXPECT_EQ(plain.hits("/news"), 1) << "only the plain request reached the plain server";
}

// The body is held in memory: past the request's limit (or the client's) the
// request fails without it, whether or not the length was announced.
TEST_F(HttpClientTest, RepliesPastTheLimitFailWithoutTheirBody)
{
    const std::string body(100000, 'b');
    LoopbackServer server;
    server.get("/sized", 200, body, "text/plain");
    server.handleGet("/streamed", [body](const httplib::Request&, httplib::Response& res) {
        // Sent in chunks, without a length in the headers, so the client can notice the excess
        // only while the data arrives. The loop writes 10 pieces of 10000 bytes, which is the same
        // body as "/sized".
        res.set_chunked_content_provider("text/plain", [body](size_t, httplib::DataSink& sink) {
            for (size_t at = 0; at < body.size(); at += 10000) {
                sink.write(body.data() + at, 10000);
            }
            sink.done();
            return true;
        });
    });
    ASSERT_TRUE(server.start());
    // 16 << 20 is 16777216 bytes, far above the 100000 of the body, so the default limit lets it
    // through.
    EXPECT_EQ(HttpClient::getInstance()->getMaxResponseSize(), uint64_t(16) << 20);

    struct Case {
        uint64_t clientLimit;
        uint64_t requestLimit; // 0: the client's
        bool succeeds;
    };
    // A body exactly as long as the limit passes, one byte more fails. The request's limit
    // replaces the client's in both directions: 100000 succeeds over a client limit of 1000, and
    // 99999 fails under the large default. With 15000 the streamed reply crosses the limit inside
    // its second piece, after data has already been received.
    const Case cases[] = {
        {HttpClient::kDefaultMaxResponseSize, 0, true},
        {body.size(), 0, true},
        {body.size() - 1, 0, false},
        {1000, body.size(), true},
        {HttpClient::kDefaultMaxResponseSize, 99999, false},
        {HttpClient::kDefaultMaxResponseSize, 15000, false},
    };
    for (const char* path : {"/sized", "/streamed"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(c.clientLimit) + "/" + std::to_string(c.requestLimit));
            // The client keeps its limit between requests, so it is set again in each round.
            HttpClient::getInstance()->setMaxResponseSize(c.clientLimit);
            HttpRequest request;
            request.setUrl(server.url(path));
            request.setMaxResponseSize(c.requestLimit);
            auto response = fetch(std::move(request));
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->isSucceed(), c.succeeds);
            // A failed reply carries no partial body, not even the part received before the limit
            // was passed.
            EXPECT_EQ(response->getResponseData().size(), c.succeeds ? body.size() : 0u);
            EXPECT_EQ(response->getErrorBuffer().find("longer than") != std::string::npos, !c.succeeds)
                << response->getErrorBuffer();
        }
    }
}

TEST_F(HttpClientTest, CookiesAreKeptInTheWritableDirectory)
{
    LoopbackServer server;
    server.handleGet("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc123; Path=/");
        res.set_content("ok", "text/plain");
    });
    server.handleGet("/who", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    ASSERT_TRUE(server.start());
    // Null selects the default file name in the writable directory, as the next check shows.
    HttpClient::getInstance()->enableCookies(nullptr);
    EXPECT_EQ(HttpClient::getInstance()->getCookieFilename(), temp_.str() + "http_cookies.txt");

    ASSERT_TRUE(get(server.url("/login")).has_value());
    auto who = get(server.url("/who"));
    ASSERT_TRUE(who.has_value());
    // The second server route sends back the Cookie header it was given, so the name and value are
    // expected without the "Path" attribute.
    EXPECT_EQ(text(who->getResponseData()), "session=abc123");
    // The file is read while the client still exists: the cookie has to be on disk by now, not
    // just when the client is destroyed.
    std::ifstream jar(HttpClient::getInstance()->getCookieFilename());
    std::stringstream content;
    content << jar.rdbuf();
    EXPECT_NE(content.str().find("abc123"), std::string::npos);
}

TEST_F(HttpClientTest, RequestsRunInOrderAndShutdownDropsWhatIsQueued)
{
    LoopbackServer server;
    server.get("/a", 200, "a", "text/plain");
    ASSERT_TRUE(server.start());
    // Filled by the callbacks as they run, so it shows the order of delivery and not just that all
    // three arrived.
    std::vector<std::string> order;
    for (const char* tag : {"1", "2", "3"}) {
        HttpRequest request;
        request.setUrl(server.url("/a"));
        request.setTag(tag);
        request.setResponseCallback([&order](const HttpResponse& r) { order.push_back(r.getTag()); });
        HttpClient::getInstance()->send(std::move(request));
    }
    ASSERT_TRUE(HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
    runDelivered();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));

    // Destroying the client with work queued must neither hang nor call back.
    for (int i = 0; i < 5; ++i) {
        HttpRequest request;
        request.setUrl(server.url("/a"));
        request.setResponseCallback([&order](const HttpResponse&) { order.push_back("late"); });
        HttpClient::getInstance()->send(std::move(request));
    }
    // Destroyed right after queueing, without waiting for the worker, so some of the five requests
    // are likely still to be sent.
    HttpClient::destroyInstance();
    size_t deliveredBeforeStop = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliveredBeforeStop = delivered_.size();
    }
    // How many were finished by then depends on timing, so only the upper bound can be checked.
    EXPECT_LE(deliveredBeforeStop, 5u);
    // Thrown away without being run, because their callbacks refer to the local "order".
    delivered_.clear();
}

// Through the engine: replies wait in the scheduler's main-thread queue.
class HttpClientFrameTest : public test_support::HeadlessFixture {};

// Follows one reply through the engine's own delivery: the worker finishing is not enough, a frame
// has to be stepped, and the loop must be running for that frame to count.
TEST_F(HttpClientFrameTest, CompletionRunsOnlyWhenTheFrameLoopSteps)
{
    LoopbackServer server;
    server.get("/data/get_date.json", 200, "{}", "application/json");
    ASSERT_TRUE(server.start());
    int calls = 0;
    std::string headers;
    HttpRequest request;
    request.setUrl(server.url("/data/get_date.json"));
    request.setResponseCallback([&](const HttpResponse& response) {
        ++calls;
        headers = text(response.getResponseHeader());
        EXPECT_TRUE(response.isSucceed());
    });
    HttpClient::getInstance()->send(std::move(request));
    // Once this returns the worker is done, so a count of 0 below means the reply is being held
    // back and not that it is late.
    ASSERT_TRUE(HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
    EXPECT_EQ(calls, 0); // the reply is in, the frame has not come

    harness().director()->stopAnimation();
    // Ten steps with the loop stopped must neither run the callback nor lose it.
    harness().stepFrames(10);
    EXPECT_EQ(calls, 0); // held while the loop is stopped
    harness().director()->startAnimation();
    harness().stepFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(headers.find("Date: "), std::string::npos);
    harness().stepFrames(5);
    // Further frames must not run the same completion a second time.
    EXPECT_EQ(calls, 1);
}

} // namespace
