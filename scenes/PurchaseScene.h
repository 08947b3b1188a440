#pragma once

#include "core/AppNativeDownload.h"
#include "scenes/BaseScene.h"
#include "ui/DialogLayer.h"

#include <functional>
#include <string>
#include <vector>

// The base of the screens that download content: one operation at a time (the
// archives of named content packs, or the app's required data at first start),
// each fetching the server's file list when it is due, offering the download with
// its size, showing its progress on the loading indicator and turning every
// failure of the Android part into a dialog with a retry. The screen's current
// sub-window hears how an operation ends and how far it has come.
class PurchaseScene : public BaseScene, public DialogLayer::Callback, public DownloadCallback {
public:
    // Defined in ui/SubWindowLayer.h.
    class SubWindowLayer;

    enum Mode : int {
        MODE_DOWNLOAD = 4,
        MODE_SETUP_DOWNLOAD = 5,
    };
    static constexpr int kModeIdle = -1;

    // How a download operation ended without error.
    enum SuccessDownload : int {
        SUCCESS_DOWNLOADED = 0,
        SUCCESS_NOTHING_TO_DOWNLOAD = 1,
        SUCCESS_DECLINED = 2,
        SUCCESS_CANCELLED = 3,
        SUCCESS_LIST_UNREACHABLE_ALL_PRESENT = 4,
    };
    enum FailedDownload : int {
        FAILED_DOWNLOAD = 0,
    };

    // The ids of this screen's dialogs; 1000 to 1024 belong to this class.
    enum PurchaseDialog : int {
        DIALOG_LIST_FAILED = 1002,
        DIALOG_NETWORK = 1012,
        DIALOG_STORAGE = 1013,
        DIALOG_BROKEN_FILE = 1014,
        DIALOG_ERROR_3 = 1015,
        DIALOG_ERROR_4 = 1016,
        DIALOG_ERROR_5 = 1017,
        DIALOG_DOWNLOAD_OFFER = 1022,
        DIALOG_SETUP = 1023,
        DIALOG_SETUP_LIST_FAILED = 1024,
    };
    static constexpr int kFirstDialogId = 1000;
    static constexpr int kLastDialogId = 1024;

    ~PurchaseScene() override;

    // Registers the screen as the downloader's listener; the screen built last hears it.
    bool init(const char* bgmName, bool withDoors) override;
    // A screen being left hears no more of the downloader.
    void onChangeSceneStart() override;

    // 1. Ids of other classes are left to the subclass, which calls this first.
    void onDialogClosed(DialogLayer* dialog, int dialogId, int result) override;
    // 2-7. The Android part's notices: all but the progress are handled 0.01 s later.
    void onGetFileListEnd(int result, std::string serverDate) override;
    void onDownloadSuccess() override;
    void onDownloadFailed() override;
    void onDownloadCancel() override;
    void onDownloadStateCallback(AppNativeDownload::State state) override;
    void onDownloadProgress(float progress) override;
    // 8-10. Overriding screens call these first; each end leaves the machine idle.
    virtual void onDownloadEndSuccess(SuccessDownload code);
    virtual void onDownloadEndFailed(FailedDownload code);
    virtual void onDownloadProgressOrigin(float progress);

    // The screen's variable pointing to its current sub-window; the window it points
    // to (if any) learns the variable, so it clears it when it has closed.
    void setSubWindowCallback(SubWindowLayer** slot);
    SubWindowLayer** getSubWindowSlot() const { return subWindowSlot_; }

    // Each returns 0 when the operation started, 1 when there is nothing to do
    // (nothing shown, no end notice) and -1 when there are no names or another
    // operation runs; a refused start changes nothing. The bool is not used.
    int startExecModeDownload(const std::string& name, bool unused);
    int startExecModeDownload(const std::vector<std::string>& names, bool unused);
    int startExecModeDownloadOrigin(const std::vector<std::string>& archives, bool unused);
    int startExecModeSetupDownload();
    // -1 while an operation runs or for a mode above 5.
    int startExecMode(Mode mode);
    void resetExecMode();

    // Fetches the file list when it is due; false when it is not.
    bool startGetFileList();
    void connectGetFileList();
    // Names joined with ",".
    void startDownload(const std::string& names);
    void startDownload(const std::vector<std::string>& names);

    // The offers; false, nothing shown, when nothing is missing or outdated.
    bool showDLDialog(PurchaseDialog id, const std::vector<std::string>& archives, const char* leading);
    bool showSetupDLDialog();
    bool showSetupFailedDLDialog(const char* leading);
    // The dialog of a failure, 0.01 s later.
    void showDialog(PurchaseDialog id, int number);

    int getExecMode() const { return execMode_; }
    bool isAllPresent() const { return allPresent_; }
    const std::vector<std::string>& getPendingArchives() const { return pendingArchives_; }
    const std::vector<std::string>& getSetupList() const { return setupList_; }

protected:
    PurchaseScene() = default;
    using BaseScene::init;

    void timerOnGetFileListEnd(int result, const std::string& serverDate);
    void timerOnDownloadSuccess();
    void timerOnDownloadFailed();
    void timerOnDownloadCancel();
    void timerOnDownloadStateCallback(int state);
    void timerShowDialog(PurchaseDialog id, int number);

private:
    // Runs the step 0.01 s later on this screen, so it ends with the screen.
    void later(std::function<void()> step);
    SubWindowLayer* currentSubWindow() const;
    // The setup failure dialog, or the end when nothing is missing any more.
    void setupFailedOrDone(const char* leading);
    // The setup list's archives still to download, joined with ",", and their size.
    std::string setupMissing(uint64_t* totalSize) const;
    // Shows a dialog that carries the names it would download; false without one.
    static bool showWithNames(DialogLayer* dialog, const std::string& names);

    std::vector<std::string> pendingArchives_;
    std::vector<std::string> setupList_;
    int execMode_ = kModeIdle;
    SubWindowLayer** subWindowSlot_ = nullptr; // a member of the screen itself
    bool allPresent_ = false;
};
