/*
 * Runs a purchase screen against a local HTTP server whose archive replies a test can break or
 * hold back. The hooks of the screen and of its sub-window write to one shared call log, from
 * which ends() picks out the results. serve() has to come before the downloads, since it builds
 * the routes, starts the server and points the base URL at it; setFault() then reaches the route
 * handlers through a map they share with the fixture. The test thread moves the screen on by
 * stepping frames, with pauses for the HTTP worker in between. TearDown works from the gate
 * inwards and drops the server last.
 */
#include "tests/scenes/PurchaseWorld.h"

#include "android/AndroidClass.h"
#include "android/AppNativeDownloadAndroid.h"
#include "android/ContentDownloader.h"
#include "core/AppNativeDownload.h"
#include "core/Util.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/PlatformCall.h"
#include "engine/text/Label.h"
#include "save/SaveManager.h"
#include "tests/support/TempDir.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"
#include "ui/MenuEx.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace scenes_test {

namespace fs = std::filesystem;

// --- the recording screen and window ------------------------------------------------------

RecordingSubWindow* RecordingSubWindow::create(test_support::CallRecorder* calls)
{
    auto* window = engine::createRef<RecordingSubWindow>();
    if (window != nullptr) {
        // The recorder is borrowed, not owned, and the hooks use it without a null check, so it
        // has to outlive the window.
        window->calls_ = calls;
    }
    return window;
}

void RecordingSubWindow::onDownloadEnd(bool notDeclined)
{
    calls_->record(std::string("window end ") + (notDeclined ? "true" : "false"));
}

void RecordingSubWindow::onDownloadEndSuccess(PurchaseScene::SuccessDownload code)
{
    calls_->record("window success " + std::to_string(code));
}

void RecordingSubWindow::onDownloadEndFailed(PurchaseScene::FailedDownload code)
{
    calls_->record("window failed " + std::to_string(code));
}

void RecordingSubWindow::onDownloadProgressOrigin(float value)
{
    progress.push_back(value);
}

DownloadScreen* DownloadScreen::create(test_support::CallRecorder* calls)
{
    return engine::createRef<DownloadScreen>(calls);
}

bool DownloadScreen::init(test_support::CallRecorder* calls)
{
    // Set before the base's init, so that a hook called during it would already find the recorder.
    calls_ = calls;
    return PurchaseScene::init(nullptr, false);
}

void DownloadScreen::onDownloadEndSuccess(SuccessDownload code)
{
    // Whatever the base call records lands in the log ahead of this screen's entry, so ends()
    // shows who was told first.
    PurchaseScene::onDownloadEndSuccess(code);
    calls_->record("screen success " + std::to_string(code));
}

void DownloadScreen::onDownloadEndFailed(FailedDownload code)
{
    PurchaseScene::onDownloadEndFailed(code);
    calls_->record("screen failed " + std::to_string(code));
}

void ReplyGate::hold()
{
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void ReplyGate::open()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once. It wakes
    // all waiters, because several replies may be held at the one gate.
    opened_.notify_all();
}

void ReplyGate::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate lets a reply through at once when the gate is open and sends spurious wakeups
    // back to sleep. The result is ignored: after the time limit the reply goes out even though
    // held_ is still true, so no server thread hangs for good.
    opened_.wait_for(lock, std::chrono::seconds(10), [this] { return !held_; });
}

// --- the world ---------------------------------------------------------------------------------

void PurchaseWorld::SetUp()
{
    ScreenWorld::SetUp();
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(test_support::resourceDir() + "json/download/");
    engine::ValueMap& save = SaveManager::getInstance()->getSaveData();
    // Both entries are replaced by empty maps, so nothing stored under them earlier reaches the
    // test.
    save["download"] = engine::Value(engine::ValueMap{});
    save["purchase_info"] = engine::Value(engine::ValueMap{});
}

void PurchaseWorld::TearDown()
{
    // Opened first, because a handler still waiting would otherwise keep its server thread busy
    // until the time limit.
    gate.open();
    AppNativeDownload::releaseInstance();
    android_desktop::AppNativeDownloadAndroid::shutdown();
    ScreenWorld::TearDown();
    // Last: the HTTP client has let go of its requests by now.
    server_.reset();
}

// Builds the list text and the archive routes in one pass. A single archive a.zip of size 10 and
// version 1 gives {"files": {"a.zip": {"version": 1, "size": 10}}}.
void PurchaseWorld::serve(const std::vector<Archive>& archives)
{
    server_ = std::make_unique<test_support::LoopbackServer>();
    std::string list = R"({"files": {)";
    for (const Archive& archive : archives) {
        // The last character tells whether a comma is due: it is an opening brace only before the
        // first entry, and a closing one after each entry.
        list += (list.back() == '{' ? "\"" : ", \"") + archive.name + R"(": {"version": )"
                + std::to_string(archive.version) + R"(, "size": )" + std::to_string(archive.size) + "}";
        if (!archive.served) {
            continue;
        }
        // The body is one repeated letter, picked by the length of the name: a.zip has 5
        // characters, and 'a' + 5 is 'f'. Its length matches the listed size, but it is no real
        // zip.
        const std::string bytes(archive.size, static_cast<char>('a' + archive.name.size() % 26));
        // The handler runs on a server thread, so it owns copies of the bytes and the name and
        // shares the fault map and its mutex. The gate is captured by address, which holds because
        // TearDown drops the server while the fixture still exists.
        server_->handleGet(
            "/production/android/" + archive.name,
            [bytes, name = archive.name, faults = faults_, mutex = faultsMutex_, gate = &gate](
                const httplib::Request&, httplib::Response& res) {
                Fault fault = Fault::None;
                {
                    // Read and reset under one lock, so of two requests at the same time only one
                    // gets the fault. The lock ends before the switch; otherwise a held reply
                    // would block setFault() and the other routes. A name without an entry gets
                    // None, the enum's zero value.
                    std::lock_guard<std::mutex> lock(*mutex);
                    fault = (*faults)[name];
                    (*faults)[name] = Fault::None;
                }
                switch (fault) {
                case Fault::None:
                    res.set_content(bytes, "application/zip");
                    break;
                case Fault::Held:
                    gate->wait();
                    res.set_content(bytes, "application/zip");
                    break;
                case Fault::Shortened:
                    // The reply is complete in itself, so only a comparison with the listed size
                    // shows the missing byte. This needs an archive of at least one byte.
                    res.set_content(bytes.substr(0, bytes.size() - 1), "application/zip");
                    break;
                case Fault::NotFound:
                    res.status = 404;
                    break;
                case Fault::DropConnection:
                    // Announces the full length, writes half of the requested part and returns
                    // false, which makes httplib break off the transfer. The client is left with
                    // fewer bytes than the header promised.
                    res.set_content_provider(bytes.size(), "application/zip",
                                             [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                                 sink.write(bytes.data() + offset, length / 2);
                                                 return false;
                                             });
                    break;
                }
            });
    }
    // Added once all archives are in the text; the two braces close the "files" object and the
    // outer one.
    server_->get(listPath(), 200, list + "}}", "application/json");
    // On failure this leaves serve() with the base URL unchanged, but the calling test goes on.
    ASSERT_TRUE(server_->start());
    Util::setServerBaseURL(server_->url(""));
}

void PurchaseWorld::setFault(const std::string& name, Fault fault)
{
    // The gate closes before the fault is visible. The other way round, a request could use up
    // Held and pass through a gate that is still open.
    if (fault == Fault::Held) {
        gate.hold();
    }
    std::lock_guard<std::mutex> lock(*faultsMutex_);
    (*faults_)[name] = fault;
}

DownloadScreen* PurchaseWorld::runDownloadScreen(bool withWindow)
{
    screen = DownloadScreen::create(&calls());
    harness().runScene(screen);
    if (withWindow) {
        window_ = RecordingSubWindow::create(&calls());
        screen->current = window_;
        // The screen gets the address of its own field, not the window, so `current` is filled
        // first.
        screen->setSubWindowCallback(&screen->current);
        EXPECT_TRUE(window_->show(screen, true));
    }
    // Drops what the start and the opening recorded, so the log begins with the test's own steps.
    calls().clear();
    return screen;
}

bool PurchaseWorld::stepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each frame, so a condition that already holds costs no frame, and once
        // more after the last one. If each wait takes its full 20 ms, the default 1500 frames add
        // up to 30 s of waiting.
        if (done()) {
            return true;
        }
        (void)engine::HttpClient::getInstance()->waitForWorker(std::chrono::milliseconds(20));
        harness().stepFrame();
    }
    return done();
}

bool PurchaseWorld::waitForDialog(const std::string& text)
{
    const bool shown = stepUntil([&] { return harness().findLabel(text) != nullptr; });
    EXPECT_TRUE(shown) << "no dialog \"" << text << "\"; the log: " << log();
    harness().stepSeconds(0.3);
    return shown;
}

void PurchaseWorld::answer(const std::string& caption)
{
    tapLabel(caption);
    harness().stepSeconds(0.5);
}

void PurchaseWorld::settle()
{
    for (int i = 0; i < 10; ++i) {
        (void)engine::HttpClient::getInstance()->waitForWorker(std::chrono::milliseconds(20));
        harness().stepFrame();
    }
}

std::string PurchaseWorld::ends()
{
    std::string seen;
    for (const std::string& call : calls().calls()) {
        // rfind at position 0 matches only at the start of an entry, so "android start" is left
        // out.
        if (call.rfind("window", 0) == 0 || call.rfind("screen", 0) == 0) {
            seen += (seen.empty() ? "" : ", ") + call;
        }
    }
    return seen;
}

std::string PurchaseWorld::caseName(const char* what)
{
    std::string name;
    for (const char* c = what; *c != '\0'; ++c) {
        // Test names allow only letters, digits and underscores: "no list" becomes "no_list".
        // Descriptions that differ only in punctuation end up with the same name. The cast keeps
        // isalnum defined for bytes above 127.
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
    }
    return name;
}

std::string PurchaseWorld::indicatorMessage()
{
    IndicatorLayer* indicator = IndicatorLayer::getIndicator();
    if (indicator == nullptr || indicator->getMessageLabel() == nullptr) {
        return "";
    }
    std::string text = indicator->getMessageLabel()->getString();
    // Takes off however many dots stand at the end, so the text compares equal at each stage of
    // the counting; a message's own full stop goes too.
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string PurchaseWorld::indicatorPercent()
{
    IndicatorLayer* indicator = IndicatorLayer::getIndicator();
    if (indicator == nullptr || indicator->getPercentLabel() == nullptr) {
        return "";
    }
    return indicator->getPercentLabel()->getString();
}

bool PurchaseWorld::hasDownloaded(const std::string& name)
{
    return android_desktop::ContentDownloader::exists(name);
}

void PurchaseWorld::putDownloaded(const std::string& name, int version)
{
    const std::string folder = android_desktop::ContentDownloader::folder();
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is written before its
    // version is saved.
    std::ofstream(folder + "/" + name) << "stand-in";
    ASSERT_TRUE(SaveManager::getInstance()->setDownloadDataVersion(name, version));
}

void PurchaseWorld::failNextDownloadWith(int state)
{
    using Args = std::vector<engine::PlatformValue>;
    auto* downloader = &android_desktop::AppNativeDownloadAndroid::downloader();
    // Shared by both lambdas. It keeps the first start's arguments, and being empty means that no
    // start has come yet, so it also serves as the fail-once flag.
    auto failed = std::make_shared<Args>();
    const std::string path = android_desktop::classPath(android_desktop::AppNativeDownloadAndroid::kClassName);
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        path, "AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        [this, state, downloader, failed](const Args& a) {
            calls().record("android start");
            if (failed->empty()) {
                *failed = a;
                // The state goes through the scheduler to the main thread instead of being
                // reported from inside the start call.
                engine::Director::getInstance()->getScheduler()->runOnMainThread(
                    [state] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadStateCallback(state); });
            } else {
                // A later start uses its own arguments, not the stored ones.
                downloader->startDownload(a[0].asStringOrEmpty(), a[1].asStringOrEmpty(), a[2].asStringOrEmpty());
            }
            return engine::PlatformValue();
        }));
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        path, "AndroidNativeRetryDownload", "()V", [this, downloader, failed](const Args&) {
            calls().record("android retry");
            // The retry call carries no arguments, so it repeats those of the failed start; a
            // start must have come before it.
            const Args& a = *failed;
            downloader->startDownload(a[0].asStringOrEmpty(), a[1].asStringOrEmpty(), a[2].asStringOrEmpty());
            return engine::PlatformValue();
        }));
}

} // namespace scenes_test
