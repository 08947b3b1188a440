/*
 * Checks how DownloadManager turns resource keys into archive names, decides which archives are
 * due and hands requests to the Android part. Keys are looked up in JSON tables written to a
 * temporary folder, the state of the archives comes from FakeDownloader through PlatformCall, and
 * the versions already fetched come from the save data. All of these are reached through
 * singletons, so SetUp fills them and TearDown releases them for the next test. Tests fill the
 * fake's maps after it is installed, because the registered calls read them at the time of asking.
 */
#include "core/DownloadManager.h"

#include "core/AppNativeDownload.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "save/SaveManager.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

using engine::PlatformValue;
using Args = std::vector<PlatformValue>;
using Archives = std::vector<DownloadManager::_tagDLResource>;
using Names = std::vector<std::string>;

// The Android part as the planning sees it: per archive whether it is in the
// download folder and the server's version and size; everything asked is counted.
struct FakeDownloader {
    // An archive counts as present only if it is listed here with true; a missing name and a false
    // entry mean the same.
    std::map<std::string, bool> present;
    // Server version by archive name; a name left out is answered with -1, the answer for unknown.
    std::map<std::string, int> version;
    std::map<std::string, int> size;
    // One count per name, shared by the version, size and presence calls, so a test that looks at
    // it has to clear it after earlier queries.
    std::map<std::string, int> asked;

    // Registers the three status queries. The handlers keep pointers into this object, so it must
    // stay in place until PlatformCall is reset, which TearDown does before the fixture's members
    // are destroyed.
    void install()
    {
        const std::string path = "jp/characlock/app/AppNativeDownloadAndroid";
        // Builds the handler for either number table. The table is captured by reference, not
        // copied, so values assigned later in a test are seen.
        auto lookup = [this](std::map<std::string, int>& table) {
            return [this, &table](const Args& a) {
                const std::string name = a.at(0).asStringOrEmpty();
                ++asked[name];
                auto it = table.find(name);
                return PlatformValue(it != table.end() ? it->second : -1);
            };
        };
        ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(path, "AndroidNativeGetResourceStatusVersion",
                                                               "(Ljava/lang/String;)I", lookup(version)));
        ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(path, "AndroidNativeGetResourceStatusFileSize",
                                                               "(Ljava/lang/String;)I", lookup(size)));
        ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
            path, "AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z", [this](const Args& a) {
                const std::string name = a.at(0).asStringOrEmpty();
                ++asked[name];
                // The count is tested first because operator[] would otherwise insert every name
                // that is asked for.
                return PlatformValue(present.count(name) > 0 && present[name]);
            }));
    }
};

// Tables written for the case: two characters whose pack and costume entries
// share archives, keys without lists, and the setup list; the master data is the
// bundled one (characters akari and tsubame, their packs and costumes).
class DownloadManagerTest : public ::testing::Test {
protected:
    // Builds a complete resource folder and points the file, save and platform singletons at it.
    // The folders have to exist before the tables are written, because ofstream does not create
    // them.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.str() + "json");
        std::filesystem::copy_file(test_support::resourceDir() + "json/relative_table.json",
                                   dir.str() + "json/relative_table.json");
        // The name shared.zip stands in three lists, which lets the tests tell plain concatenation
        // from merging. The last two entries cover a key without a download list and a list that
        // is present but empty.
        write("json/resource_table.json", R"({
            "akari": {"download": ["akari_base.zip", "shared.zip"], "search": ["akari_base.zip"]},
            "akari_base": {"download": ["akari_base.zip"]},
            "akari_voice01": {"download": ["shared.zip", "akari_voice01.zip"]},
            "akari_c01": {"download": ["akari_c01.zip"]},
            "tsubame": {"download": ["tsubame_base.zip"]},
            "tsubame_base": {"download": ["tsubame_base.zip", "shared.zip"]},
            "no_download": {"search": ["x.zip"]},
            "empty_search": {"search": []}
        })");
        write("json/setup_download_list_android.json", R"({
            "require_list": ["common_res.zip", "akari_base.zip"],
            "optional_list": ["tsubame_base.zip"],
            "file_info": {"common_res.zip": {"version": 2}}
        })");
        auto* files = engine::FileUtils::getInstance();
        // Resources and writable files share the temporary folder, so neither the bundled tables
        // nor real save files are touched.
        files->setResourceRoot(dir.str());
        files->setSearchPaths({"json/"});
        files->setWritablePath(dir.str());
        // Replaces the whole save data with an empty download section, so no archive has a
        // recorded version until a test sets one.
        SaveManager::getInstance()->getSaveData() = engine::ValueMap{{"download", engine::Value(engine::ValueMap{})}};
        android.install();
    }
    // Releases each singleton the test has touched, since one left over would carry its tables,
    // versions or handlers into the next test.
    void TearDown() override
    {
        DownloadManager::releaseInstance();
        AppNativeDownload::releaseInstance();
        JsonTableManager::releaseInstance();
        SaveManager::releaseInstance();
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
        // The base address is static in Util and one test changes it, so the value read when the
        // fixture was built goes back.
        Util::setServerBaseURL(savedBase);
    }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir.str() + name, std::ios::binary) << text;
    }
    static Names names(const Archives& list) { return DownloadManager::getResourceFileTableToList(list); }

    // Bound while the fixture is constructed, before SetUp has set any paths. It must not be used
    // once TearDown has released the instance.
    DownloadManager& manager = *DownloadManager::getInstance();
    FakeDownloader android;
    test_support::TempDir dir;
    // Read at construction, before a test body can change the address.
    std::string savedBase = Util::getServerBaseURL();
};

TEST_F(DownloadManagerTest, OnlyMissingAndOutdatedArchivesAreDownloaded)
{
    // A is absent, so it is due with 1000 bytes. B is present, but the server has version 3
    // against the saved 2, which adds 200. C has version 3 on both sides and D has no known server
    // version, so both stay out and the total is 1200.
    android.present = {{"B", true}, {"C", true}, {"D", true}};
    android.version = {{"A", 1}, {"B", 3}, {"C", 3}};
    android.size = {{"A", 1000}, {"B", 200}, {"C", 30}, {"D", 4}};
    SaveManager::getInstance()->setDownloadDataVersion("B", 2);
    SaveManager::getInstance()->setDownloadDataVersion("C", 3);

    // Starts at a value other than zero to show that the total is overwritten and not added to.
    uint64_t total = 7;
    EXPECT_EQ(manager.getAvailableDownloadDataPathList({"A", "B", "C", "D"}, &total), (Names{"A", "B"}));
    EXPECT_EQ(total, 1200u);
    EXPECT_EQ(manager.getAvailableDownloadDataPathList({"A"}, nullptr), Names{"A"});

    // The total is written also when nothing is due; an unknown size adds nothing.
    total = 7;
    EXPECT_TRUE(manager.getAvailableDownloadDataPathList({"C", "D"}, &total).empty());
    EXPECT_EQ(total, 0u);
    // E is in none of the maps: being absent makes it due, while its size of -1 must not lower the
    // total.
    EXPECT_EQ(manager.getAvailableDownloadDataPathList({"E"}, &total), Names{"E"});
    EXPECT_EQ(total, 0u);
}

TEST_F(DownloadManagerTest, SizesAreSummedWithoutWrappingAtFourGigabytes)
{
    // Each size fits an int, but the sum of 6,000,000,000 exceeds 32 bits and would wrap to
    // 1,705,032,704.
    android.size = {{"a", 2'000'000'000}, {"b", 2'000'000'000}, {"c", 2'000'000'000}};
    uint64_t total = 0;
    EXPECT_EQ(manager.unitDownloadFileNames({"a", "b", "c"}, &total), "a,b,c");
    EXPECT_EQ(total, 6'000'000'000ull);
    EXPECT_EQ(manager.getAvailableDownloadDataPathList({"a", "b", "c"}, &total).size(), 3u);
    EXPECT_EQ(total, 6'000'000'000ull);
}

TEST_F(DownloadManagerTest, JoiningNames)
{
    android.size = {{"A", 10}, {"B", 20}};
    struct Case {
        Names names;
        std::string joined;
        uint64_t total;
    };
    // A name of unknown size stays in the joined text and adds nothing: 10 and 20 give 30 with the
    // missing archive between them. An empty list still has to write 0 over the 99.
    const Case cases[] = {
        {{"A", "B"}, "A,B", 30}, {{}, "", 0}, {{"A"}, "A", 10}, {{"A", "missing", "B"}, "A,missing,B", 30},
    };
    for (const Case& c : cases) {
        uint64_t total = 99;
        EXPECT_EQ(manager.unitDownloadFileNames(c.names, &total), c.joined);
        EXPECT_EQ(total, c.total) << c.joined;
    }
    EXPECT_EQ(manager.unitDownloadFileNames({"A", "B"}, nullptr), "A,B");
}

TEST_F(DownloadManagerTest, RequestsUseTheContentServerAddresses)
{
    // Covers the calls that FakeDownloader does not answer and records their arguments.
    test_support::FakeAndroidClass bridge("AppNativeDownloadAndroid");
    bridge.on("AndroidNativeDownloadInit", "()V", PlatformValue())
        .on("AndroidNativeConnectGetFileList", "(Ljava/lang/String;)V", PlatformValue())
        .on("AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            PlatformValue())
        .on("AndroidNativeRetryDownload", "()V", PlatformValue())
        .on("AndroidNativeCancelDownload", "()V", PlatformValue());
    // The base ends in a slash, and the manager appends the production folder and file name
    // directly to it.
    Util::setServerBaseURL("https://content.example.invalid/app/");
    EXPECT_EQ(manager.getFileListURL(), "https://content.example.invalid/app/production/android/download_file_list.json");
    EXPECT_EQ(manager.getResourceDataURLDomain(), "https://content.example.invalid/app/production/android/");

    manager.connectGetFileList();
    manager.startDownload(Names{"A", "B"});
    manager.retryDownload();
    manager.cancelDownload();
    EXPECT_EQ(bridge.count("AndroidNativeDownloadInit"), 1u);
    EXPECT_EQ(bridge.argsOf("AndroidNativeConnectGetFileList"),
              "\"https://content.example.invalid/app/production/android/download_file_list.json\"");
    // Arguments are recorded in quotes and separated by commas, so "A,B" is one third argument and
    // not two.
    EXPECT_EQ(bridge.argsOf("AndroidNativeStartDownload"),
              "\"https://content.example.invalid/app/production/android/download_file_list.json\","
              "\"https://content.example.invalid/app/production/android/\",\"A,B\"");
    EXPECT_EQ(bridge.count("AndroidNativeRetryDownload"), 1u);
    EXPECT_EQ(bridge.count("AndroidNativeCancelDownload"), 1u);
}

TEST_F(DownloadManagerTest, DownloadListsOfKeysPacksAndCostumes)
{
    Archives out;
    // The result is false without an output list, without keys, or when the list is still empty at
    // the end.
    EXPECT_FALSE(manager.getResourceDownloadTable(Names{"akari"}, nullptr));
    EXPECT_FALSE(manager.getResourceDownloadTable(Names{}, &out));
    EXPECT_TRUE(out.empty());

    // Key by key, duplicates kept; empty and absent keys and keys without a list add nothing.
    EXPECT_TRUE(manager.getResourceDownloadTable(Names{"akari", "", "absent", "no_download", "akari_base"}, &out));
    EXPECT_EQ(names(out), (Names{"akari_base.zip", "shared.zip", "akari_base.zip"}));
    // What the list held already counts.
    Archives held{{"kept.zip"}};
    EXPECT_TRUE(manager.getResourceDownloadTable(Names{"absent", "no_download"}, &held));
    EXPECT_EQ(names(held), Names{"kept.zip"});
    Archives none;
    EXPECT_FALSE(manager.getResourceDownloadTable(Names{"absent"}, &none));

    // A pack: its character, then itself.
    Archives pack;
    EXPECT_TRUE(manager.getResourceDownloadTable(std::string("akari_voice01"), &pack));
    // The pack's own list follows its character's, and shared.zip appears twice because both name
    // it.
    EXPECT_EQ(names(pack), (Names{"akari_base.zip", "shared.zip", "shared.zip", "akari_voice01.zip"}));
    // A character and costume: akari (id 0) in the costume akari_c01 (id 1).
    Archives costume;
    EXPECT_TRUE(manager.getResourceDownloadTable(0, 1, &costume));
    EXPECT_EQ(names(costume), (Names{"akari_base.zip", "shared.zip", "akari_c01.zip"}));

    // Unlike the lookups above, this one merges: an archive named by several keys comes once, and
    // the result is in name order, not in the order of the keys.
    EXPECT_EQ(manager.getOwnedDownloadDataPathList({"tsubame_base", "akari_voice01", "akari_base"}),
              (Names{"akari_base.zip", "akari_voice01.zip", "shared.zip", "tsubame_base.zip"}));
    EXPECT_TRUE(manager.getOwnedDownloadDataPathList({}).empty());
}

TEST_F(DownloadManagerTest, ResourceEntriesAndTheSetupList)
{
    ASSERT_NE(manager.getResourceTable("akari"), nullptr);
    EXPECT_TRUE(manager.getResourceTable("akari")->count("search"));
    EXPECT_EQ(manager.getResourceTable("absent"), nullptr);
    Archives search;
    // An existing but empty search list counts as found, so the return value says whether there is
    // a list and not whether it holds names.
    EXPECT_TRUE(manager.getResourceSearchTable("empty_search", &search));
    EXPECT_TRUE(search.empty());

    EXPECT_EQ(names(manager.getSetupDownloadRequireList()), (Names{"common_res.zip", "akari_base.zip"}));
    EXPECT_EQ(names(manager.getSetupDownloadOptionalList()), Names{"tsubame_base.zip"});
    ASSERT_NE(manager.getSetupDownloadFileInfo(), nullptr);
    EXPECT_TRUE(manager.getSetupDownloadFileInfo()->count("common_res.zip"));

    write("json/setup_download_list_android.json", "{}");
    // Dropping the table manager makes the next lookup read the rewritten file in place of the
    // table already loaded.
    JsonTableManager::releaseInstance();
    EXPECT_TRUE(manager.getSetupDownloadRequireList().empty());
    EXPECT_TRUE(manager.getSetupDownloadOptionalList().empty());
    EXPECT_EQ(manager.getSetupDownloadFileInfo(), nullptr);
}

TEST_F(DownloadManagerTest, PresenceOfAListStopsAtTheFirstMissingArchive)
{
    android.present = {{"a.zip", true}, {"c.zip", true}};
    // An empty list has nothing missing, so it counts as present.
    EXPECT_TRUE(manager.fileExistsAtResourceDownloadPath({}));
    EXPECT_TRUE(manager.fileExistsAtResourceDownloadPath({{"a.zip"}, {"c.zip"}}));
    // The calls above have already counted a.zip, which would spoil the exact comparison below.
    android.asked.clear();
    EXPECT_FALSE(manager.fileExistsAtResourceDownloadPath({{"a.zip"}, {"b.zip"}, {"c.zip"}}));
    // c.zip is present but has no count, which shows that the search ended at b.zip.
    EXPECT_EQ(android.asked, (std::map<std::string, int>{{"a.zip", 1}, {"b.zip", 1}}));
    // A name that would leave the folder is missing, never asked for.
    EXPECT_FALSE(manager.fileExistsAtResourceDownloadPath({{"../a.zip"}}));
    EXPECT_EQ(android.asked.count("../a.zip"), 0u);
}

} // namespace
