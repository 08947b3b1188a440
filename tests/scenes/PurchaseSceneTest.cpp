// Content downloads on a downloading screen, as a person sees them: the offer, the
// indicator, the ends heard by the sub-window and the screen.
#include "tests/scenes/PurchaseWorld.h"

#include "core/AppNativeDownload.h"
#include "core/DownloadManager.h"
#include "core/PurchaseManager.h"
#include "core/Util.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"

#include <algorithm>

namespace {

using scenes_test::PurchaseWorld;
using Names = std::vector<std::string>;

// The archives of the pack "akari_voice01": the character's and the pack's own.
const Names kAkariVoice{"akari_base.zip", "akari_voice01.zip"};

std::string offer(const std::string& size)
{
    return "ダウンロード可能なデータがあります。\nダウンロードを開始しますか？\n"
           "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: " + size;
}

class PurchaseSceneTest : public PurchaseWorld {
protected:
    bool dialogShown() { return harness().findFirst<DialogLayer>() != nullptr; }
    bool logHas(const std::string& call) { return calls().count(call) > 0; }
    // Serves the two archives of "akari_voice01" at 1 MiB each, and others given.
    void serveAkariVoice(const std::vector<Archive>& more = {})
    {
        std::vector<Archive> archives{{"akari_base.zip", kMiB}, {"akari_voice01.zip", kMiB}};
        archives.insert(archives.end(), more.begin(), more.end());
        serve(archives);
    }
};

TEST_F(PurchaseSceneTest, NothingToDoReturnsOneAndShowsNothing)
{
    runDownloadScreen();
    serveAkariVoice();
    EXPECT_EQ(screen->startExecModeDownload("", false), -1);
    EXPECT_EQ(screen->startExecModeDownload(Names{}, false), -1);

    // Up to date and the list fetched a moment ago.
    putDownloaded("akari_base.zip", 1);
    putDownloaded("akari_voice01.zip", 1);
    PurchaseManager::saveSuccessTimeConnectFileList();
    EXPECT_EQ(screen->startExecModeDownload("akari_voice01", false), 1);
    settle();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
    EXPECT_EQ(screen->getExecMode(), PurchaseScene::kModeIdle);
    EXPECT_EQ(hits(listPath()), 0);
    EXPECT_EQ(log(), "");
}

// The list due and the server unreachable: what is already there is enough;
// otherwise the download stops with a notice and no end is reported.
TEST_F(PurchaseSceneTest, AnUnreachableListIsEnoughOnlyWhenEveryArchiveIsPresent)
{
    runDownloadScreen();
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
    putDownloaded("akari_base.zip", 1);
    for (const bool allPresent : {true, false}) {
        SCOPED_TRACE(allPresent ? "all present" : "one missing");
        calls().clear();
        if (allPresent) {
            putDownloaded("akari_voice01.zip", 1);
        }
        const Names archives{allPresent ? "akari_voice01.zip" : "akari_voice02.zip", "akari_base.zip"};
        ASSERT_EQ(screen->startExecModeDownloadOrigin(archives, false), 0);
        EXPECT_EQ(indicatorMessage(), "データを確認しています");
        EXPECT_FALSE(IndicatorLayer::getIndicator()->hasBar());
        if (allPresent) {
            ASSERT_TRUE(stepUntil([&] { return logHas("screen success 4"); }));
            EXPECT_EQ(log(), "window success 4, window end true, screen success 4");
        } else {
            ASSERT_TRUE(waitForDialog("情報の取得に失敗しました。"));
            answer("了解");
            EXPECT_EQ(log(), "");
        }
        EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
        EXPECT_EQ(screen->getExecMode(), PurchaseScene::kModeIdle);
    }
}

// The offer of 2 x 1 MiB, accepted: the list is fetched first, the bar shows the
// download, and the end reaches the window (when there is one) and the screen.
class AcceptedOfferTest : public PurchaseSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AcceptedOfferTest, DownloadsWithTheBarAndEndsWithCodeZero)
{
    const bool withWindow = GetParam();
    runDownloadScreen(withWindow);
    serveAkariVoice();
    ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
    EXPECT_EQ(indicatorMessage(), "データを確認しています");
    ASSERT_TRUE(waitForDialog(offer("2.0MB")));
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);

    answer("はい");
    ASSERT_NE(IndicatorLayer::getIndicator(), nullptr);
    EXPECT_TRUE(IndicatorLayer::getIndicator()->hasBar());
    EXPECT_EQ(indicatorMessage(), "ダウンロードしています");
    ASSERT_TRUE(stepUntil([&] { return logHas("screen success 0"); }));
    EXPECT_EQ(log(), withWindow ? "window success 0, window end true, screen success 0" : "screen success 0");
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
    for (const std::string& name : kAkariVoice) {
        EXPECT_TRUE(hasDownloaded(name)) << name;
    }
    if (withWindow) {
        const std::vector<float>& progress = window()->progress;
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    }
    EXPECT_FALSE(PurchaseManager::isNeedConnectFileList());
    EXPECT_EQ(hits(listPath()), 1);

    // Now up to date, and the list not due.
    calls().clear();
    EXPECT_EQ(screen->startExecModeDownload("akari_voice01", false), 1);
    settle();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(log(), "");
}

INSTANTIATE_TEST_SUITE_P(SubWindow, AcceptedOfferTest, ::testing::Bool());

TEST_F(PurchaseSceneTest, DecliningTheOfferEndsWithCodeTwo)
{
    runDownloadScreen();
    serveAkariVoice();
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "a tap outside the frame" : "いいえ");
        calls().clear();
        ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
        ASSERT_TRUE(waitForDialog(offer("2.0MB")));
        if (outside) {
            harness().tap({20.0f, 20.0f});
            harness().stepSeconds(0.5);
        } else {
            answer("いいえ");
        }
        EXPECT_EQ(log(), "window success 2, window end false, screen success 2");
        EXPECT_EQ(screen->getExecMode(), PurchaseScene::kModeIdle);
    }
    settle();
    EXPECT_FALSE(hasDownloaded("akari_base.zip"));
}

// Above 4 GiB the size still reads right: three archives of 1.5 GiB, listed only.
TEST_F(PurchaseSceneTest, AnOfferAboveFourGiBShowsItsWholeSize)
{
    runDownloadScreen();
    const uint64_t size = 3 * kMiB * 512;
    serve({{"akari_base.zip", size, 1, false}, {"akari_voice01.zip", size, 1, false},
           {"akari_voice02.zip", size, 1, false}});
    ASSERT_EQ(screen->startExecModeDownload(Names{"akari_voice01", "akari_voice02"}, false), 0);
    ASSERT_TRUE(waitForDialog(offer("4.5GB")));
    answer("いいえ");
    EXPECT_EQ(log(), "window success 2, window end false, screen success 2");
}

TEST_F(PurchaseSceneTest, ACancelledDownloadEndsWithCodeThreeAndTheWindowSawItsProgress)
{
    runDownloadScreen();
    serveAkariVoice();
    setFault("akari_voice01.zip", Fault::Held);
    ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
    ASSERT_TRUE(waitForDialog(offer("2.0MB")));
    answer("はい");
    // The first archive is in; the second one's reply is held.
    ASSERT_TRUE(stepUntil([] { return indicatorPercent() == "50%"; }));
    EXPECT_EQ(window()->progress, (std::vector<float>{0.25f, 0.5f}));

    DownloadManager::getInstance()->cancelDownload();
    ASSERT_TRUE(stepUntil([&] { return logHas("screen success 3"); }));
    EXPECT_EQ(log(), "window success 3, window end true, screen success 3");
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
    EXPECT_TRUE(hasDownloaded("akari_base.zip"));
    EXPECT_FALSE(hasDownloaded("akari_voice01.zip"));
}

// While one operation runs, a second start is refused before it fetches or offers
// anything, and the first goes on with its own archives.
TEST_F(PurchaseSceneTest, ASecondStartWhileOneRunsChangesNothing)
{
    runDownloadScreen();
    serveAkariVoice({{"shion_base.zip", kMiB}, {"shion_voice01.zip", kMiB}});
    ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
    EXPECT_EQ(screen->startExecModeDownload("shion_voice01", false), -1);
    EXPECT_EQ(screen->startExecModeSetupDownload(), -1);
    EXPECT_EQ(screen->getPendingArchives(), kAkariVoice);

    ASSERT_TRUE(waitForDialog(offer("2.0MB")));
    EXPECT_EQ(screen->startExecModeDownload("shion_voice01", false), -1);
    harness().stepSeconds(0.5);
    EXPECT_EQ(harness().findAll<DialogLayer>().size(), 1u);
    EXPECT_EQ(hits(listPath()), 1);

    answer("はい");
    ASSERT_TRUE(stepUntil([&] { return logHas("screen success 0"); }));
    EXPECT_TRUE(hasDownloaded("akari_voice01.zip"));
    EXPECT_FALSE(hasDownloaded("shion_voice01.zip"));
    EXPECT_EQ(hits("/production/android/shion_base.zip"), 0);
}

// Leaving the screen hands the downloader's notices to no one.
TEST_F(PurchaseSceneTest, LeavingTheScreenUnregistersItFromTheDownloader)
{
    runDownloadScreen();
    EXPECT_EQ(AppNativeDownload::getDownloadCallBack(), screen);
    ASSERT_TRUE(screen->changeScene(factory("next"), false, false));
    EXPECT_EQ(AppNativeDownload::getDownloadCallBack(), nullptr);
}

} // namespace
