/*
 * Takes the download manager through whole transfers: it fetches a file list, requests archives in
 * ranges, stores them under "download" and notes their versions in the save data. The servers run
 * on the loopback interface, either over the built content or with a handler that misbehaves on
 * purpose. Results reach the recording screen while frames are stepped, so a case starts an
 * action, calls waitForEvents and then reads the events and the files. Where the exact number of
 * notices matters, settle gives a surplus one the chance to arrive.
 */
#include "android/AndroidDesktop.h"
#include "android/AppNativeDownloadAndroid.h"
#include "android/AppNativePlatformAndroid.h"
#include "android/ContentDownloader.h"
#include "android/ContentServer.h"
#include "core/AppNativeDownload.h"
#include "core/DownloadManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/PlatformCall.h"
#include "save/SaveManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using android_desktop::AppNativeDownloadAndroid;
using android_desktop::ContentDownloader;
using Names = std::vector<std::string>;

std::string readFile(const fs::path& path)
{
    return test_support::readWholeFile(path);
}

// The system's download manager and bridge over the desktop downloader, inside a
// running engine, against a loopback content server. The downloads land in
// "download" under a fresh writable directory.
class ContentDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = std::make_unique<test_support::HeadlessHarness>();
        harness->runNewScene();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(test_support::resourceDir());
        files->setSearchPaths({"json/", "json/download/"});
        files->setWritablePath(writable.str());
        ASSERT_TRUE(android_desktop::registerAll());
        // Starts with an empty download map, so an archive that was not stored in this case
        // reports version -1.
        SaveManager::getInstance()->getSaveData() = engine::ValueMap{{"download", engine::Value(engine::ValueMap{})}};
        AppNativeDownload::setDownloadCallBack(&screen);
        savedBase = Util::getServerBaseURL();
    }
    // Also called by restart in the middle of a case, so it must leave a state from which SetUp
    // can run again. The harness goes last, after the managers that were used inside its engine,
    // and the saved base URL is put back because it is shared by the process.
    void TearDown() override
    {
        AppNativeDownload::releaseInstance();
        AppNativeDownloadAndroid::shutdown();
        android_desktop::AppNativePlatformAndroid::setNetworkConnected(true);
        DownloadManager::releaseInstance();
        JsonTableManager::releaseInstance();
        SaveManager::releaseInstance();
        engine::PlatformCall::reset();
        Util::setServerBaseURL(savedBase);
        harness.reset();
    }

    // Serves the content the build made.
    void useBuiltServer()
    {
        content = std::make_unique<android_desktop::ContentServer>(CHARACLOCK_SERVER_DIR);
        ASSERT_TRUE(content->start());
        Util::setServerBaseURL(content->baseURL());
    }
    // Serves a file list of one archive and the archive through `handler`.
    void useServer(const std::string& archive, const std::string& bytes, test_support::LoopbackServer::Handler handler,
                   int listedSize = -1, const std::string& moreEntries = "")
    {
        // Left at -1, the list states the true length of the archive; another value makes list and
        // archive disagree. moreEntries is pasted in after the first entry, so it has to begin
        // with a comma.
        const int size = listedSize >= 0 ? listedSize : static_cast<int>(bytes.size());
        loopback = std::make_unique<test_support::LoopbackServer>();
        loopback->get("/production/android/download_file_list.json", 200,
                      R"({"files": {")" + archive + R"(": {"version": 4, "size": )" + std::to_string(size) + "}"
                          + moreEntries + "}}",
                      "application/json");
        loopback->handleGet("/production/android/" + archive, std::move(handler));
        ASSERT_TRUE(loopback->start());
        Util::setServerBaseURL(loopback->url(""));
    }

    // Runs frames while the HTTP worker answers, until the screen has heard `count`
    // notices (progress apart); false when that does not happen.
    bool waitForEvents(std::size_t count)
    {
        // Each round waits for the HTTP worker and then steps one frame, in which replies can be
        // delivered. The limit of 400 rounds turns a notice that does not come into a false result
        // instead of an endless loop.
        for (int i = 0; i < 400 && screen.events.size() < count; ++i) {
            if (!engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20))) {
                return false;
            }
            harness->stepFrame();
        }
        return screen.events.size() >= count;
    }
    // A few more rounds, to see that nothing else arrives.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            (void)engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20));
            harness->stepFrame();
        }
    }

    // A fresh world for the next case of a table.
    void restart()
    {
        // The old world is shut down before its files are removed, and the directory is emptied
        // before SetUp points the engine at it again. The temporary directory itself stays the
        // same.
        TearDown();
        for (const fs::directory_entry& entry : fs::directory_iterator(writable.path())) {
            fs::remove_all(entry.path());
        }
        // The recorder outlives the restart, and old events left in it would satisfy the next
        // waitForEvents at once.
        screen.events.clear();
        screen.progress.clear();
        SetUp();
    }

    // A server that ignores ranges: every reply is the whole body with status 200.
    static test_support::LoopbackServer::Handler wholeFile(const std::string& bytes)
    {
        // The handler runs on the server's side after this function has returned, so it holds its
        // own copy of the bytes.
        return [bytes](const httplib::Request&, httplib::Response& res) {
            // A chunked reply carries no Content-Length, so the client cannot learn the size from
            // the headers and has to judge by the bytes it receives.
            res.set_chunked_content_provider("application/zip", [bytes](size_t, httplib::DataSink& sink) {
                sink.write(bytes.data(), bytes.size());
                sink.done();
                return true;
            });
        };
    }

    std::string folder() const { return writable.str() + "download/"; }
    bool hasFile(const std::string& name) const { return fs::exists(folder() + name); }

    std::unique_ptr<test_support::HeadlessHarness> harness;
    test_support::TempDir writable;
    test_support::RecordingDownload screen;
    std::unique_ptr<android_desktop::ContentServer> content;
    std::unique_ptr<test_support::LoopbackServer> loopback;
    // Asks for the instance at each use, since restart releases the manager and a kept reference
    // would dangle.
    static DownloadManager& manager() { return *DownloadManager::getInstance(); }
    std::string savedBase;
};

TEST_F(ContentDownloadTest, TheFileListIsFetchedWithTheServersDate)
{
    useBuiltServer();
    manager().connectGetFileList();
    EXPECT_TRUE(screen.events.empty()); // never inside the call
    ASSERT_TRUE(waitForEvents(1));
    ASSERT_EQ(screen.events.size(), 1u);
    // The notice is the status 0 followed by the reply's HTTP date, in the form "Sun, 02 Jun 2024
    // 22:00:00 GMT".
    EXPECT_TRUE(std::regex_match(screen.events[0], std::regex("list 0 [A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} "
                                                              "\\d{2}:\\d{2}:\\d{2} GMT")))
        << screen.events[0];

    const auto built = fs::path(CHARACLOCK_SERVER_DIR) / "android";
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("akari_base.zip"), 2);
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("shion_base.zip"), 1);
    EXPECT_EQ(AppNativeDownload::getResourceStatusFileSize("akari_base.zip"),
              static_cast<int>(fs::file_size(built / "akari_base.zip")));
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("unknown.zip"), -1);
    EXPECT_EQ(AppNativeDownload::getResourceStatusFileSize("unknown.zip"), -1);
}

TEST_F(ContentDownloadTest, TwoPacksDownloadWithProgressAndTheLookupReadsThem)
{
    useBuiltServer();
    AppNativeDownloadAndroid::downloader().setChunkSize(100); // several ranges per archive
    manager().connectGetFileList();
    ASSERT_TRUE(waitForEvents(1));

    const Names wanted{"common_res.zip", "akari_base.zip"};
    uint64_t total = 0;
    // Lists the archives that still need fetching and adds up their listed sizes. Once both are
    // stored at the listed version, the same call below gives an empty list and a total of 0.
    ASSERT_EQ(manager().getAvailableDownloadDataPathList(wanted, &total), wanted);
    const auto built = fs::path(CHARACLOCK_SERVER_DIR) / "android";
    EXPECT_EQ(total, fs::file_size(built / "common_res.zip") + fs::file_size(built / "akari_base.zip"));

    manager().startDownload(wanted);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(screen.events.back(), "success");
    ASSERT_GE(screen.progress.size(), 4u);
    // Progress covers the two archives together: it does not fall back when the second one begins,
    // and it reaches 1 at the very end.
    EXPECT_TRUE(std::is_sorted(screen.progress.begin(), screen.progress.end()));
    EXPECT_GT(screen.progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(screen.progress.back(), 1.0f);

    for (const std::string& name : wanted) {
        EXPECT_EQ(readFile(folder() + name), readFile(built / name)) << name;
        // The bytes are collected in a ".part" file, which must be gone once the archive is in
        // place.
        EXPECT_FALSE(hasFile(name + ".part"));
    }
    EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("common_res.zip"), 2);
    EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("akari_base.zip"), 2);
    EXPECT_TRUE(manager().getAvailableDownloadDataPathList(wanted, &total).empty());
    EXPECT_EQ(total, 0u);
    // The names come back in alphabetical order, not in the order in which they were requested.
    EXPECT_EQ(AppNativeDownload::getDownloadFileNamesAtResourceDownloadPath(), "akari_base.zip,common_res.zip");

    // The resource lookup finds the packs' files in place.
    Util::SearchCharaInfo akari;
    akari.charaName = "akari";
    for (const auto& [name, place, text] : {std::tuple{"common_res.txt", Util::SEARCH_COMMON, "共通データ\n"},
                                            std::tuple{"akari_base.txt", Util::SEARCH_CHARA, "あかり 基本データ\n"}}) {
        long size = 0;
        unsigned char* bytes = Util::getSearchFileData(akari, name, &size, place);
        ASSERT_NE(bytes, nullptr) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), text);
        // The buffer belongs to the caller and is released with free, not delete.
        std::free(bytes);
    }

    EXPECT_TRUE(AppNativeDownload::removeFileAtResourceDownloadPath("common_res.zip"));
    EXPECT_FALSE(AppNativeDownload::removeFileAtResourceDownloadPath("common_res.zip"));
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("common_res.zip"));
}

TEST_F(ContentDownloadTest, WithoutAHeldListTheDownloadFetchesItFirst)
{
    useBuiltServer();
    manager().startDownload(std::string("shion_base.zip"));
    ASSERT_TRUE(waitForEvents(1));
    // The list fetched on the way is not announced: the screen hears of the download alone, with
    // no "list" notice before it.
    EXPECT_EQ(screen.events, Names{"success"});
    EXPECT_TRUE(hasFile("shion_base.zip"));
    EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("shion_base.zip"), 1);
}

// The server closes the connection in the middle of the second range; the retry
// goes on from the bytes already stored.
TEST_F(ContentDownloadTest, AConnectionClosedMidFileIsANetworkFailureAndRetryResumes)
{
    std::string bytes(300, 'z');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Repeats the alphabet, whose 26 letters do not divide the range length of 100. Byte 0 is
        // 'a' and byte 100 is 'w', so a range written at the wrong place would not compare equal.
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    // The handler shares these with the case and stays alive in the fixture's server after the
    // case's locals are gone, hence the shared ownership. The mutex guards the list, which is
    // written on a server thread.
    auto cut = std::make_shared<std::atomic<bool>>(true);
    auto ranges = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    useServer("pack.zip", bytes, [bytes, cut, ranges, mutex](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(*mutex);
            ranges->push_back(req.get_header_value("Range"));
        }
        // The first range is answered in full even while cut is set, so the failure falls on the
        // second one. httplib cuts the content down to the requested range by itself.
        if (!cut->load() || req.get_header_value("Range") == "bytes=0-99") {
            res.set_content(bytes, "application/zip");
            return;
        }
        res.set_content_provider(bytes.size(), "application/zip",
                                 [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // For the range 100-199 this sends 50 of the 100 promised
                                     // bytes before the connection drops.
                                     sink.write(bytes.data() + offset, length / 2);
                                     return false; // drops the connection
                                 });
    });
    fs::create_directories(folder());
    std::ofstream(folder() + "pack.zip") << "previous";
    AppNativeDownloadAndroid::downloader().setChunkSize(100);

    manager().startDownload(std::string("pack.zip"));
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(screen.events, Names{"state 0"});
    EXPECT_EQ(readFile(folder() + "pack.zip"), "previous");
    // The 50 bytes of the broken range are not kept: the part file ends at the last complete
    // range, and the old archive is untouched.
    EXPECT_EQ(readFile(folder() + "pack.zip.part"), bytes.substr(0, 100));

    cut->store(false);
    manager().retryDownload();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(screen.events, (Names{"state 0", "success"}));
    EXPECT_EQ(readFile(folder() + "pack.zip"), bytes);
    EXPECT_FALSE(hasFile("pack.zip.part"));
    EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("pack.zip"), 4);
    std::lock_guard<std::mutex> lock(*mutex);
    // Three ranges cover 300 bytes, and the fourth request is 100-199 asked again by the retry. A
    // download that started over would show 0-99 twice.
    EXPECT_EQ(*ranges, (Names{"bytes=0-99", "bytes=100-199", "bytes=100-199", "bytes=200-299"}));
}

// Bytes that do not match the listed size: a broken file, the previous archive
// kept. From servers that honour ranges and from servers that ignore them.
TEST_F(ContentDownloadTest, AnArchiveMustHaveTheListedSize)
{
    struct Case {
        const char* what;
        int listed;
        bool ranges;
        std::string expected;
    };
    // The archive always has 300 bytes, so a listed 500 makes it too short and a listed 200 too
    // long. In both directions the result is "state 2", whichever way the server replies.
    const Case cases[] = {
        {"shorter, ranges", 500, true, "state 2"},     {"shorter, whole file", 500, false, "state 2"},
        {"longer, ranges", 200, true, "state 2"},      {"longer, whole file", 200, false, "state 2"},
        {"exact, whole file", 300, false, "success"},  {"exact, ranges", 300, true, "success"},
    };
    const std::string bytes(300, 'q');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // With set_content httplib honours the Range header, in contrast to wholeFile, which sends
        // everything for each request.
        auto ranged = [bytes](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes, "application/zip");
        };
        useServer("pack.zip", bytes, c.ranges ? test_support::LoopbackServer::Handler(ranged) : wholeFile(bytes),
                  c.listed);
        fs::create_directories(folder());
        std::ofstream(folder() + "pack.zip") << "previous";
        manager().startDownload(std::string("pack.zip"));
        ASSERT_TRUE(waitForEvents(1));
        settle();
        EXPECT_EQ(screen.events, Names{c.expected});
        const bool stored = c.expected == "success";
        EXPECT_EQ(readFile(folder() + "pack.zip"), stored ? bytes : "previous");
        EXPECT_FALSE(hasFile("pack.zip.part"));
        // 4 is the version useServer writes into its list. After a failure no version may be
        // noted, or the archive would no longer count as outdated.
        EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("pack.zip"), stored ? 4 : -1);
    }
}

// The file list, not the server, decides how much a download holds in memory: a
// reply far past the listed size is cut off and nothing of it is stored.
TEST_F(ContentDownloadTest, AReplyFarPastTheListedSizeIsCutOff)
{
    // With 300 bytes listed, this body is 700 bytes longer than the listed size and the margin
    // together.
    const std::string bytes(ContentDownloader::kResponseMargin + 1000, 'q');
    useServer("pack.zip", bytes, wholeFile(bytes), 300);
    fs::create_directories(folder());
    std::ofstream(folder() + "pack.zip") << "previous";
    manager().startDownload(std::string("pack.zip"));
    ASSERT_TRUE(waitForEvents(1));
    settle();
    // The transfer is broken off and counts as a network failure, "state 0", not as the size
    // mismatch "state 2" that a slightly longer reply gives.
    EXPECT_EQ(screen.events, Names{"state 0"});
    EXPECT_EQ(readFile(folder() + "pack.zip"), "previous");
    EXPECT_FALSE(hasFile("pack.zip.part"));
}

TEST_F(ContentDownloadTest, CancelGivesTheCancelNoticeAndTheLateReplyIsIgnored)
{
    useServer("pack.zip", std::string(50, 'c'), [](const httplib::Request&, httplib::Response& res) {
        // Holds the reply back so that the cancel comes while the request is still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(std::string(50, 'c'), "application/zip");
    });
    // Fetching the list first means the cancel meets the archive's own request, and it accounts
    // for the first of the two events.
    manager().connectGetFileList();
    ASSERT_TRUE(waitForEvents(1));
    manager().startDownload(std::string("pack.zip"));
    manager().cancelDownload();
    ASSERT_TRUE(waitForEvents(2));
    // Leaves time for the delayed reply, which must neither add a notice nor create a file.
    settle();
    EXPECT_EQ(screen.events.back(), "cancel");
    EXPECT_EQ(screen.events.size(), 2u);
    EXPECT_FALSE(hasFile("pack.zip"));
    EXPECT_FALSE(hasFile("pack.zip.part"));

    // Nothing runs any more: a second cancel and a retry say nothing.
    manager().cancelDownload();
    manager().retryDownload();
    settle();
    EXPECT_EQ(screen.events.size(), 2u);
}

TEST_F(ContentDownloadTest, FailureStates)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& writable)> prepare; // given the writable directory
        std::string names;
        std::string expected;
    };
    // Together with the size cases these rows show the meaning of the numbers: 0 for a failed
    // connection, 1 for a folder that cannot be made, 2 for a wrong size, 3 for a name that is
    // refused, not listed or not on the server.
    const Case cases[] = {
        {"a name with a folder part", {}, "../escape.zip", "state 3"},
        {"a name missing from the list", {}, "absent.zip", "state 3"},
        {"an archive the server does not have", {}, "gone.zip", "state 3"},
        {"no network", [](const std::string&) { android_desktop::AppNativePlatformAndroid::setNetworkConnected(false); },
         "pack.zip", "state 0"},
        {"a download folder that cannot be made",
         [](const std::string& dir) { std::ofstream(dir + "download") << "a file"; }, "pack.zip",
         "state 1"},
        {"an unreachable server",
         [](const std::string&) {
             Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
         },
         "pack.zip", "state 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // gone.zip appears in the list but gets no handler, so the request for it finds nothing on
        // the server.
        useServer("pack.zip", "bytes", wholeFile("bytes"), -1, R"(, "gone.zip": {"version": 1, "size": 5})");
        // Runs after restart and useServer, which set the network flag and the base URL and would
        // otherwise undo what the row prepares. Rows without a preparation hold an empty function,
        // which must not be called.
        if (c.prepare) {
            c.prepare(writable.str());
        }
        manager().startDownload(c.names);
        // Even a name that can be refused at once is not reported from inside startDownload; the
        // notice waits for a later frame.
        EXPECT_TRUE(screen.events.empty());
        ASSERT_TRUE(waitForEvents(1));
        settle();
        EXPECT_EQ(screen.events, Names{c.expected});
        EXPECT_FALSE(fs::exists(writable.path().parent_path() / "escape.zip"));
    }
}

TEST_F(ContentDownloadTest, RetryAfterTheListCouldNotBeFetchedStartsOver)
{
    useBuiltServer();
    android_desktop::AppNativePlatformAndroid::setNetworkConnected(false);
    manager().startDownload(std::string("common_res.zip"));
    ASSERT_TRUE(waitForEvents(1));
    android_desktop::AppNativePlatformAndroid::setNetworkConnected(true);
    // The first attempt failed before a list was held, so there is no file to resume: the retry
    // has to fetch the list and then the archive.
    manager().retryDownload();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(screen.events, (Names{"state 0", "success"}));
    EXPECT_TRUE(hasFile("common_res.zip"));
}

TEST_F(ContentDownloadTest, AFailedFileListFetchReportsMinusOne)
{
    android_desktop::AppNativePlatformAndroid::setNetworkConnected(false);
    manager().connectGetFileList("http://127.0.0.1:1/list.json");
    ASSERT_TRUE(waitForEvents(1));
    android_desktop::AppNativePlatformAndroid::setNetworkConnected(true);

    test_support::LoopbackServer broken;
    broken.get("/list.json", 200, "not a list", "application/json");
    ASSERT_TRUE(broken.start());
    manager().connectGetFileList(broken.url("/list.json"));
    // Two fetches follow each other without waiting, one with a body that is not a list and one
    // for a path the server lacks. Both must fail alike, so the loop below does not depend on
    // which answers first.
    manager().connectGetFileList(broken.url("/missing.json"));
    ASSERT_TRUE(waitForEvents(3));
    // Without a network there is no reply and so no date, which leaves the text ending in the
    // space after -1.
    EXPECT_EQ(screen.events[0], "list -1 ");
    for (std::size_t i = 1; i < 3; ++i) {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(screen.events[i].rfind("list -1 ", 0), 0u) << screen.events[i];
        EXPECT_NE(screen.events[i].find(" GMT"), std::string::npos) << "the reply's date is passed on";
    }
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("pack.zip"), -1);
}

} // namespace
