// The launch sequence's data steps on the sample resources: tables, save manager,
// data manager with the event tables, then the save data's start-up.
#include "core/Cipher.h"
#include "core/ResourceSearchPaths.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Application.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SaveManager.h"
#include "tests/save/SaveTestFixture.h"
#include "tests/support/FileBytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The fixed clock's time as the save stores it: unpadded fields joined by slashes, so 7:08:09 ends
// in 7/8/9.
const char* const kNow = "2024/3/5/7/8/9";

// The application object as the desktop build makes it: only its version name matters here.
class BootApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Gives the map inside a value by reference, so that edits change the expected tree in place. The
// value must already hold a map, because the pointer is dereferenced untested.
ValueMap& dic(Value& value)
{
    return *value.asValueMapPtr();
}

class DataLayerBootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths must be in place before boot() creates the managers, since these read the
        // sample tables and the save file through FileUtils. The writable path is a temporary
        // directory, which keeps one test's save file away from the next.
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(test_support::resourceDir());
        files->setWritablePath(dir.str());
        for (const std::string& path : resourceSearchPaths()) {
            files->addSearchPath(path);
        }
        engine::DeviceClock::setFixedMillis(save_test::kNowMillis);
    }
    void TearDown() override
    {
        // The singletons would otherwise carry this test's tables and tree into the next one. The
        // managers go first and the file utilities last.
        DataManager::releaseInstance();
        SVCostume::releaseInstance();
        SVFirstFlag::releaseInstance();
        SaveManager::releaseInstance();
        JsonTableManager::releaseInstance();
        engine::FileUtils::destroyInstance();
        engine::DeviceClock::useSystemClock();
    }

    // Runs the start-up in its fixed order. The SaveManager object is fetched before
    // DataManager::init, but its own init comes last, when tables and data manager are ready. A
    // failed ASSERT_TRUE ends this helper, not the calling test.
    void boot()
    {
        JsonTableManager::getInstance();
        SaveManager* save = SaveManager::getInstance();
        ASSERT_TRUE(DataManager::getInstance()->init());
        ASSERT_TRUE(save->init());
    }

    // The file as the older version stored it: the property list, scrambled.
    void storeOlderFile(const std::string& fixture)
    {
        const std::string plain = readFile(std::string(CHARACLOCK_TEST_DATA_DIR) + "/" + fixture);
        long size = 0;
        // The result is a separate heap buffer owned by the caller and released with std::free
        // below. Its length comes back in size and must be used for the write, as the scrambled
        // form carries key bytes after the text.
        unsigned char* scrambled = Cipher::encryption(reinterpret_cast<const unsigned char*>(plain.data()),
                                                      static_cast<long>(plain.size()), &size);
        ASSERT_NE(scrambled, nullptr);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // boot() reads it.
        std::ofstream(dir.str() + SaveFileUtil::kScrambledFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(scrambled), size);
        std::free(scrambled);
    }

    static std::string readFile(const std::string& path)
    {
        return test_support::readWholeFile(path);
    }
    static ValueMap parse(const std::string& plist)
    {
        ValueMap tree;
        // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value.
        EXPECT_TRUE(engine::PropertyList::parseMap(plist.data(), plist.size(), tree));
        return tree;
    }
    // Reads the tree back from the file, so the comparisons cover what was written and not just
    // what is in memory.
    ValueMap storedTree()
    {
        ValueMap stored;
        EXPECT_TRUE(SaveManager::getInstance()->loadSaveData(&stored));
        return stored;
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        // The directory order is unspecified. That does not matter to the callers here, as they
        // compare with a list of one name.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Every sample character's first costume is pre-installed; akari_c01 and
    // tsubame_c01 unlock through their packs and queue their characters' notices.
    static Value sampleCostumes()
    {
        // Ids are keys padded to five digits. Characters 0 and 1 share this map of costumes 0 and
        // 1, while character 2 gets costume 0 alone and so has no notice.
        const Value unlocked(ValueMap{{"00000", Value(1)}, {"00001", Value(1)}});
        return Value(ValueMap{
            {"unlocks", Value(ValueMap{{"00000", unlocked},
                                       {"00001", unlocked},
                                       {"00002", Value(ValueMap{{"00000", Value(1)}})}})},
            {"selects", Value(ValueMap{})},
            {"notices", Value(ValueMap{{"00000", Value(1)}, {"00001", Value(1)}})},
        });
    }

    test_support::TempDir dir;
    BootApp app;
};

TEST_F(DataLayerBootTest, FirstStartOnTheSampleResources)
{
    boot();

    ValueMap stored = storedTree();
    // The id is generated at start-up, so the test checks its length and then copies it into the
    // expected tree.
    const std::string userId = stored.at("user").asValueMap().at("id").asString();
    EXPECT_EQ(userId.size(), 40u);
    // Starts from the default tree with three character records and lays the changes made by the
    // start-up over it. Comparing whole trees also catches a branch that nobody expected.
    ValueMap expected = save_test::defaultTree(3);
    dic(expected["user"])["id"] = Value(userId);
    expected["appli_info"] = Value(ValueMap{{"boot", Value(kNow)}, {"version_name", Value(app.getVersionName())}});
    expected["costume"] = sampleCostumes();
    // The boot time goes into the record of the home character, here number 0, and the other two
    // keep their defaults.
    dic(expected["base_characters"].asValueVectorPtr()->at(0))["boot"] = Value(kNow);
    EXPECT_EQ(Value(stored), Value(expected));

    EXPECT_EQ(DataManager::getInstance()->nowCharaID, 0);
    EXPECT_EQ(DataManager::getInstance()->getNowCharaName(), "akari");
    EXPECT_EQ(files(), std::vector<std::string>{SaveFileUtil::kScrambledFileName});
}

TEST_F(DataLayerBootTest, AFileOfVersion119IsMigratedAndKeepsTheUsersData)
{
    storeOlderFile("save_v1_1_9.plist");
    const ValueMap older = parse(readFile(std::string(CHARACLOCK_TEST_DATA_DIR) + "/save_v1_1_9.plist"));
    boot();

    ValueMap stored = storedTree();
    const std::string userId = stored.at("user").asValueMap().at("id").asString();
    EXPECT_EQ(userId.size(), 40u);
    // The migration replaces the old id. The second boot further down then has to keep the new
    // one.
    EXPECT_NE(userId, older.at("user").asValueMap().at("id").asString());

    // Starting from the older tree makes the lines below a full list of what the migration may
    // change; any other difference fails the comparison.
    ValueMap expected = older;
    dic(expected["user"])["id"] = Value(userId);
    expected["appli_info"] = Value(ValueMap{{"boot", Value(kNow)}, {"version_name", Value(app.getVersionName())}});
    expected["costume"] = sampleCostumes();
    expected["new_flag_info"] = Value(ValueMap{});
    dic(expected["first_flag_info"])["alarm_tutorial"] = Value(0);
    ValueVector& records = *expected["base_characters"].asValueVectorPtr();
    dic(records.at(1))["boot"] = Value(kNow); // tsubame stays the home character
    records.push_back(save_test::defaultTree(1).at("base_characters").asValueVector().at(0));
    ValueMap& volumes = dic(dic(expected["option"])["volumes"]);
    // The list ends with one volume for each of the three sample characters. The last one, 80, is
    // also the start value that SVOptionTest expects.
    volumes["charas"] = Value(ValueVector{Value(60), Value(70), Value(80)});
    EXPECT_EQ(Value(stored), Value(expected));

    EXPECT_EQ(DataManager::getInstance()->nowCharaID, 1);
    EXPECT_EQ(files(), std::vector<std::string>{SaveFileUtil::kScrambledFileName});

    // The next start finds nothing to migrate and nothing new to unlock.
    SVCostume::getInstance()->resetNoticeCostume();
    // The emptied notices must be on disk before the managers are released, because the next
    // boot() builds its tree from the file. If that boot unlocked the costumes again, the notices
    // would be back.
    ASSERT_TRUE(SaveManager::getInstance()->writeSaveData());
    DataManager::releaseInstance();
    SaveManager::releaseInstance();
    JsonTableManager::releaseInstance();
    boot();
    ValueMap again = storedTree();
    EXPECT_EQ(again.at("user").asValueMap().at("id").asString(), userId);
    EXPECT_TRUE(again.at("costume").asValueMap().at("notices").asValueMap().empty());
}

} // namespace
