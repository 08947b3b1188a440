/*
 * Runs NTPManager's date request from the call to the stored result. A test points the server base
 * URL at some server, calls connectNTP() and then finish(), which waits for the HTTP worker and
 * steps frames until the reply is delivered. The outcome is read from the recorded callback, the
 * save tree's "ntp_info", the save file on disk and the indicator layer. The base URL is static
 * state that outlives a test, so the fixture puts it back.
 */
#include "core/NTPManager.h"

#include "android/ContentServer.h"
#include "engine/network/HttpClient.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/IndicatorLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using engine::Value;
using engine::ValueMap;

constexpr const char* kPath = "/production/data/get_date.json";

// The request under the indicator against a loopback content server, with the save
// tree's "ntp_info" at the zero dates.
class NTPManagerRequestTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        runScreen("home");
        savedBase = Util::getServerBaseURL();
        forgetDates();
    }
    void TearDown() override
    {
        Util::setServerBaseURL(savedBase);
        NTPManager::releaseInstance();
        ScreenWorld::TearDown();
    }

    // Clears both traces of an earlier reply, the dates in the tree and the save file, so that
    // storedDate() and saveWritten() speak only of the request that follows. Removing an absent
    // file is no error for std::filesystem::remove.
    static void forgetDates()
    {
        SaveManager::getInstance()->getSaveData()["ntp_info"] =
            Value(ValueMap{{"ntp_date", Value("0/0/0/0/0/0")}, {"local_date", Value("0/0/0/0/0/0")}});
        std::filesystem::remove(SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName);
    }

    // Starts the loopback server: the date file with the status, every reply with
    // the Date header given ("" for none).
    void serve(int status, const std::string& date)
    {
        // Assigning a new server destroys the one of the previous case, so hits() counts for one
        // case only. A failed ASSERT below leaves just this helper, not the test.
        server = std::make_unique<test_support::LoopbackServer>();
        server->get(kPath, status, R"({ "result": "ok" })", "application/json");
        server->setDateHeader(date);
        ASSERT_TRUE(server->start());
        Util::setServerBaseURL(server->url(""));
    }

    // Waits for the reply, delivers it, and lets the indicator fade out.
    void finish()
    {
        ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
        harness().stepFrame();
        harness().stepSeconds(0.3);
    }

    NTPManager::Callback recorder()
    {
        // The callback holds the fixture's pointer, so it must not run once the test is over.
        return [this](NTPManager::Connect result) { calls().record("connect " + std::to_string(result)); };
    }

    static std::string storedDate()
    {
        return SaveManager::getInstance()->getSaveMapDic("ntp_info")->at("ntp_date").asString();
    }
    static bool saveWritten()
    {
        return std::filesystem::exists(SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName);
    }

    std::unique_ptr<test_support::LoopbackServer> server;
    std::string savedBase;
};

// The cases separate the result code from the storing. 08:12:31 GMT is stored as 17:12:31, nine
// hours on. A reply without a Date header still reports 0 but leaves the zero dates and writes no
// file. A 404 reports 1, and its well-formed Date header is ignored.
TEST_F(NTPManagerRequestTest, TheReplysDateIsStoredAndWrittenUnderTheIndicator)
{
    const struct {
        const char* name;
        int status;
        const char* date;
        const char* result;
        const char* stored;
        bool written;
    } cases[] = {
        {"date header", 200, "Tue, 15 Nov 1994 08:12:31 GMT", "connect 0", "1994/11/15/17/12/31", true},
        {"no date header", 200, "", "connect 0", "0/0/0/0/0/0", false},
        {"not found", 404, "Tue, 15 Nov 1994 08:12:31 GMT", "connect 1", "0/0/0/0/0/0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetDates();
        calls().clear();
        serve(c.status, c.date);
        EXPECT_TRUE(NTPManager::getInstance()->connectNTP(recorder()));
        // ASSERT rather than EXPECT, since the next checks dereference the indicator.
        ASSERT_NE(IndicatorLayer::getIndicator(), nullptr);
        EXPECT_FALSE(IndicatorLayer::getIndicator()->hasBar());
        EXPECT_EQ(IndicatorLayer::getIndicator()->getMessageLabel(), nullptr);
        finish();
        EXPECT_EQ(calls().joined(), c.result);
        EXPECT_EQ(server->hits(kPath), 1);
        EXPECT_EQ(storedDate(), c.stored);
        EXPECT_EQ(saveWritten(), c.written);
        EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
        EXPECT_TRUE(harness().findAll<IndicatorLayer>().empty());
    }
}

TEST_F(NTPManagerRequestTest, AnUnreachableServerReportsFailure)
{
    // No server is started here. The refused connection has to end in the same code as the 404
    // above, with the indicator gone too.
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
    EXPECT_TRUE(NTPManager::getInstance()->connectNTP(recorder()));
    finish();
    EXPECT_EQ(calls().joined(), "connect 1");
    EXPECT_EQ(storedDate(), "0/0/0/0/0/0");
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
}

TEST_F(NTPManagerRequestTest, AReplyAfterItsCallerHasGoneCallsNothing)
{
    serve(200, "Tue, 15 Nov 1994 08:12:31 GMT");
    auto alive = std::make_shared<const bool>(true);
    EXPECT_TRUE(NTPManager::getInstance()->connectNTP(recorder(), alive));
    // Drops the test's only reference before the reply is delivered. The manager may watch the
    // token but not keep it alive, or the callback would still run.
    alive.reset();
    finish();
    EXPECT_EQ(calls().joined(), "");
    // The reply still counts and the indicator still goes.
    EXPECT_EQ(storedDate(), "1994/11/15/17/12/31");
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);

    // A caller that is still there hears of its reply.
    auto screen = std::make_shared<const bool>(true);
    EXPECT_TRUE(NTPManager::getInstance()->connectNTP(recorder(), screen));
    finish();
    EXPECT_EQ(calls().joined(), "connect 0");
}

TEST_F(NTPManagerRequestTest, TheDesktopContentServerGivesItsDate)
{
    android_desktop::ContentServer content(std::string(CHARACLOCK_RESOURCE_DIR) + "/server");
    ASSERT_TRUE(content.start());
    Util::setServerBaseURL(content.baseURL());
    EXPECT_TRUE(NTPManager::getInstance()->connectNTP(recorder()));
    finish();
    EXPECT_EQ(calls().joined(), "connect 0");
    Util::Date stored;
    SaveManager::getInstance()->getNTPDate(&stored);
    // The exact date isn't known to the test, so only a lower bound on the year is checked.
    EXPECT_GE(stored.year, 2024);
    EXPECT_TRUE(saveWritten());
}

} // namespace
