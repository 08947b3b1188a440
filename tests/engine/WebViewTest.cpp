/*
 * Loads pages into a web view from a local server and checks which finish or fail reports arrive,
 * how often and when. The HTTP worker runs in real time while reports are delivered on stepped
 * frames, so each test starts a load, waits for the worker, then steps frames and reads the
 * recorded reports. The fixture's callbacks write to the fixture, not to the view, so a report
 * that arrives after the view is gone would still be noticed.
 */
#include "engine/files/FileUtils.h"
#include "engine/network/HttpClient.h"
#include "engine/base/Scene.h"
#include "engine/widgets/WebView.h"

#include "tests/support/HeadlessHarness.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using engine::WebView;
using test_support::LoopbackServer;

class WebViewTest : public test_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // The view is added to this scene further down, so the scene has to be running first.
        harness().runNewScene();
        server_.get("/web/info_main.html", 200, "<html><body>お知らせ</body></html>");
        ASSERT_TRUE(server_.start());
        view_ = WebView::create();
        view_->setContentSize({600.0f, 800.0f});
        view_->setPosition({320.0f, 460.0f});
        view_->setOnDidFinishLoading([this](WebView*, const std::string& url) { reports_.push_back("finish " + url); });
        view_->setOnDidFailLoading([this](WebView*, const std::string& url) { reports_.push_back("fail " + url); });
        scene()->addChild(view_);
    }
    void TearDown() override
    {
        server_.stop();
        HeadlessFixture::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // Waits for the worker in real time, then steps the frame that delivers the report.
    bool settle()
    {
        // Stepping frames does not make the worker faster, so the wait is bounded by the clock.
        // After 20 s the helper gives up and returns false.
        if (!engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20))) {
            return false;
        }
        harness().stepFrames(2);
        return !view_->isLoading();
    }

    LoopbackServer server_;
    WebView* view_ = nullptr;
    std::vector<std::string> reports_;
};

TEST_F(WebViewTest, LoadingAPageFinishesOnceAndReloadLoadsAgain)
{
    const std::string url = server_.url("/web/info_main.html");
    view_->loadURL(url);
    EXPECT_TRUE(reports_.empty()); // never inside loadURL
    ASSERT_TRUE(settle());
    EXPECT_EQ(reports_, (std::vector<std::string>{"finish " + url}));
    EXPECT_EQ(server_.hits("/web/info_main.html"), 1);

    view_->reload();
    ASSERT_TRUE(settle());
    EXPECT_EQ(reports_, (std::vector<std::string>{"finish " + url, "finish " + url}));
    // A second hit shows that reload goes back to the server and does not reuse the first answer.
    EXPECT_EQ(server_.hits("/web/info_main.html"), 2);
    EXPECT_EQ(view_->getFinishedLoadCount(), 2);
    EXPECT_EQ(view_->getContentSize().width, 600.0f);
}

TEST_F(WebViewTest, ErrorStatusUnreachableHostAndOtherSchemesFail)
{
    // One address for each way to fail: a path the server does not know, a port that refuses
    // connections, and two schemes other than HTTP. All must report through the same callback,
    // exactly once and with the address as given.
    const std::string urls[] = {
        server_.url("/web/missing.html"),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/web/info_main.html",
        "file:///etc/hostname",
        "javascript:alert(1)",
    };
    for (const std::string& url : urls) {
        reports_.clear();
        view_->loadURL(url);
        ASSERT_TRUE(settle()) << url;
        EXPECT_EQ(reports_, (std::vector<std::string>{"fail " + url}));
    }
    EXPECT_EQ(view_->getFinishedLoadCount(), 0);
}

TEST_F(WebViewTest, StoppedOrReplacedLoadsReportNothing)
{
    view_->loadURL(server_.url("/web/missing.html"));
    // The request may already be with the worker, so its late answer has to be dropped. The waits
    // below give it time to come in.
    view_->stopLoading();
    EXPECT_FALSE(view_->isLoading());
    harness().stepSeconds(0.5);
    ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
    harness().stepFrames(2);
    EXPECT_TRUE(reports_.empty());

    // This load would fail if it ran to its end, so a report from it would stand out as "fail"
    // beside the expected "finish".
    view_->loadURL(server_.url("/web/missing.html"));
    const std::string url = server_.url("/web/info_main.html");
    view_->loadURL(url);
    ASSERT_TRUE(settle());
    EXPECT_EQ(reports_, (std::vector<std::string>{"finish " + url}));
    view_->reload();
    // Loading is flagged at once, before any frame is stepped, and the test ends with this load
    // still open.
    EXPECT_TRUE(view_->isLoading());
}

TEST_F(WebViewTest, ViewRemovedWhileLoadingIsNotCalledBack)
{
    view_->loadURL(server_.url("/web/info_main.html"));
    view_->removeFromParent();
    // Removal may destroy the view, so the pointer is cleared and the worker is awaited directly;
    // settle() would read the view.
    view_ = nullptr;
    ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
    harness().stepFrames(3);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(WebViewTest, CallbackMayRemoveTheView)
{
    // Replaces the fixture's callback with one that removes the view while the view is still
    // delivering its report.
    view_->setOnDidFinishLoading([this](WebView* v, const std::string&) {
        reports_.push_back("finish");
        v->removeFromParent();
    });
    view_->loadURL(server_.url("/web/info_main.html"));
    ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
    // Cleared before the frames that deliver the report, since the view may be gone after them.
    view_ = nullptr;
    harness().stepFrames(3);
    EXPECT_EQ(reports_.size(), 1u);
}

} // namespace
