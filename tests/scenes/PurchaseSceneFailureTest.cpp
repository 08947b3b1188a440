// A content download that the downloader cannot finish: the dialog of each failure,
// the retry that goes on and the refusal that reports the failure.
#include "tests/scenes/PurchaseWorld.h"

#include "android/ContentDownloader.h"
#include "ui/IndicatorLayer.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using scenes_test::PurchaseWorld;

// One parameterised test drives a download of two archives into a failure, checks the dialog that
// follows, answers it and checks how the operation ends. Each FailureCase carries the step that
// breaks the download, the dialog text, the button to press and the end expected. The fault is set
// after serve and before the start, so it is in place for the first request. A retry is expected
// to succeed, which means a fault spoils one attempt and not the next.
constexpr const char* kRetry = "\nリトライしますか？";
constexpr const char* kFailed = "window failed 0, window end true, screen failed 0";
constexpr const char* kDone = "window success 0, window end true, screen success 0";

// Declared early because FailureCase names the fixture in breakIt, while the fixture needs the
// complete FailureCase as its parameter type.
class DownloadFailureTest;

struct FailureCase {
    const char* what;
    // Breaks the next download of the running test.
    std::function<void(DownloadFailureTest&)> breakIt;
    // A std::string, unlike its neighbours, because most texts are joined at run time from a
    // message and kRetry.
    std::string text;
    const char* caption;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.what;
}

class DownloadFailureTest : public PurchaseWorld, public ::testing::WithParamInterface<FailureCase> {
public:
    void dropConnection() { setFault("akari_voice01.zip", Fault::DropConnection); }
    void shortenArchive() { setFault("akari_voice01.zip", Fault::Shortened); }
    void removeArchive() { setFault("akari_voice01.zip", Fault::NotFound); }
    void noRoomForDownloads()
    {
        // Where the download folder would go there is a file.
        const std::filesystem::path folder = android_desktop::ContentDownloader::folder();
        // The parent must exist or the file could not be written. The unnamed stream closes at the
        // end of its statement, so the file is on disk before the download tries to make a folder
        // at that path.
        std::filesystem::create_directories(folder.parent_path());
        std::ofstream(folder) << "a file";
    }
    void reportState(int state) { failNextDownloadWith(state); }

};

TEST_P(DownloadFailureTest, TheDialogOfTheFailureLeadsOnByItsAnswer)
{
    const FailureCase& c = GetParam();
    runDownloadScreen();
    serve({{"akari_base.zip", kMiB}, {"akari_voice01.zip", kMiB}});
    c.breakIt(*this);
    ASSERT_EQ(screen->startExecModeDownload("akari_voice01", false), 0);
    ASSERT_TRUE(waitForDialog("ダウンロード可能なデータがあります。\nダウンロードを開始しますか？\n"
                              "(Wi-Fi環境でのダウンロードを推奨します)\nダウンロードサイズ: 2.0MB"));
    answer("はい");
    ASSERT_TRUE(waitForDialog(c.text));
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
    EXPECT_EQ(screen->getExecMode(), PurchaseScene::MODE_DOWNLOAD);
    // While the dialog waits for an answer the operation still counts as running and neither
    // listener has heard an end.
    EXPECT_EQ(ends(), "");

    answer(c.caption);
    // Only はい starts the download again and brings the indicator back; いいえ and 了解 end the
    // operation.
    if (std::string(c.caption) == "はい") {
        EXPECT_EQ(indicatorMessage(), "ダウンロードしています");
    }
    ASSERT_TRUE(stepUntil([&] { return screen->getExecMode() == PurchaseScene::kModeIdle; }));
    EXPECT_EQ(ends(), c.expected);
    // The second archive must be there exactly when the case ends in success.
    EXPECT_EQ(hasDownloaded("akari_voice01.zip"), std::string(c.expected) == kDone);
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
}

// One side has to be a std::string, since a literal and the pointer kRetry cannot be added.
const std::string kNetwork = std::string("ネットワークに接続できませんでした。\n通信環境の良い場所で再度お試しください。") + kRetry;
const std::string kBroken = std::string("ダウンロードしたファイルが破損しています。") + kRetry;

// A state without a message of its own shows its number negated, so state 9 reads (-9). The case
// without room has no retry question and a single button, so it can only end as failed.
INSTANTIATE_TEST_SUITE_P(
    Failures, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"dropped connection, retried",
                    [](DownloadFailureTest& world) { world.dropConnection(); },
                    kNetwork, "はい", kDone},
        FailureCase{"dropped connection, given up",
                    [](DownloadFailureTest& world) { world.dropConnection(); },
                    kNetwork, "いいえ", kFailed},
        FailureCase{"broken file, retried",
                    [](DownloadFailureTest& world) { world.shortenArchive(); },
                    kBroken, "はい", kDone},
        FailureCase{"broken file, given up",
                    [](DownloadFailureTest& world) { world.shortenArchive(); },
                    kBroken, "いいえ", kFailed},
        FailureCase{"archive missing on the server, retried",
                    [](DownloadFailureTest& world) { world.removeArchive(); },
                    std::string("エラーが発生しました。(-3)") + kRetry, "はい", kDone},
        FailureCase{"no room for the downloads",
                    [](DownloadFailureTest& world) { world.noRoomForDownloads(); },
                    "ストレージの空き容量が足りません。\n空き容量をご確認の上で再度お試しください。", "了解", kFailed},
        // States the desktop downloader never reports, from an Android part that does.
        FailureCase{"state 4, retried",
                    [](DownloadFailureTest& world) { world.reportState(4); },
                    std::string("エラーが発生しました。(-4)") + kRetry, "はい", kDone},
        FailureCase{"state 4, given up",
                    [](DownloadFailureTest& world) { world.reportState(4); },
                    std::string("エラーが発生しました。(-4)") + kRetry, "いいえ", kFailed},
        FailureCase{"unknown state 9, retried",
                    [](DownloadFailureTest& world) { world.reportState(9); },
                    std::string("エラーが発生しました。(-9)") + kRetry, "はい", kDone},
        FailureCase{"unknown state 6, given up",
                    [](DownloadFailureTest& world) { world.reportState(6); },
                    std::string("エラーが発生しました。(-6)") + kRetry, "いいえ", kFailed}),
    [](const ::testing::TestParamInfo<FailureCase>& caseInfo) { return PurchaseWorld::caseName(caseInfo.param.what); });

} // namespace
