// The dialogs of the download screens: the offers, the failures and their answers.
#include "scenes/PurchaseScene.h"

#include "core/DownloadManager.h"
#include "core/Util.h"
#include "ui/IndicatorLayer.h"

#include <initializer_list>

namespace {

// The format with each "%s" or "%d" taken by the next part, in order; inserted
// parts are not read again.
std::string fill(const char* format, std::initializer_list<std::string> parts)
{
    // Placeholders without a part stay in the text as they are, and surplus parts are dropped.
    // Reading c[1] is fine even at the last character, where it is the terminator. With the format
    // "%s-%d" and the parts "a%s" and "7" the result is "a%s-7".
    std::string text;
    auto part = parts.begin();
    for (const char* c = format; *c != '\0'; ++c) {
        if (c[0] == '%' && (c[1] == 's' || c[1] == 'd') && part != parts.end()) {
            text += *part++;
            // Steps onto the letter of the placeholder; the loop's own increment then steps past
            // it.
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

void showIfMade(DialogLayer* dialog)
{
    if (dialog != nullptr) {
        (void)dialog->show();
    }
}

constexpr const char* kRecommendWiFi = "(Wi-Fi環境でのダウンロードを推奨します)";

} // namespace

bool PurchaseScene::showWithNames(DialogLayer* dialog, const std::string& names)
{
    // The names must be in the dialog before it is shown, because onDialogClosed reads them back
    // with getOptionString and downloads exactly what was offered.
    if (dialog == nullptr) {
        return false;
    }
    dialog->setOption(names);
    return dialog->show();
}

std::string PurchaseScene::setupMissing(uint64_t* totalSize) const
{
    // An empty result means nothing is missing, and both setup dialogs then show nothing.
    // totalSize may be null when the caller has no use for the size.
    DownloadManager* manager = DownloadManager::getInstance();
    return manager->unitDownloadFileNames(manager->getAvailableDownloadDataPathList(setupList_, nullptr), totalSize);
}

bool PurchaseScene::showDLDialog(PurchaseDialog id, const std::vector<std::string>& archives, const char* leading)
{
    DownloadManager* manager = DownloadManager::getInstance();
    uint64_t size = 0;
    // Names and size come from the same call, so the size in the message belongs to the names the
    // dialog carries.
    const std::string names =
        manager->unitDownloadFileNames(manager->getAvailableDownloadDataPathList(archives, nullptr), &size);
    if (names.empty()) {
        return false;
    }
    // The message grows by passing the text so far as a part, never as the format, so a percent
    // sign in the leading text is not taken for a placeholder.
    std::string message = leading != nullptr ? fill("%s\n\n", {leading}) : std::string();
    message = fill("%sダウンロード可能なデータがあります。\nダウンロードを開始しますか？", {message});
    message = fill("%s\n%s\nダウンロードサイズ: %s", {message, kRecommendWiFi, Util::getFileSizeFormat(size)});
    return showWithNames(DialogLayer::createYN(message.c_str(), this, id), names);
}

bool PurchaseScene::showSetupDLDialog()
{
    uint64_t size = 0;
    const std::string names = setupMissing(&size);
    if (names.empty()) {
        return false;
    }
    std::string message = "アプリに必要なデータをダウンロードします。\n";
    message = fill("%s電波状況の良い場所で「開始」を押してダウンロードを開始してください。\n", {message});
    message = fill("%s%s\nダウンロードサイズ: %s", {message, kRecommendWiFi, Util::getFileSizeFormat(size)});
    DialogLayer* dialog = DialogLayer::create(message.c_str(), "開始", nullptr, nullptr, this, DIALOG_SETUP);
    if (dialog != nullptr) {
        // The one button is the only answer, as onDialogClosed starts the download for this id
        // without looking at the result.
        dialog->closeOnTouchOutside = false;
    }
    return showWithNames(dialog, names);
}

bool PurchaseScene::showSetupFailedDLDialog(const char* leading)
{
    // The list is worked out again after the failure, so the retry asks only for what is still
    // missing.
    const std::string names = setupMissing(nullptr);
    if (names.empty()) {
        return false;
    }
    std::string message = leading != nullptr ? fill("%s\n", {leading}) : std::string();
    message = fill("%sファイルのダウンロードに失敗しました。\nダウンロードが完了しないとアプリを開始できません。\n", {message});
    message = fill("%s電波状況の良い場所で「リトライ」を押してダウンロードを開始してください。\n", {message});
    message = fill("%s%s", {message, kRecommendWiFi});
    // Shares its id with the first setup dialog, so the retry button takes the same path in
    // onDialogClosed.
    DialogLayer* dialog = DialogLayer::create(message.c_str(), "リトライ", nullptr, nullptr, this, DIALOG_SETUP);
    if (dialog != nullptr) {
        dialog->closeOnTouchOutside = false;
    }
    return showWithNames(dialog, names);
}

void PurchaseScene::showDialog(PurchaseDialog id, int number)
{
    later([this, id, number] { timerShowDialog(id, number); });
}

void PurchaseScene::timerShowDialog(PurchaseDialog id, int number)
{
    // During setup only this sentence is used, as the leading text of the setup dialog; the format
    // around it serves ordinary downloads.
    std::string first;
    const char* format = "%s\nリトライしますか？";
    switch (id) {
    // The two list failures build their own dialogs and return, so they never reach the setup
    // branch below.
    case DIALOG_LIST_FAILED:
        showIfMade(DialogLayer::createOK("情報の取得に失敗しました。", this, id));
        return;
    case DIALOG_SETUP_LIST_FAILED: {
        const std::string message =
            fill("%s電波状況の良い場所で「リトライ」を押して確認を開始してください。",
                 {"データの確認に失敗しました。\n確認が完了しないとアプリを開始できません。\n"});
        DialogLayer* dialog = DialogLayer::create(message.c_str(), "リトライ", nullptr, nullptr, this, id);
        if (dialog != nullptr) {
            dialog->closeOnTouchOutside = false;
        }
        showIfMade(dialog);
        return;
    }
    case DIALOG_NETWORK:
        first = "ネットワークに接続できませんでした。";
        format = "%s\n通信環境の良い場所で再度お試しください。\nリトライしますか？";
        break;
    case DIALOG_STORAGE:
        first = "ストレージの空き容量が足りません。";
        format = "%s\n空き容量をご確認の上で再度お試しください。";
        break;
    case DIALOG_BROKEN_FILE:
        first = "ダウンロードしたファイルが破損しています。";
        break;
    case DIALOG_ERROR_3:
    case DIALOG_ERROR_4:
    case DIALOG_ERROR_5:
        // The minus sign belongs to the format: the number 3 is shown as "(-3)".
        first = fill("エラーが発生しました。(-%d)", {std::to_string(number)});
        break;
    default:
        return;
    }
    // Setup cannot be declined, so its failures lead to the setup retry dialog, or to the end when
    // nothing is missing any more.
    if (execMode_ == MODE_SETUP_DOWNLOAD) {
        setupFailedOrDone(first.c_str());
        return;
    }
    const std::string message = fill(format, {first});
    // Full storage gets a plain OK, since its text asks no question; the other failures offer yes
    // or no.
    DialogLayer* dialog = id == DIALOG_STORAGE ? DialogLayer::createOK(message.c_str(), this, id)
                                               : DialogLayer::createYN(message.c_str(), this, id);
    showIfMade(dialog);
}

void PurchaseScene::onDialogClosed(DialogLayer* dialog, int dialogId, int result)
{
    if (dialogId < kFirstDialogId || dialogId > kLastDialogId) {
        return;
    }
    std::string names;
    switch (dialogId) {
    case DIALOG_LIST_FAILED:
        resetExecMode();
        break;
    case DIALOG_NETWORK:
    case DIALOG_BROKEN_FILE:
    case DIALOG_ERROR_3:
    case DIALOG_ERROR_4:
    case DIALOG_ERROR_5:
        // 0 is the yes answer. Any other result goes through the same handler as a failure notice
        // from the Android part, so both end the operation alike.
        if (result == 0) {
            (void)IndicatorLayer::barShow("ダウンロードしています");
            DownloadManager::getInstance()->retryDownload();
        } else {
            onDownloadFailed();
        }
        break;
    case DIALOG_STORAGE:
        onDownloadFailed();
        break;
    case DIALOG_DOWNLOAD_OFFER:
        // Declining counts as an end without error, told apart by its code.
        if (result != 0) {
            onDownloadEndSuccess(SUCCESS_DECLINED);
        } else if (dialog != nullptr && dialog->getOptionString(&names)) {
            startDownload(names);
        }
        break;
    case DIALOG_SETUP:
        // Serves both the first setup offer and its retry.
        if (dialog != nullptr && dialog->getOptionString(&names)) {
            startDownload(names);
        }
        break;
    case DIALOG_SETUP_LIST_FAILED:
        // Connects directly instead of asking startGetFileList, which fetches only when the list
        // is due.
        connectGetFileList();
        break;
    default:
        break;
    }
}
