/*
 * Runs whole application starts against save files on disk and checks what is in the file and in
 * memory afterwards. A typical test builds an older tree, stores it with storeFile(), sets the
 * master list, calls boot() and compares storedTree() with the tree it expects. Together the tests
 * cover default branches, migrations by version, growth of per-character lists, costume unlocks,
 * the choice of the current character, and failed writes or unreadable files. Failures are
 * produced by replacing the rename step of SaveFileUtil, and log shows which path a start took.
 */
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVOption.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/save/StartupWorld.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Start-ups stamp the boot dates with the current time, so the fixture's clock has to stand at
// this moment.
const char* const kNow = "2024/3/5/7/8/9";
const char* const kZeroDate = "0/0/0/0/0/0";
// The id in save_test::defaultTree. A start that replaces it generates one of 40 characters, so
// comparing the id or its length tells whether that happened.
const char* const kOldUserId = "u0123456789";

// Mutable views of a value known to hold that container.
ValueMap& dic(Value& value)
{
    return *value.asValueMapPtr();
}
ValueVector& list(Value& value)
{
    return *value.asValueVectorPtr();
}

// Adds builders for older trees and short paths into them to StartupWorld. The references from
// records() and charaVolumes() point into the tree passed in, so writing through them edits that
// tree before it is stored.
class SaveStartupTest : public save_test::StartupWorld {
protected:
    // The default tree of that many characters as a file of the given version
    // wrote it (no version name for nullopt).
    static ValueMap olderTree(int characters, std::optional<std::string> version)
    {
        // The default tree brings its own version name, so the case without one has to erase it.
        ValueMap stored = save_test::defaultTree(characters);
        ValueMap& info = dic(stored.at("appli_info"));
        if (version) {
            info["version_name"] = Value(*version);
        } else {
            info.erase("version_name");
        }
        return stored;
    }

    static ValueVector& records(ValueMap& t) { return list(t.at("base_characters")); }
    static ValueVector& charaVolumes(ValueMap& t)
    {
        return list(dic(dic(t.at("option")).at("volumes")).at("charas"));
    }
    static std::vector<int> notices()
    {
        std::vector<int> ids;
        SVCostume::getInstance()->getNoticeCostume(&ids);
        return ids;
    }
    static DataManager* data() { return DataManager::getInstance(); }
};

TEST_F(SaveStartupTest, FirstStartCreatesEveryBranchWithItsDefaultsAndRunsNoMigration)
{
    // Nothing has been stored yet, so this start finds no save file.
    ASSERT_TRUE(boot());

    ValueMap stored = storedTree();
    const std::string userId = stored.at("user").asValueMap().at("id").asString();
    // The new id cannot be predicted; its length is checked here and its value is copied into the
    // expected tree below.
    EXPECT_EQ(userId.size(), 40u);
    EXPECT_NE(userId, kOldUserId);

    ValueMap expected = save_test::defaultTree(3);
    dic(expected["user"])["id"] = Value(userId);
    expected["appli_info"] = Value(ValueMap{{"boot", Value(kNow)}, {"version_name", Value(kRunning)}});
    // Pre-installed costumes of pre-installed characters only; shion is not one.
    const Value firstCostume(ValueMap{{"00000", Value(1)}});
    dic(expected["costume"])["unlocks"] = Value(ValueMap{{"00000", firstCostume}, {"00001", firstCostume}});
    // The default character became current and got its boot date.
    dic(records(expected)[0])["boot"] = Value(kNow);
    // Comparing whole trees makes a branch that is missing, extra or different fail the test.
    EXPECT_EQ(Value(stored), Value(expected));

    EXPECT_EQ(data()->nowCharaID, 0);
    EXPECT_EQ(data()->nowCostumeID, 0);
    EXPECT_EQ(files(), std::vector<std::string>{SaveFileUtil::kScrambledFileName});
}

TEST_F(SaveStartupTest, MigrationsFollowTheVersionThatWroteTheFile)
{
    struct Case {
        std::optional<std::string> version;
        bool tutorialReset;
        bool newUserId;
    };
    // Two limits are at work. Files up to 1.2.1 get the tutorial flag reset and files up to 1.2.2
    // get a new user id, so 1.2.2 gets only the id and 1.2.3 neither. A missing or empty version
    // runs no migration, whereas text that is no version, such as beta, runs both.
    const Case cases[] = {
        {"1.1.9", true, true},  {"1.2.1", true, true},   {"1.2.2", false, true},
        {"1.2.3", false, false}, {"2.0.0", false, false}, {kRunning, false, false},
        {std::nullopt, false, false}, {"", false, false}, {"beta", true, true},
    };
    for (const Case& c : cases) {
        const std::string what = c.version ? "\"" + *c.version + "\"" : "no version";
        ValueMap older = olderTree(3, c.version);
        // Both flags start at 1; terms is the control that the tutorial reset must leave alone.
        older["first_flag_info"] = Value(ValueMap{{"alarm_tutorial", Value(1)}, {"terms", Value(1)}});
        storeFile(older);
        ASSERT_TRUE(boot()) << what;

        ValueMap stored = storedTree();
        const ValueMap& flags = stored.at("first_flag_info").asValueMap();
        EXPECT_EQ(flags.at("alarm_tutorial"), Value(c.tutorialReset ? 0 : 1)) << what;
        EXPECT_EQ(flags.at("terms"), Value(1)) << what;
        const std::string id = stored.at("user").asValueMap().at("id").asString();
        if (c.newUserId) {
            EXPECT_EQ(id.size(), 40u) << what;
        } else {
            EXPECT_EQ(id, kOldUserId) << what;
        }
        // The running version replaces the old one in the file, and with that version the next
        // start has nothing to migrate.
        EXPECT_EQ(stored.at("appli_info"), Value(ValueMap{{"boot", Value(kNow)}, {"version_name", Value(kRunning)}}))
            << what;
    }
}

TEST_F(SaveStartupTest, AGrownMasterListAppendsDefaultRecordsAndAShrunkOneRemovesNothing)
{
    ValueMap older = olderTree(5, "1.2.3");
    older["now_chara_id"] = Value(1);
    for (int i = 0; i < 5; ++i) {
        // Each record and volume gets its own value, so a list that was rebuilt, shifted or
        // reordered would show.
        dic(records(older)[static_cast<size_t>(i)])["favorite_value"] = Value(i + 1);
        charaVolumes(older)[static_cast<size_t>(i)] = Value(51 + i);
    }
    std::vector<data_test::CharaSpec> seven = threeCharas();
    // Adds ids 3 to 6, which makes seven characters against five stored records.
    for (int id = 3; id < 7; ++id) {
        seven.push_back({id, "chara" + std::to_string(id)});
    }
    useMaster(seven);
    storeFile(older);
    ASSERT_TRUE(boot());

    ValueMap stored = storedTree();
    ValueVector expectedRecords = records(older);
    // Character 1 is the saved current one, so its record alone gets the boot date.
    dic(expectedRecords[1])["boot"] = Value(kNow);
    const Value defaultRecord = save_test::defaultTree(1).at("base_characters").asValueVector().at(0);
    // The resize keeps the five old records and fills positions 5 and 6 with defaults.
    expectedRecords.resize(7, defaultRecord);
    EXPECT_EQ(Value(records(stored)), Value(expectedRecords));
    EXPECT_EQ(Value(charaVolumes(stored)),
              Value(ValueVector{Value(51), Value(52), Value(53), Value(54), Value(55), Value(80), Value(80)}));

    useMaster(threeCharas());
    // This start reads the file with seven entries that the previous start wrote, now with only
    // three characters in the master list.
    ASSERT_TRUE(boot());
    stored = storedTree();
    EXPECT_EQ(records(stored).size(), 7u);
    EXPECT_EQ(charaVolumes(stored).size(), 7u);
}

// Records are found by id as position: ids 0, 2 and 5 need six of them.
TEST_F(SaveStartupTest, PerCharacterListsReachTheLargestIdNotTheRowCount)
{
    ValueMap older = olderTree(3, "1.2.3");
    for (int i = 0; i < 3; ++i) {
        // Ids 0, 1 and 2 get 10, 20 and 30, so the value read later tells which position was used.
        dic(records(older)[static_cast<size_t>(i)])["favorite_value"] = Value(10 * (i + 1));
    }
    storeFile(older);
    useMaster({{0, "akari", true, true}, {2, "tsubame"}, {5, "shion"}});
    ASSERT_TRUE(boot());

    SaveManager* save = SaveManager::getInstance();
    EXPECT_EQ(save->getSaveMapArray("base_characters")->size(), 6u);
    // Character 2 is in the second row of the master list but still owns position 2, hence 30 and
    // not 20.
    EXPECT_EQ(save->getFavoriteValue(2), 30);
    EXPECT_EQ(save->getFavoriteValue(5), 0);
    EXPECT_EQ(SVOption::getInstance()->getCharaVol(5), 80);

    // Making character 5 current writes a boot date into its record, which works only if the list
    // reaches position 5.
    ASSERT_TRUE(data()->setNowChara(5, 0));
    Util::Date boot;
    ASSERT_TRUE(save->getCharaBootDate(&boot, 5));
    EXPECT_EQ(boot.year, 2024);
}

TEST_F(SaveStartupTest, OnlyMissingBranchesAreCreatedAndOthersLeftAsTheyAre)
{
    ValueMap older = olderTree(3, "1.2.3");
    older.erase("login_bonus");
    older.erase("appli_info");
    // A null value is treated like a missing one and becomes 0, while the number put under game
    // below is a value of its own and stays.
    older["now_costume_id"] = Value();
    older["game"] = Value(5);
    // Only whole top-level branches are filled in. A gap inside an existing one stays, and the
    // volume then reads -1.
    dic(older["option"]).erase("volumes");
    storeFile(older);
    ASSERT_TRUE(boot());

    ValueMap stored = storedTree();
    EXPECT_EQ(stored.at("login_bonus"), save_test::defaultTree(1).at("login_bonus"));
    EXPECT_EQ(stored.at("appli_info"), Value(ValueMap{{"boot", Value(kNow)}, {"version_name", Value(kRunning)}}));
    EXPECT_EQ(stored.at("now_costume_id"), Value(0));
    EXPECT_EQ(stored.at("game"), Value(5));
    EXPECT_EQ(stored.at("option").asValueMap().count("volumes"), 0u);
    EXPECT_EQ(SVOption::getInstance()->getCharaVol(0), -1);
    // No version name before: no migration, the old id stays.
    EXPECT_EQ(stored.at("user").asValueMap().at("id"), Value(kOldUserId));
}

TEST_F(SaveStartupTest, PreinstalledCostumesAreUnlockedAtEveryStartAndPackCostumesOnce)
{
    put(root + "json/costume_unlock_table.json", R"({"conditions": {"akari": [
        {"unlock": "akari_c01", "condition": {"purchases": ["p1", "p2"], "or_more": 1}}]}})");
    ValueMap older = olderTree(3, "1.2.3");
    // Character 0 has its first costume stored as locked and character 1 has no entry; the start
    // must unlock both.
    dic(older["costume"])["unlocks"] = Value(ValueMap{{"00000", Value(ValueMap{{"00000", Value(0)}})}});
    storeFile(older);
    ASSERT_TRUE(boot());

    SVCostume* costumes = SVCostume::getInstance();
    EXPECT_TRUE(costumes->isUnlock(0, 0));
    EXPECT_TRUE(costumes->isUnlock(1, 0));
    EXPECT_FALSE(costumes->isUnlock(2, 0)); // a pre-installed costume of a character that is not
    EXPECT_TRUE(costumes->isUnlock(0, 1));
    // The costume unlocked through the table leaves a notice for the user to see.
    EXPECT_EQ(notices(), std::vector<int>{0});

    costumes->resetNoticeCostume();
    // The cleared notice has to reach the file, because the next start loads its state from there.
    ASSERT_TRUE(SaveManager::getInstance()->writeSaveData());
    ASSERT_TRUE(boot());
    // The costume is already unlocked in the file, so the second start does not announce it again.
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(SVCostume::getInstance()->isUnlock(0, 1));
}

TEST_F(SaveStartupTest, ARefusedHomeCharacterFallsBackToOneTheDataManagerAccepts)
{
    // nokoe (3) has no event table.
    std::vector<data_test::CharaSpec> charas = threeCharas();
    charas.push_back({3, "nokoe", true, false, {{0, true}}, false});
    useMaster(charas);
    struct Case {
        int chara;
        int costume;
        int nowChara;
        int nowCostume;
    };
    const Case cases[] = {
        {1, 0, 1, 0},  // accepted as saved
        {0, 1, 0, 1},  // accepted as saved
        {9, 0, 0, 0},  // gone from the master list: the default character
        {3, 0, 0, 0},  // no event table
        {-1, 0, 0, 0}, // stored -1 (no default when the file was made)
        {1, 5, 1, 0},  // the costume is gone: the same character in its first costume
    };
    for (const Case& c : cases) {
        ValueMap older = olderTree(4, "1.2.3");
        older["now_chara_id"] = Value(c.chara);
        older["now_costume_id"] = Value(c.costume);
        storeFile(older);
        // The log spans all the cases; a refusal from an earlier one would otherwise be found
        // again below.
        log.clear();
        ASSERT_TRUE(boot());
        EXPECT_EQ(data()->nowCharaID, c.nowChara) << c.chara << "/" << c.costume;
        EXPECT_EQ(data()->nowCostumeID, c.nowCostume) << c.chara << "/" << c.costume;
        ValueMap stored = storedTree();
        // The fallback is saved as well, so the next start does not meet the refused character
        // again.
        EXPECT_EQ(stored.at("now_chara_id"), Value(c.nowChara)) << c.chara;
        EXPECT_EQ(stored.at("now_costume_id"), Value(c.nowCostume)) << c.chara;
        // Any difference between the saved and the resulting pair counts: 1/5 ending as 1/0 is a
        // fallback, 1/0 ending as 1/0 is not.
        const bool fellBack = c.chara != c.nowChara || c.costume != c.nowCostume;
        EXPECT_EQ(log.contains("refused"), fellBack) << c.chara << "/" << c.costume;
    }
}

TEST_F(SaveStartupTest, WithTheDefaultRefusedTheFirstAcceptedCharacterBecomesCurrent)
{
    // The default (nokoe) has no event table; akari has no costume 0.
    useMaster({{0, "akari", true, false, {{4, false}, {2, true}}},
               {1, "tsubame"},
               {2, "nokoe", true, true, {{0, true}}, false}});
    ASSERT_TRUE(boot());
    EXPECT_EQ(data()->nowCharaID, 0);
    // The costumes are listed as 4, then 2. The first one listed is taken, not the one with the
    // lowest number.
    EXPECT_EQ(data()->nowCostumeID, 4);

    useMaster({{0, "nokoe", true, true, {{0, true}}, false}});
    log.clear();
    // Having no usable character is logged but does not make the start fail.
    EXPECT_TRUE(boot());
    EXPECT_TRUE(log.contains("no character can be made current"));
}

TEST_F(SaveStartupTest, AFailedFinalWriteIsLoggedAndTheStateStaysInMemory)
{
    // Version 1.2.1 is old enough for both migrations, so there are changes in memory that the
    // file does not get.
    storeFile(olderTree(3, "1.2.1"));
    const std::string before = fileBytes(SaveFileUtil::kScrambledFileName);
    // The file is replaced by a rename at the end of a write, so a failing rename leaves the old
    // bytes in place.
    SaveFileUtil::setRenameStep([](const std::string&, const std::string&) { return false; });

    EXPECT_FALSE(boot());
    EXPECT_TRUE(log.contains("kept in memory"));
    EXPECT_EQ(fileBytes(SaveFileUtil::kScrambledFileName), before);
    SaveManager* save = SaveManager::getInstance();
    // The tree in memory is fully migrated, with the new version name and a generated id, although
    // boot() returned false.
    EXPECT_EQ(save->getStrValue(*save->getSaveMapDic("appli_info"), "version_name"), kRunning);
    EXPECT_EQ(save->getUserID().size(), 40u);
    EXPECT_EQ(data()->nowCharaID, 0);

    // A later commit stores it.
    SaveFileUtil::setRenameStep({});
    // The empty step set above brings back the normal rename, so this write goes through.
    ASSERT_TRUE(save->writeSaveData());
    EXPECT_EQ(storedTree().at("appli_info").asValueMap().at("version_name"), Value(kRunning));
}

TEST_F(SaveStartupTest, AnUnreadableFileIsKeptAsideAndNeverOverwrittenByTheDefaults)
{
    // Two different broken files in a row: the second one kept aside must not replace the first.
    const std::string garbage[] = {"not a save file", "another broken one"};
    for (const std::string& bytes : garbage) {
        put(writable + SaveFileUtil::kScrambledFileName, bytes);
        ASSERT_TRUE(boot());
    }
    std::vector<std::string> kept;
    for (const std::string& name : files()) {
        // Everything beside the save file itself is taken to be a file that was kept aside.
        if (name != SaveFileUtil::kScrambledFileName) {
            kept.push_back(fileBytes(name));
        }
    }
    // The result must not depend on how the kept files are named or listed. Sorted by content, the
    // text starting with "a" comes before the one starting with "n".
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{garbage[1], garbage[0]}));
    EXPECT_EQ(storedTree().at("appli_info").asValueMap().at("version_name"), Value(kRunning));
}

TEST_F(SaveStartupTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverWritten)
{
    put(writable + SaveFileUtil::kScrambledFileName, "not a save file");
    // Fails only the moves to a name ending in .bad and really renames the rest, so a plain write
    // would still succeed if it were tried. The length test comes first because size() - 4 would
    // wrap for a shorter name and compare() would throw.
    SaveFileUtil::setRenameStep([](const std::string& from, const std::string& to) {
        return to.size() < 4 || to.compare(to.size() - 4, 4, ".bad") != 0 ? std::rename(from.c_str(), to.c_str()) == 0
                                                                         : false;
    });

    EXPECT_FALSE(boot());
    EXPECT_EQ(fileBytes(SaveFileUtil::kScrambledFileName), "not a save file");
    EXPECT_EQ(files(), std::vector<std::string>{SaveFileUtil::kScrambledFileName});
    EXPECT_TRUE(log.contains("cannot keep the unreadable save file"));
    // The app runs on the defaults, and nothing it commits replaces the file.
    EXPECT_EQ(SaveManager::getInstance()->getUserID().size(), 40u);
    // A commit that comes through an SV object is held back too, not only one made on SaveManager.
    EXPECT_FALSE(SVFirstFlag::getInstance()->SVBase::save());
    EXPECT_EQ(fileBytes(SaveFileUtil::kScrambledFileName), "not a save file");

    // The next start, once the file can be moved, writes again.
    SaveFileUtil::setRenameStep({});
    ASSERT_TRUE(boot());
    // The new save file and the broken one that has now been moved aside.
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(SaveStartupTest, AnUnreadableFileBesideALoadedPlainFormIsKeptAsideAtTheNextWrite)
{
    // The plain form holds the user's data; the scrambled file beside it is broken
    // and cannot be moved aside at start-up.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(olderTree(3, kRunning),
                                                                      writable + SaveFileUtil::kSaveFileName));
    put(writable + SaveFileUtil::kScrambledFileName, "not a save file");
    // Captured by reference below, so flipping it later changes the behaviour of the step already
    // installed.
    bool asideWorks = false;
    SaveFileUtil::setRenameStep([&asideWorks](const std::string& from, const std::string& to) {
        const bool aside = to.size() >= 4 && to.compare(to.size() - 4, 4, ".bad") == 0;
        // Read as (aside && !asideWorks) ? false : rename. Only the move aside is blocked, and
        // only until the flag is set.
        return aside && !asideWorks ? false : std::rename(from.c_str(), to.c_str()) == 0;
    });

    // Loading the plain form worked; what fails the start is the write at its end, since it would
    // replace the broken file.
    EXPECT_FALSE(boot());
    EXPECT_TRUE(log.contains("write refused"));
    EXPECT_EQ(fileBytes(SaveFileUtil::kScrambledFileName), "not a save file");
    SaveManager* save = SaveManager::getInstance();
    EXPECT_EQ(save->getStrValue(*save->getSaveMapDic("appli_info"), "version_name"), kRunning);

    // Refused again while the move still fails, not for good: once it works the
    // next write keeps the broken file aside and stores the tree.
    EXPECT_FALSE(save->writeSaveData());
    // From here the same step lets the move through; nothing is reloaded or restarted.
    asideWorks = true;
    ASSERT_TRUE(save->writeSaveData());
    std::vector<std::string> kept;
    for (const std::string& name : files()) {
        if (name != SaveFileUtil::kScrambledFileName) {
            kept.push_back(fileBytes(name));
        }
    }
    // The plain form would be listed here too, so this also shows that it is gone once the tree is
    // stored in scrambled form.
    EXPECT_EQ(kept, std::vector<std::string>{"not a save file"});
    EXPECT_EQ(storedTree().at("appli_info").asValueMap().at("version_name"), Value(kRunning));
    // And the writes after it are plain writes.
    EXPECT_TRUE(save->writeSaveData());
}

} // namespace
