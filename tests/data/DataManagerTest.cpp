/*
 * Exercises changes of the current character and costume and the dates and day counts kept for
 * each character. A change is followed through three places: the fields of DataManager, the record
 * in SaveManager's tree and the save file on disk. Refused changes have to leave all three as they
 * were. Dates depend on the fixed clock set by the base fixture, so expected strings can be
 * written out in full.
 */
#include "data/DataManager.h"

#include "engine/animation/AnimationResourceManager.h"
#include "engine/base/DeviceClock.h"
#include "save/SaveManager.h"
#include "tests/data/DataTestWorld.h"

#include <filesystem>

namespace {

using data_test::kNowMillis;
using data_test::makeDate;
using engine::Value;

class DataManagerTest : public data_test::DataTestWorld {
protected:
    void SetUp() override
    {
        DataTestWorld::SetUp();
        initData();
    }
    DataManager* data() { return DataManager::getInstance(); }
    bool saveFileExists() const { return std::filesystem::exists(writable + "Vmnc7mi9X7I7fdsj.bin"); }
    std::string storedBoot(int chara)
    {
        engine::ValueMap stored = storedTree();
        auto charas = stored.find("base_characters");
        if (charas == stored.end()) {
            return "<none>";
        }
        return charas->second.asValueVector().at(static_cast<size_t>(chara)).asValueMap().at("boot").asString();
    }
};

TEST_F(DataManagerTest, InitLoadsTheEventTablesOfEveryCharacterBeforeABrokenOne)
{
    EXPECT_TRUE(data()->eventManager.existEventJson(0));
    EXPECT_TRUE(data()->eventManager.existEventJson(2));
    // Loading stops at character 3, whose table holds no event rows; the three before it stay
    // loaded.
    EXPECT_FALSE(data()->eventManager.existEventJson(3));
    ASSERT_NE(data()->eventManager.getEventList(1), nullptr);
    EXPECT_EQ(data()->eventManager.getEventList(1)->size(), 1u);
}

TEST_F(DataManagerTest, ValidCharaIDNeedsTheCharacterAndItsCostume)
{
    struct Case {
        int chara;
        int costume;
        bool valid;
    };
    // Costumes match by id and not by position: tsubame lists 0 and 2, so 2 is valid and 1 is not.
    // Character 3 is valid here without an event table, although setNowChara refuses it.
    const Case cases[] = {
        {0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 2, true}, {1, 1, false},
        {1, -1, false}, // a costume row without an id counts as -1, never a match
        {2, 0, false},  // no costume list
        {3, 0, true}, {4, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data()->validCharaID(c.chara, c.costume), c.valid) << c.chara << "/" << c.costume;
    }
}

TEST_F(DataManagerTest, SetNowCharaRecordsTheCharacterAndWritesTheBootDate)
{
    ASSERT_TRUE(data()->setNowChara(1, 2));
    EXPECT_EQ(data()->nowCharaID, 1);
    EXPECT_EQ(data()->nowCostumeID, 2);
    EXPECT_EQ(SaveManager::getInstance()->getNowCharaID(), 1);
    EXPECT_EQ(SaveManager::getInstance()->getNowCostumeID(), 2);
    // The date parts are written without leading zeros, so 07:08:09 on 5 March ends in 3/5/7/8/9.
    EXPECT_EQ(record(1).at("boot").asString(), "2024/3/5/7/8/9");
    EXPECT_EQ(storedBoot(1), "2024/3/5/7/8/9") << "the save file is written";
    EXPECT_EQ(data()->getNowCharaName(), "tsubame");
}

TEST_F(DataManagerTest, RefusedChangesLeaveMemoryAndTheSaveFileAlone)
{
    // A successful change gives known values to compare with. The file it wrote is then removed,
    // so any write by a refused call would bring it back.
    ASSERT_TRUE(data()->setNowChara(0, 1));
    std::filesystem::remove(writable + "Vmnc7mi9X7I7fdsj.bin");
    struct Case {
        int chara;
        int costume;
    };
    // Unknown costume, negative costume, unknown character, no event table.
    for (const Case& c : {Case{0, 5}, Case{0, -1}, Case{9, 0}, Case{3, 0}}) {
        EXPECT_FALSE(data()->setNowChara(c.chara, c.costume)) << c.chara << "/" << c.costume;
    }
    // The costume is checked against the current character: 2 exists for tsubame, but akari has 0
    // and 1.
    EXPECT_FALSE(data()->setNowCostume(2));
    EXPECT_EQ(data()->nowCharaID, 0);
    EXPECT_EQ(data()->nowCostumeID, 1);
    EXPECT_EQ(SaveManager::getInstance()->getNowCharaID(), 0);
    EXPECT_EQ(SaveManager::getInstance()->getNowCostumeID(), 1);
    // Character 3 passes validCharaID, so its untouched boot date shows that the missing event
    // table is noticed before the record is changed.
    EXPECT_EQ(record(3).at("boot").asString(), "0/0/0/0/0/0");
    EXPECT_FALSE(saveFileExists());
}

TEST_F(DataManagerTest, SetNowCostumeKeepsTheCharacterAndRewritesItsBootDate)
{
    ASSERT_TRUE(data()->setNowChara(0, 0));
    // One hour later, so the hour in the stored date has to move from 7 to 8.
    engine::DeviceClock::setFixedMillis(kNowMillis + 3600 * 1000);
    ASSERT_TRUE(data()->setNowCostume(1));
    EXPECT_EQ(data()->nowCharaID, 0);
    EXPECT_EQ(data()->nowCostumeID, 1);
    EXPECT_EQ(storedBoot(0), "2024/3/5/8/8/9");
}

TEST_F(DataManagerTest, SetDefaultPreinCharaUsesTheMarkedCharacterInCostumeZero)
{
    // Starts from another character, so that ending at 0 is a real change.
    data()->nowCharaID = 2;
    ASSERT_TRUE(data()->setDefaultPreinChara());
    EXPECT_EQ(data()->nowCharaID, 0);
    EXPECT_EQ(data()->nowCostumeID, 0);
}

// Has no SetUp of its own: the test must replace the relative table after the base SetUp has
// written it and before initData loads it.
class DataManagerNoDefaultTest : public data_test::DataTestWorld {};

TEST_F(DataManagerNoDefaultTest, SetDefaultPreinCharaWithoutAMarkedCharacterTouchesNothing)
{
    put(root + "json/relative_table.json", R"({"base_characters": [
        {"chara_id": 0, "chara_name": "akari", "event_file": "event_akari.json"}],
        "costumes": {"akari": [{"costume_id": 0}]}})");
    initData();
    EXPECT_FALSE(DataManager::getInstance()->setDefaultPreinChara());
    EXPECT_EQ(record(0).at("boot").asString(), "0/0/0/0/0/0");
    EXPECT_FALSE(std::filesystem::exists(writable + "Vmnc7mi9X7I7fdsj.bin"));
}

TEST_F(DataManagerTest, UpdateDiffBootStoresTheWholeDaysSkipped)
{
    data()->nowCharaID = 1;
    // A reference into the live tree, so each case below can plant its own boot date and count.
    auto& charaRecord = record(1);
    struct Case {
        const char* boot;
        int stored;
        bool result;
        int expected;
    };
    // Now is 2024-03-05 07:08:09, in the logical day of 5 March.
    const Case cases[] = {
        {"2024/3/2/12/0/0", 0, true, 2},  // 3 logical days ago
        {"2024/3/5/4/59/59", 0, false, 0}, // 4 March's logical day: 1 day ago
        {"2024/3/5/5/0/0", 0, false, 0},   // today
        {"2024/3/2/12/0/0", 5, false, 5},  // a larger count stays
        {"2024/3/2/12/0/0", 3, false, 3},  // so does one equal to the days passed
        {"2024/3/2/12/0/0", 2, true, 2},   // below them it is stored again
        {"2024/3/2/12/0/0", 1, true, 2},
        {"0/0/0/0/0/0", 0, false, 0},      // never booted
        {"2024/3/6/12/0/0", 0, false, 0},  // a boot in the future
    };
    // Both fields are set anew each time, because the call itself may change the count.
    for (const Case& c : cases) {
        charaRecord["boot"] = Value(c.boot);
        charaRecord["diffday"] = Value(c.stored);
        EXPECT_EQ(data()->updateDiffBoot(), c.result) << c.boot << " stored " << c.stored;
        EXPECT_EQ(SaveManager::getInstance()->getCharaBootDiffDay(1), c.expected) << c.boot;
    }
    data()->nowCharaID = 7;
    EXPECT_FALSE(data()->updateDiffBoot()) << "no record";
}

TEST_F(DataManagerTest, SaveCharaBootDateReportsTheWrite)
{
    data()->nowCharaID = 2;
    EXPECT_TRUE(data()->saveCharaBootDate());
    EXPECT_EQ(storedBoot(2), "2024/3/5/7/8/9");
    // A writable directory that cannot be written.
    std::filesystem::remove_all(writable);
    // A plain file now has the folder's name, so the folder cannot be made again and the write has
    // to fail.
    put(dir.str() + "save", "a file where the folder was");
    EXPECT_FALSE(data()->saveCharaBootDate());
}

TEST_F(DataManagerTest, SituationDaysCountFromTheCharactersSetDate)
{
    const Util::Date now = makeDate(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(data()->situationFewDaysPassed(now, 1), -1) << "never set";
    record(1)["situation"] = Value(engine::ValueMap{{"set_date", Value("2024/3/3/4/0/0")}});
    // 3 March 04:00 lies before 05:00 and belongs to the logical day of 2 March, which makes 3
    // days up to 5 March. Calendar days would give 2.
    EXPECT_EQ(data()->situationFewDaysPassed(now, 1), 3);
    // A missing record and a missing situation share -3, which keeps them apart from -1 for a date
    // that was never set.
    EXPECT_EQ(data()->situationFewDaysPassed(now, 9), -3) << "no record";
    record(2).erase("situation");
    EXPECT_EQ(data()->situationFewDaysPassed(now, 2), -3) << "no situation";
}

TEST_F(DataManagerTest, AnimationDataNamesAreRegisteredWithTheirSuffix)
{
    const std::string doc = R"({"format": "characlock-parts-animation", "animations": {"menu/on": {"canvas": [10, 10]}}})";
    put(root + "json/menu.ssbp", doc);
    // With the five characters of ".ssbp" the file name comes to 256 characters. A file exists
    // under the first 240, so a name cut to that length would find data to register.
    const std::string longName(251, 'a');
    put(root + "json/" + longName.substr(0, 240) + ".ssbp", doc);

    data()->addSSData("menu");
    data()->addSSData(longName);
    data()->addSSData("absent");
    auto* kit = engine::AnimationResourceManager::getInstance();
    EXPECT_TRUE(kit->isRegistered("menu"));
    EXPECT_FALSE(kit->isRegistered("absent"));
    EXPECT_FALSE(kit->isRegistered(longName));
    EXPECT_FALSE(kit->isRegistered(longName.substr(0, 240))) << "a long name is refused, not cut";
    // The registrations live in a singleton, so it is destroyed here to keep "menu" out of later
    // tests.
    engine::AnimationResourceManager::destroyInstance();
}

} // namespace
