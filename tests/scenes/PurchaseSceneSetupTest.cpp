// The setup download of the app's required data: its offer, and its failures that
// lead back to a retry until every archive is there.
#include "tests/scenes/PurchaseWorld.h"

#include "core/DownloadManager.h"
#include "core/PurchaseManager.h"
#include "core/Util.h"
#include "ui/DialogLayer.h"

#include <functional>

namespace {

using scenes_test::PurchaseWorld;

const std::string kOffer = "アプリに必要なデータをダウンロードします。\n"
                           "電波状況の良い場所で「開始」を押してダウンロードを開始してください。\n"
                           "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: 2.0MB";
const std::string kFailed = "ファイルのダウンロードに失敗しました。\n"
                            "ダウンロードが完了しないとアプリを開始できません。\n"
                            "電波状況の良い場所で「リトライ」を押してダウンロードを開始してください。\n"
                            "(Wi-Fi環境でのダウンロードを推奨します)";
constexpr const char* kDone = "window success 0, window end true, screen success 0";

class SetupDownloadTest : public PurchaseWorld {
protected:
    // The required archives of the sample set, 1 MiB each.
    void serveRequired() { serve({{"common_res.zip", kMiB}, {"akari_base.zip", kMiB}}); }
    bool ended() { return screen->getExecMode() == PurchaseScene::kModeIdle; }
    // A tap outside the frame leaves the one-button dialogs up.
    void tapOutsideKeeps(const std::string& text)
    {
        harness().tap({20.0f, 20.0f});
        harness().stepSeconds(0.5);
        EXPECT_NE(harness().findLabel(text), nullptr) << text;
    }
};

TEST_F(SetupDownloadTest, TheOfferStartsTheDownloadOfWhatIsMissing)
{
    runDownloadScreen();
    serveRequired();
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    EXPECT_EQ(screen->startExecModeSetupDownload(), -1);
    ASSERT_TRUE(waitForDialog(kOffer));
    tapOutsideKeeps(kOffer);
    answer("開始");
    EXPECT_EQ(indicatorMessage(), "ダウンロードしています");
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), kDone);
    EXPECT_TRUE(hasDownloaded("common_res.zip"));
    EXPECT_TRUE(hasDownloaded("akari_base.zip"));

    // Nothing left, the list not due: nothing to do.
    calls().clear();
    EXPECT_EQ(screen->startExecModeSetupDownload(), 1);
    settle();
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
    EXPECT_EQ(ends(), "");
}

TEST_F(SetupDownloadTest, AFetchedListWithNothingMissingEndsAtOnceWithCodeZero)
{
    runDownloadScreen();
    serveRequired();
    putDownloaded("common_res.zip", 1);
    putDownloaded("akari_base.zip", 1);
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), kDone);
    EXPECT_EQ(hits(listPath()), 1);
}

// The list cannot be fetched: with every archive there that is enough; without,
// the screen asks to check again until the list comes.
TEST_F(SetupDownloadTest, AnUnreachableListInsistsUnlessEverythingIsPresent)
{
    runDownloadScreen();
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
    putDownloaded("common_res.zip", 1);
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    const std::string check = "データの確認に失敗しました。\n確認が完了しないとアプリを開始できません。\n"
                              "電波状況の良い場所で「リトライ」を押して確認を開始してください。";
    ASSERT_TRUE(waitForDialog(check));
    tapOutsideKeeps(check);
    answer("リトライ");
    EXPECT_EQ(indicatorMessage(), "データを確認しています");
    ASSERT_TRUE(waitForDialog(check));

    // The server is back.
    serveRequired();
    answer("リトライ");
    ASSERT_TRUE(waitForDialog("アプリに必要なデータをダウンロードします。\n"
                              "電波状況の良い場所で「開始」を押してダウンロードを開始してください。\n"
                              "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: 1.0MB"));
    EXPECT_EQ(ends(), "");
    answer("開始");
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), kDone);
}

TEST_F(SetupDownloadTest, AnUnreachableListWithEverythingPresentEndsWithCodeFour)
{
    runDownloadScreen();
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
    putDownloaded("common_res.zip", 1);
    putDownloaded("akari_base.zip", 1);
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), "window success 4, window end true, screen success 4");
}

// Every failure of a setup download, a cancel too, shows the setup failure dialog
// (led by the failure's own line) until nothing is missing; it never ends failed.
class SetupFailureTest;

struct SetupFailure {
    const char* what;
    std::function<void(SetupFailureTest&)> breakIt;
    std::string leading;
};

class SetupFailureTest : public SetupDownloadTest, public ::testing::WithParamInterface<SetupFailure> {
public:
    void dropConnection() { setFault("akari_base.zip", Fault::DropConnection); }
    void reportState(int state) { failNextDownloadWith(state); }
    void holdSecond() { setFault("akari_base.zip", Fault::Held); }
};

void PrintTo(const SetupFailure& c, std::ostream* out)
{
    *out << c.what;
}

TEST_P(SetupFailureTest, TheFailureDialogRetriesUntilEverythingIsThere)
{
    const SetupFailure& c = GetParam();
    runDownloadScreen();
    serveRequired();
    c.breakIt(*this);
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    ASSERT_TRUE(waitForDialog(kOffer));
    answer("開始");
    if (c.leading.empty()) {
        // Cancelled once the first archive is in.
        ASSERT_TRUE(stepUntil([] { return indicatorPercent() == "50%"; }));
        DownloadManager::getInstance()->cancelDownload();
        // The late reply is dropped by the downloader; the retry's request comes after it.
        gate.open();
    }
    ASSERT_TRUE(waitForDialog(c.leading + kFailed));
    tapOutsideKeeps(c.leading + kFailed);
    EXPECT_EQ(ends(), "");
    answer("リトライ");
    EXPECT_EQ(indicatorMessage(), "ダウンロードしています");
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), kDone);
    EXPECT_TRUE(hasDownloaded("common_res.zip"));
    EXPECT_TRUE(hasDownloaded("akari_base.zip"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SetupFailureTest,
    ::testing::Values(
        SetupFailure{"dropped connection", [](SetupFailureTest& world) { world.dropConnection(); },
                     "ネットワークに接続できませんでした。\n"},
        SetupFailure{"state 4", [](SetupFailureTest& world) { world.reportState(4); },
                     "エラーが発生しました。(-4)\n"},
        SetupFailure{"unknown state 9", [](SetupFailureTest& world) { world.reportState(9); },
                     "エラーが発生しました。(-9)\n"},
        SetupFailure{"cancel", [](SetupFailureTest& world) { world.holdSecond(); }, ""}),
    [](const ::testing::TestParamInfo<SetupFailure>& caseInfo) { return PurchaseWorld::caseName(caseInfo.param.what); });

// A cancel after the missing archive has arrived some other way ends the setup.
TEST_F(SetupDownloadTest, ACancelWithNothingMissingAnyMoreEndsWithCodeZero)
{
    runDownloadScreen();
    serveRequired();
    setFault("akari_base.zip", Fault::Held);
    ASSERT_EQ(screen->startExecModeSetupDownload(), 0);
    ASSERT_TRUE(waitForDialog(kOffer));
    answer("開始");
    ASSERT_TRUE(stepUntil([] { return indicatorPercent() == "50%"; }));
    DownloadManager::getInstance()->cancelDownload();
    putDownloaded("akari_base.zip", 1);
    ASSERT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(ends(), kDone);
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
}

} // namespace
