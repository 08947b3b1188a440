// The base of the screens that download content packs or the app's required data.
#include "scenes/PurchaseScene.h"

#include "core/DownloadManager.h"
#include "core/NTPManager.h"
#include "core/PurchaseManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionComposite.h"
#include "ui/IndicatorLayer.h"
#include "ui/SubWindowLayer.h"

#include <iterator>

namespace {

std::vector<DownloadManager::_tagDLResource> asResources(const std::vector<std::string>& names)
{
    std::vector<DownloadManager::_tagDLResource> list;
    list.reserve(names.size());
    for (const std::string& name : names) {
        list.push_back({name});
    }
    return list;
}

} // namespace

PurchaseScene::~PurchaseScene()
{
    // Windows still on the screen outlive this part of it: they must not write into
    // the variable of a screen that is going away.
    if (subWindowSlot_ == nullptr) {
        return;
    }
    // The children are still attached here, because the node's own destructor runs after this one.
    for (engine::Node* child : getChildren()) {
        if (auto* window = dynamic_cast<SubWindowLayer*>(child)) {
            window->detachOwnerSlot(subWindowSlot_);
        }
    }
}

bool PurchaseScene::init(const char* bgmName, bool withDoors)
{
    if (!BaseScene::init(bgmName, withDoors)) {
        return false;
    }
    // Registered only once the base is set up, so a screen that failed to start receives no
    // notices.
    AppNativeDownload::setDownloadCallBack(this);
    return true;
}

void PurchaseScene::onChangeSceneStart()
{
    BaseScene::onChangeSceneStart();
    // The leaving screen gives up the notices; steps already booked by later() are not withdrawn
    // by this.
    AppNativeDownload::clearDownloadCallBack(this);
}

// slot points at the variable in which the screen keeps its window, so notices reach whichever
// window it holds when they arrive. A window put there later is not told of the slot by this call.
void PurchaseScene::setSubWindowCallback(SubWindowLayer** slot)
{
    subWindowSlot_ = slot;
    if (slot != nullptr && *slot != nullptr) {
        (*slot)->setOwnerSlot(slot);
    }
}

PurchaseScene::SubWindowLayer* PurchaseScene::currentSubWindow() const
{
    return subWindowSlot_ != nullptr ? *subWindowSlot_ : nullptr;
}

// The step runs from the screen's action updates about 0.01 seconds on, after the notice that
// booked it has returned.
void PurchaseScene::later(std::function<void()> step)
{
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create(std::move(step))));
}

// --- starting an operation ---------------------------------------------------------------

int PurchaseScene::startExecModeDownload(const std::string& name, bool unused)
{
    if (name.empty()) {
        return -1;
    }
    return startExecModeDownload(std::vector<std::string>{name}, unused);
}

int PurchaseScene::startExecModeDownload(const std::vector<std::string>& names, bool unused)
{
    if (names.empty()) {
        return -1;
    }
    // Every archive of the packs once, sorted by name.
    return startExecModeDownloadOrigin(DownloadManager::getInstance()->getOwnedDownloadDataPathList(names), unused);
}

// Gives -1 when refused, 0 when started and 1 when there was nothing to offer, in which case the
// mode stays idle. If the file list is due it is fetched first and the archives wait in
// pendingArchives_ for timerOnGetFileListEnd(); otherwise the offer comes up at once.
int PurchaseScene::startExecModeDownloadOrigin(const std::vector<std::string>& archives, bool /*unused*/)
{
    // Refused before anything starts, so the running operation keeps its archives,
    // its fetch and its offer.
    if (execMode_ != kModeIdle) {
        return -1;
    }
    // Taken before the fetch: should the list be unreachable, this decides whether the operation
    // may still end well.
    allPresent_ = DownloadManager::getInstance()->fileExistsAtResourceDownloadPath(asResources(archives));
    if (startGetFileList()) {
        pendingArchives_ = archives;
    } else if (!showDLDialog(DIALOG_DOWNLOAD_OFFER, archives, nullptr)) {
        return 1;
    }
    // The mode may be set this late because later() holds back even an immediate answer to the
    // list fetch.
    return startExecMode(MODE_DOWNLOAD);
}

int PurchaseScene::startExecModeSetupDownload()
{
    if (execMode_ != kModeIdle) {
        return -1;
    }
    DownloadManager* manager = DownloadManager::getInstance();
    const std::vector<DownloadManager::_tagDLResource> required = manager->getSetupDownloadRequireList();
    allPresent_ = manager->fileExistsAtResourceDownloadPath(required);
    setupList_ = DownloadManager::getResourceFileTableToList(required);
    // The dialog is tried only when no fetch was started; after a fetch, timerOnGetFileListEnd()
    // shows it.
    if (startGetFileList() || showSetupDLDialog()) {
        return startExecMode(MODE_SETUP_DOWNLOAD);
    }
    return 1;
}

int PurchaseScene::startExecMode(Mode mode)
{
    if (execMode_ != kModeIdle || mode > MODE_SETUP_DOWNLOAD) {
        return -1;
    }
    execMode_ = mode;
    return 0;
}

void PurchaseScene::resetExecMode()
{
    execMode_ = kModeIdle;
    pendingArchives_.clear();
    setupList_.clear();
}

bool PurchaseScene::startGetFileList()
{
    if (!PurchaseManager::isNeedConnectFileList()) {
        return false;
    }
    connectGetFileList();
    return true;
}

void PurchaseScene::connectGetFileList()
{
    (void)IndicatorLayer::show("データを確認しています", false);
    DownloadManager::getInstance()->connectGetFileList();
}

void PurchaseScene::startDownload(const std::string& names)
{
    (void)IndicatorLayer::barShow("ダウンロードしています");
    DownloadManager::getInstance()->startDownload(names);
}

void PurchaseScene::startDownload(const std::vector<std::string>& names)
{
    (void)IndicatorLayer::barShow("ダウンロードしています");
    DownloadManager::getInstance()->startDownload(names);
}

// --- the Android part's notices ----------------------------------------------------------

void PurchaseScene::onGetFileListEnd(int result, std::string serverDate)
{
    // The date moves into the closure, because the parameter is gone when the step runs.
    later([this, result, date = std::move(serverDate)] { timerOnGetFileListEnd(result, date); });
}

void PurchaseScene::onDownloadSuccess()
{
    later([this] { timerOnDownloadSuccess(); });
}

void PurchaseScene::onDownloadFailed()
{
    later([this] { timerOnDownloadFailed(); });
}

void PurchaseScene::onDownloadCancel()
{
    later([this] { timerOnDownloadCancel(); });
}

void PurchaseScene::onDownloadStateCallback(AppNativeDownload::State state)
{
    later([this, state] { timerOnDownloadStateCallback(static_cast<int>(state)); });
}

// Passed on at once, unlike the other notices: it moves the bar and informs the window but leaves
// the operation's state alone.
void PurchaseScene::onDownloadProgress(float progress)
{
    (void)IndicatorLayer::setProgress(progress);
    onDownloadProgressOrigin(progress);
}

// A result other than -1 counts as success. When the list could not be fetched, a download whose
// files are all on the device still ends well; otherwise a dialog opens and the mode stays set.
void PurchaseScene::timerOnGetFileListEnd(int result, const std::string& serverDate)
{
    (void)IndicatorLayer::hide();
    if (result == -1) {
        if ((execMode_ == MODE_DOWNLOAD || execMode_ == MODE_SETUP_DOWNLOAD) && allPresent_) {
            onDownloadEndSuccess(SUCCESS_LIST_UNREACHABLE_ALL_PRESENT);
        } else {
            // Only the setup download insists: the app cannot start without its data.
            showDialog(execMode_ == MODE_SETUP_DOWNLOAD ? DIALOG_SETUP_LIST_FAILED : DIALOG_LIST_FAILED, 0);
        }
        return;
    }
    (void)NTPManager::getInstance()->setNTPDateFromDateFormat(serverDate);
    PurchaseManager::saveSuccessTimeConnectFileList();
    if (execMode_ == MODE_DOWNLOAD) {
        // A false from showDLDialog() means nothing is left to fetch, so the operation ends here
        // instead of waiting for an answer that cannot come.
        if (pendingArchives_.empty() || !showDLDialog(DIALOG_DOWNLOAD_OFFER, pendingArchives_, nullptr)) {
            onDownloadEndSuccess(SUCCESS_NOTHING_TO_DOWNLOAD);
        }
    } else if (execMode_ == MODE_SETUP_DOWNLOAD) {
        if (!showSetupDLDialog()) {
            onDownloadEndSuccess(SUCCESS_DOWNLOADED);
        }
    }
}

void PurchaseScene::timerOnDownloadSuccess()
{
    (void)IndicatorLayer::hide();
    if (execMode_ == MODE_DOWNLOAD || execMode_ == MODE_SETUP_DOWNLOAD) {
        onDownloadEndSuccess(SUCCESS_DOWNLOADED);
    }
}

void PurchaseScene::timerOnDownloadFailed()
{
    (void)IndicatorLayer::hide();
    // A plain download ends with the failure, while the setup download goes back to its dialog as
    // long as something is missing.
    if (execMode_ == MODE_DOWNLOAD) {
        onDownloadEndFailed(FAILED_DOWNLOAD);
    } else if (execMode_ == MODE_SETUP_DOWNLOAD) {
        setupFailedOrDone(nullptr);
    }
}

void PurchaseScene::timerOnDownloadCancel()
{
    (void)IndicatorLayer::hide();
    // For a plain download a cancel is an end without error, so it takes the success path with its
    // own code.
    if (execMode_ == MODE_DOWNLOAD) {
        onDownloadEndSuccess(SUCCESS_CANCELLED);
    } else if (execMode_ == MODE_SETUP_DOWNLOAD) {
        setupFailedOrDone(nullptr);
    }
}

void PurchaseScene::setupFailedOrDone(const char* leading)
{
    // A setup download ends only when nothing is missing any more.
    if (!showSetupFailedDLDialog(leading)) {
        onDownloadEndSuccess(SUCCESS_DOWNLOADED);
    }
}

void PurchaseScene::timerOnDownloadStateCallback(int state)
{
    (void)IndicatorLayer::hide();
    // Indexed by the state number: 1 gives DIALOG_STORAGE, while 7 gives DIALOG_ERROR_3 with the
    // number 7 passed along. The mode stays set, so the operation is not over yet.
    static const PurchaseDialog kByState[] = {DIALOG_NETWORK, DIALOG_STORAGE, DIALOG_BROKEN_FILE,
                                              DIALOG_ERROR_3, DIALOG_ERROR_4, DIALOG_ERROR_5};
    // A state the table does not know is an error like 3 to 5 with its own number,
    // so that the operation can still be retried or given up.
    const bool known = state >= 0 && state < static_cast<int>(std::size(kByState));
    showDialog(known ? kByState[state] : DIALOG_ERROR_3, state);
}

// --- ends ----------------------------------------------------------------------------------

void PurchaseScene::onDownloadEndSuccess(SuccessDownload code)
{
    // The window may close itself on the first notice; it stays alive for the second.
    if (engine::RefPtr<SubWindowLayer> window{currentSubWindow()}; window.get() != nullptr) {
        window->onDownloadEndSuccess(code);
        // Only a declined offer reports false; a cancelled download or one with nothing to fetch
        // reports true.
        window->onDownloadEnd(code != SUCCESS_DECLINED);
    }
    // Comes after both notices, so a window that starts a new operation from inside one of them is
    // refused with -1.
    resetExecMode();
}

void PurchaseScene::onDownloadEndFailed(FailedDownload code)
{
    // Both calls go to the window read once at the start, even if the first one changes the slot.
    if (engine::RefPtr<SubWindowLayer> window{currentSubWindow()}; window.get() != nullptr) {
        window->onDownloadEndFailed(code);
        window->onDownloadEnd(true);
    }
    resetExecMode();
}

void PurchaseScene::onDownloadProgressOrigin(float progress)
{
    if (SubWindowLayer* window = currentSubWindow()) {
        window->onDownloadProgressOrigin(progress);
    }
}
