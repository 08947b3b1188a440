/*
 * Exercises the download bridge: requests and queries go out to a fake Android class, notices come
 * back through the exported Java functions to a single listener, and two further Java functions
 * store and read file versions in the save data. The first request creates the bridge, which tells
 * Android that it has started, and releasing it tells Android that it has ended. The bridge, the
 * save manager, the file utilities and the platform layer are process-wide, so each test starts
 * with its own folder and save data and drops all of them at the end.
 */
#include "core/AppNativeDownload.h"

#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using engine::PlatformValue;
using test_support::FakeAndroidClass;
using test_support::RecordingDownload;

// The fakes must carry the name the bridge asks for. Under another one the bridge would find no
// class and every call would end in its failure value.
constexpr const char* kClass = "AppNativeDownloadAndroid";

class AppNativeDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save file goes to the writable path, so this is set before anything can be saved.
        // Each test thus has a folder without an earlier save file.
        engine::FileUtils::getInstance()->setWritablePath(dir.str());
        // An empty "download" map is the whole save data: the place for versions exists, but no
        // file has one yet.
        SaveManager::getInstance()->getSaveData() = engine::ValueMap{{"download", engine::Value(engine::ValueMap{})}};
    }
    void TearDown() override
    {
        // Releasing the bridge makes a platform call of its own, AndroidNativeDownloadEnd, and
        // therefore comes before the platform layer is reset.
        AppNativeDownload::releaseInstance();
        SaveManager::releaseInstance();
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
    }

    // Looks for the file on disk, so versions that are only held in memory do not count as saved.
    bool saveFileWritten() const
    {
        return std::filesystem::exists(dir.str() + SaveFileUtil::kScrambledFileName);
    }

    // As a member it outlives TearDown, so the folder is still there while the save manager is
    // released.
    test_support::TempDir dir;
};

// Version and size fail with -1, which keeps a failure apart from a real 0. The requests return
// nothing, so they only have to come back.
TEST_F(AppNativeDownloadTest, WithoutTheAndroidClassEveryOperationGivesItsFailureValue)
{
    AppNativeDownload::connectGetFileList("http://x/list");
    AppNativeDownload::startDownload("http://x/list", "http://x/", "a.zip");
    AppNativeDownload::retryDownload();
    AppNativeDownload::cancelDownload();
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("a.zip"), -1);
    EXPECT_EQ(AppNativeDownload::getResourceStatusFileSize("a.zip"), -1);
    EXPECT_EQ(AppNativeDownload::getResourceDownloadPath(), "");
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("a.zip"));
    EXPECT_FALSE(AppNativeDownload::removeFileAtResourceDownloadPath("a.zip"));
    EXPECT_EQ(AppNativeDownload::getDownloadFileNamesAtResourceDownloadPath(), "");
}

// The counts cover the whole life of one instance: one start notice however many requests follow,
// and one end notice however often it is released.
TEST_F(AppNativeDownloadTest, RequestsCarryTheirArgumentsAndTheBridgeTellsItsLifetime)
{
    FakeAndroidClass android(kClass);
    android.on("AndroidNativeDownloadInit", "()V", PlatformValue())
        .on("AndroidNativeDownloadEnd", "()V", PlatformValue())
        .on("AndroidNativeConnectGetFileList", "(Ljava/lang/String;)V", PlatformValue())
        .on("AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            PlatformValue())
        .on("AndroidNativeRetryDownload", "()V", PlatformValue())
        .on("AndroidNativeCancelDownload", "()V", PlatformValue())
        .on("AndroidNativeGetResourceStatusVersion", "(Ljava/lang/String;)I", PlatformValue(3))
        .on("AndroidNativeGetResourceStatusFileSize", "(Ljava/lang/String;)I", PlatformValue(1024))
        .on("AndroidNativeGetResourceDownloadPath", "()Ljava/lang/String;", PlatformValue("/data/download"))
        .on("AndroidNativeGetDownloadFileNamesAtResourceDownloadPath", "()Ljava/lang/String;",
            PlatformValue(nullptr));

    AppNativeDownload::connectGetFileList("http://x/list.json");
    AppNativeDownload::startDownload("http://x/list.json", "http://x/", "a.zip,b.zip");
    AppNativeDownload::retryDownload();
    AppNativeDownload::cancelDownload();
    // Nothing created the bridge before the first request, and the three requests after it used
    // the same instance.
    EXPECT_EQ(android.count("AndroidNativeDownloadInit"), 1u);
    EXPECT_EQ(android.argsOf("AndroidNativeConnectGetFileList"), "\"http://x/list.json\"");
    // The file names travel as one string joined by commas, not as a list.
    EXPECT_EQ(android.argsOf("AndroidNativeStartDownload"), "\"http://x/list.json\",\"http://x/\",\"a.zip,b.zip\"");
    EXPECT_EQ(android.count("AndroidNativeRetryDownload"), 1u);
    EXPECT_EQ(android.count("AndroidNativeCancelDownload"), 1u);

    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("a.zip"), 3);
    EXPECT_EQ(AppNativeDownload::getResourceStatusFileSize("a.zip"), 1024);
    EXPECT_EQ(android.argsOf("AndroidNativeGetResourceStatusFileSize"), "\"a.zip\"");
    EXPECT_EQ(AppNativeDownload::getResourceDownloadPath(), "/data/download");
    EXPECT_EQ(AppNativeDownload::getDownloadFileNamesAtResourceDownloadPath(), ""); // a null answer

    // The first release ends the instance and tells Android. The second finds none, so the count
    // stays at 1.
    AppNativeDownload::releaseInstance();
    EXPECT_EQ(android.count("AndroidNativeDownloadEnd"), 1u);
    AppNativeDownload::releaseInstance(); // safe without an instance
    EXPECT_EQ(android.count("AndroidNativeDownloadEnd"), 1u);
}

TEST_F(AppNativeDownloadTest, RemovingPassesOnTheAndroidAnswerAndNamesNeverLeaveTheFolder)
{
    // With both answers, a bridge that always returned the same value for "a.zip" would fail one
    // of the two rounds. The fake is made anew in each round, so the counts start from 0.
    for (bool answer : {true, false}) {
        FakeAndroidClass android(kClass);
        // The fake would say that any file exists, so a false for the names below can only come
        // from the bridge's own check.
        android.on("AndroidNativeRemoveFileAtResourceDownloadPath", "(Ljava/lang/String;)Z", PlatformValue(answer))
            .on("AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z", PlatformValue(true));
        EXPECT_EQ(AppNativeDownload::removeFileAtResourceDownloadPath("a.zip"), answer);
        // Refused are the empty name, the two dot names, and names with a slash, a backslash or
        // two dots in a row. "a..zip" falls under the last rule although it would stay inside the
        // folder.
        for (const char* name : {"", ".", "..", "../a.zip", "sub/a.zip", "a\\b.zip", "a..zip"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(AppNativeDownload::removeFileAtResourceDownloadPath(name));
            EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath(name));
        }
        // The one call is the "a.zip" above; none of the refused names got as far as Android.
        EXPECT_EQ(android.count("AndroidNativeRemoveFileAtResourceDownloadPath"), 1u);
        EXPECT_EQ(android.count("AndroidNativeFileExistsAtResourceDownloadPath"), 0u);
        // The explicit length 3 keeps the zero byte inside the string. Without it the name would
        // end at "a" and pass as an ordinary one.
        EXPECT_FALSE(AppNativeDownload::removeFileAtResourceDownloadPath(std::string("a\0b", 3)));
    }
}

TEST_F(AppNativeDownloadTest, AnAndroidExceptionGivesTheFailureValue)
{
    FakeAndroidClass android(kClass);
    android.throwing("AndroidNativeGetResourceStatusVersion", "(Ljava/lang/String;)I")
        .throwing("AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z")
        .throwing("AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(AppNativeDownload::getResourceStatusVersion("a.zip"), -1);
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("a.zip"));
    // This request has no return value to show the failure, so the check that no exception is left
    // pending covers it.
    AppNativeDownload::startDownload("l", "b", "a.zip");
    EXPECT_FALSE(engine::PlatformCall::exceptionCheck());
}

TEST_F(AppNativeDownloadTest, NoticesReachOnlyTheRegisteredListener)
{
    // Before the bridge exists and while nobody listens, notices are dropped.
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    RecordingDownload first;
    AppNativeDownload::getInstance();
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadCancelCallback();

    AppNativeDownload::setDownloadCallBack(&first);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(0, "Tue, 15 Nov 1994 08:12:31 GMT");
    // A null date is handed on as an empty string, which is why the expected entry "list -1 " ends
    // in a space.
    Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(-1, nullptr);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadProgressCallback(0.25f);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadStateCallback(4);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadCancelCallback();
    EXPECT_EQ(first.events, (std::vector<std::string>{"list 0 Tue, 15 Nov 1994 08:12:31 GMT", "list -1 ", "state 4",
                                                      "success", "cancel"}));
    // Progress is recorded apart from the other events, so it is missing from the list above. 0.25
    // has an exact float value, which makes the plain comparison reliable.
    EXPECT_EQ(first.progress, std::vector<float>{0.25f});

    // The last registration wins; a listener going away clears only its own.
    auto second = std::make_unique<RecordingDownload>();
    {
        // The bystander is registered, replaced and then destroyed. Its destructor must leave the
        // newer registration alone.
        RecordingDownload bystander;
        AppNativeDownload::setDownloadCallBack(&bystander);
        AppNativeDownload::setDownloadCallBack(second.get());
    }
    EXPECT_EQ(AppNativeDownload::getDownloadCallBack(), second.get());
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    EXPECT_EQ(second->events, std::vector<std::string>{"success"});
    // Here the registered listener itself is destroyed, so the registration has to become null
    // before the next notice arrives.
    second.reset();
    EXPECT_EQ(AppNativeDownload::getDownloadCallBack(), nullptr);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    // The first listener was replaced earlier and does not get its place back when the later one
    // goes.
    EXPECT_EQ(first.events.size(), 5u);
    AppNativeDownload::setDownloadCallBack(&first);
    // Setting null unregisters a listener that is still alive, so it receives nothing more.
    AppNativeDownload::setDownloadCallBack(nullptr);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    EXPECT_EQ(first.events.size(), 5u);
}

// The Java function answers 1 for a stored version and 0 for a refused one. An empty or null name
// and a negative version are refused.
TEST_F(AppNativeDownloadTest, DownloadVersionsAreStoredAndTheSaveFileWrittenEitherWay)
{
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion("", 1), 0);
    // The folder was empty before, so this file comes from the refused call itself.
    EXPECT_TRUE(saveFileWritten());
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion(nullptr, 1), 0);
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion("a.zip", -1), 0);
    // -1 is the answer for a file without a version, so the refused -1 has left no entry that
    // could be mistaken for one.
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_getDownloadDataVersion("a.zip"), -1);

    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion("a.zip", 3), 1);
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_getDownloadDataVersion("a.zip"), 3);
    EXPECT_EQ(Java_jp_characlock_app_AppNativeDownloadAndroid_getDownloadDataVersion(nullptr), -1);

    // What was written is what a later run reads.
    engine::ValueMap reloaded;
    // The file is read into a separate map which then replaces the data in memory. The 3 found
    // below has therefore gone through the disk and is not the value still held from the call
    // above.
    ASSERT_TRUE(SaveManager::getInstance()->loadSaveData(&reloaded));
    SaveManager::getInstance()->getSaveData() = reloaded;
    EXPECT_EQ(SaveManager::getInstance()->getDownloadDataVersion("a.zip"), 3);
}

} // namespace
