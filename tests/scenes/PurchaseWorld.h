#pragma once

#include "scenes/PurchaseScene.h"
#include "tests/support/LoopbackServer.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/SubWindowLayer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scenes_test {

// A sub-window recording the notices as "window success <code>", "window failed
// <code>", "window end <true|false>"; progress apart.
class RecordingSubWindow : public PurchaseScene::SubWindowLayer {
public:
    static RecordingSubWindow* create(test_support::CallRecorder* calls);

    void onDownloadEnd(bool notDeclined) override;
    void onDownloadEndSuccess(PurchaseScene::SuccessDownload code) override;
    void onDownloadEndFailed(PurchaseScene::FailedDownload code) override;
    void onDownloadProgressOrigin(float progress) override;

    std::vector<float> progress;

protected:
    friend struct engine::RefAccess;
    RecordingSubWindow() = default;

private:
    test_support::CallRecorder* calls_ = nullptr;
};

// A downloading screen whose end hooks record "screen success <code>" and "screen
// failed <code>" after the base's work; it keeps its sub-window in `current`.
class DownloadScreen : public PurchaseScene {
public:
    static DownloadScreen* create(test_support::CallRecorder* calls);
    using PurchaseScene::init;
    bool init(test_support::CallRecorder* calls);

    void onDownloadEndSuccess(SuccessDownload code) override;
    void onDownloadEndFailed(FailedDownload code) override;

    SubWindowLayer* current = nullptr;

protected:
    friend struct engine::RefAccess;
    DownloadScreen() = default;

private:
    test_support::CallRecorder* calls_ = nullptr;
};

// Holds the replies of an archive until the test lets them go (or 10 s pass).
class ReplyGate {
public:
    void hold();
    void open();
    void wait();

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool held_ = false;
};

// A downloading screen on the sample set, talking to the desktop downloader, which
// fetches from a loopback content server that the test fills and breaks.
class PurchaseWorld : public ui_test::ScreenWorld {
public:
    // A test name from a case's description.
    static std::string caseName(const char* what);

protected:
    static constexpr uint64_t kMiB = 1024 * 1024;

    // What an archive route does with the next request; each fault happens once.
    enum class Fault { None, DropConnection, Shortened, NotFound, Held };
    struct Archive {
        std::string name;
        uint64_t size;
        int version = 1;
        bool served = true; // false: listed only
    };

    void SetUp() override;
    void TearDown() override;

    // Starts the content server with the file list of the archives.
    void serve(const std::vector<Archive>& archives);
    void setFault(const std::string& name, Fault fault);
    int hits(const std::string& path) const { return server_->hits(path); }
    static std::string listPath() { return "/production/android/download_file_list.json"; }

    // The screen, running, with a shown sub-window or none.
    DownloadScreen* runDownloadScreen(bool withWindow = true);
    RecordingSubWindow* window() const { return window_; }

    // Frames while the HTTP worker answers, until `done` holds; false if it did not.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 1500);
    // A dialog showing the text, through its opening; fails the test without one.
    bool waitForDialog(const std::string& text);
    // Taps the caption where it stands and lets the dialog close and report.
    void answer(const std::string& caption);
    // A few frames with the worker answering, to see that nothing else comes.
    void settle();
    // The ends the window and the screen heard, in order, joined with ", ".
    std::string ends();

    // The indicator's message without its counting dots, "" without one.
    static std::string indicatorMessage();
    static std::string indicatorPercent();
    static bool hasDownloaded(const std::string& name);
    // Puts a stand-in archive in the download folder, its version saved.
    void putDownloaded(const std::string& name, int version);
    // An Android part whose next download stops at once with `state` (one the desktop
    // downloader never reports) and whose retry then downloads for real; it records
    // "android start" and "android retry".
    void failNextDownloadWith(int state);

    DownloadScreen* screen = nullptr;
    ReplyGate gate; // opened in TearDown, before the server stops

private:
    std::unique_ptr<test_support::LoopbackServer> server_;
    std::shared_ptr<std::map<std::string, Fault>> faults_ = std::make_shared<std::map<std::string, Fault>>();
    std::shared_ptr<std::mutex> faultsMutex_ = std::make_shared<std::mutex>();
    RecordingSubWindow* window_ = nullptr;
};

} // namespace scenes_test
