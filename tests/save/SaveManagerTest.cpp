/*
 * Pins the text, keys and limits that SaveManager uses for dates, characters, presents, server
 * time, downloads and version names. The manager works on the tree that the fixture hands out
 * through tree(), so a test can remove or replace a branch there and watch the accessors react.
 * Setters refuse a missing branch instead of creating it, and getters then answer with a fixed
 * value such as -1, 0, null or an empty string. Where the file form matters, reload() sends the
 * tree through a write and a load first.
 */
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

#include <climits>
#include <cstdint>
#include <limits>

namespace {

using save_test::makeDate;

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class SaveManagerTest : public save_test::SaveTest {
protected:
    // Writes the tree and loads it back into the manager.
    void reload()
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with whatever
        // the tree then holds.
        ASSERT_TRUE(save->writeSaveData());
        // Emptied so that later reads can only see what came back from the file.
        tree().clear();
        ASSERT_TRUE(save->loadSaveData(&tree()));
    }

    SaveManager* save = SaveManager::getInstance();
};


TEST_F(SaveManagerTest, NumberKeysAreFiveDigitsAndNegativeIsEmpty)
{
    // Five digits is a minimum width: 7 is padded to 00007, while 123456 is kept whole rather than
    // cut.
    const std::pair<int, const char*> cases[] = {
        {0, "00000"}, {7, "00007"}, {123456, "123456"}, {100000, "100000"}, {-1, ""}, {INT_MIN, ""},
    };
    for (const auto& [n, key] : cases) {
        EXPECT_EQ(SaveManager::getNumberSaveKey(n), key) << n;
    }
}

TEST_F(SaveManagerTest, DatesAreStoredAsSixFieldTextAndReadBack)
{
    ValueMap dic;
    ASSERT_TRUE(save->setSaveDateFormat(&dic, "d", makeDate(2024, 3, 5, 7, 8, 9)));
    EXPECT_EQ(dic.at("d"), Value("2024/3/5/7/8/9"));

    Util::Date read;
    // The text has no weekday field, so this marker value has to come through the read unchanged.
    read.weekday = 9;
    ASSERT_TRUE(save->getSaveDateFormat(&read, &dic, "d"));
    Util::Date expected = makeDate(2024, 3, 5, 7, 8, 9);
    expected.weekday = 9;
    EXPECT_EQ(read, expected);

    // Without a date argument all six fields are written as 0.
    ASSERT_TRUE(save->setSaveDateFormat(&dic, "zero"));
    EXPECT_EQ(dic.at("zero"), Value("0/0/0/0/0/0"));
    ASSERT_TRUE(save->getSaveDateFormat(&read, &dic, "zero"));
    EXPECT_EQ(read.year, 0);

    EXPECT_FALSE(save->setSaveDateFormat(nullptr, "d", read));
    EXPECT_FALSE(save->setSaveDateFormat(&dic, "", read));
}

TEST_F(SaveManagerTest, DateTextWithThreePartsSetsTheDayOnlyAndOtherCountsAreRefused)
{
    ValueMap dic{{"three", Value("2024/3/5")},
                 {"four", Value("2024/3/5/7")},
                 {"empty", Value("")},
                 {"huge", Value("99999999999/1/1")}};
    // Every field differs from the texts above, so it shows which ones a read has replaced.
    const Util::Date start = makeDate(1999, 12, 31, 23, 59, 58);

    Util::Date d = start;
    ASSERT_TRUE(save->getSaveDateFormat(&d, &dic, "three"));
    // Year, month and day come from the text; 23:59:58 is left over from the start date.
    EXPECT_EQ(d, makeDate(2024, 3, 5, 23, 59, 58));

    for (const char* key : {"four", "empty", "missing"}) {
        d = start;
        EXPECT_FALSE(save->getSaveDateFormat(&d, &dic, key)) << key;
        // A refused text changes no field, not even the leading ones that could have been parsed.
        EXPECT_EQ(d, start) << key;
    }
    EXPECT_FALSE(save->getSaveDateFormat(nullptr, &dic, "three"));
    EXPECT_FALSE(save->getSaveDateFormat(&d, nullptr, "three"));

    ASSERT_TRUE(save->getSaveDateFormat(&d, &dic, "huge"));
    // A number too large for int stops at INT_MAX and does not wrap; the read still counts as a
    // success.
    EXPECT_EQ(d.year, INT_MAX);
}

TEST_F(SaveManagerTest, HomeCharacterIdsReadZeroWhenMissing)
{
    tree().erase("now_chara_id");
    EXPECT_EQ(save->getNowCharaID(), 0);
    EXPECT_TRUE(save->setNowCharaID(2));
    EXPECT_TRUE(save->setNowCostumeID(4));
    reload();
    EXPECT_EQ(save->getNowCharaID(), 2);
    EXPECT_EQ(save->getNowCostumeID(), 4);
}

TEST_F(SaveManagerTest, CharacterRecordsOutsideTheArrayAreMissingNotRead)
{
    // There are three records, so 3 is the first id past the end.
    for (int id : {-1, 3, 4, 1000, INT_MAX}) {
        SCOPED_TRACE(id);
        Util::Date d;
        std::map<int, int> sets;
        EXPECT_EQ(save->getCharacter(id), nullptr);
        EXPECT_EQ(save->getFavoriteValue(id), -1);
        EXPECT_FALSE(save->setFavoriteValue(5, id));
        EXPECT_FALSE(save->addFavoriteValue(5, id));
        EXPECT_FALSE(save->setCharaBootDate(d, id));
        EXPECT_FALSE(save->getCharaBootDate(&d, id));
        EXPECT_FALSE(save->setCharaBootDiffDay(1, id));
        EXPECT_EQ(save->getCharaBootDiffDay(id), -1);
        EXPECT_FALSE(save->getRegistVoiceSet(&sets, id));
        EXPECT_FALSE(save->setRegistVoiceSet(sets, id));
        EXPECT_EQ(save->getSecret(id), nullptr);
        EXPECT_EQ(save->getSkinship(id), nullptr);
    }
    // None of the refused setters has grown the array to make room for its id.
    EXPECT_EQ(save->getSaveMapArray("base_characters")->size(), 3u);

    // A record that is not a dictionary, or no array at all.
    (*save->getSaveMapArray("base_characters"))[1] = Value(5);
    EXPECT_EQ(save->getCharacter(1), nullptr);
    tree()["base_characters"] = Value(ValueMap{});
    EXPECT_EQ(save->getCharacter(0), nullptr);
    EXPECT_EQ(save->getFavoriteValue(0), -1);
}

TEST_F(SaveManagerTest, FavoriteValueAddsClampedToThirty)
{
    // Only adding clamps: setFavoriteValue stores 40 or INT_MAX as given. 10 + 25 = 35 becomes 30
    // and 10 - 50 = -40 becomes 0. A delta of 0 still pulls a stored 40 down to 30, and the
    // INT_MAX and INT_MIN rows would overflow in a plain int sum.
    struct Case {
        int stored;
        int delta;
        int expected;
    } cases[] = {
        {10, 25, 30}, {10, -50, 0}, {10, 5, 15}, {INT_MAX, INT_MAX, 30}, {5, INT_MIN, 0}, {40, 0, 30},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(save->setFavoriteValue(c.stored, 2));
        EXPECT_EQ(save->getFavoriteValue(2), c.stored);
        EXPECT_TRUE(save->addFavoriteValue(c.delta, 2));
        EXPECT_EQ(save->getFavoriteValue(2), c.expected) << c.stored << " + " << c.delta;
    }
    // The writes to character 2 have left the record of character 0 alone.
    EXPECT_EQ(save->getFavoriteValue(0), 0);
}

TEST_F(SaveManagerTest, BootDateAndDayCounterPerCharacter)
{
    ASSERT_TRUE(save->setCharaBootDate(makeDate(2024, 3, 5, 7, 8, 9), 1));
    // A negative counter is refused, which keeps -1 free to mean that the record is missing.
    EXPECT_FALSE(save->setCharaBootDiffDay(-1, 1));
    ASSERT_TRUE(save->setCharaBootDiffDay(3, 1));
    reload();

    Util::Date d;
    EXPECT_TRUE(save->getCharaBootDate(&d, 1));
    EXPECT_EQ(d, makeDate(2024, 3, 5, 7, 8, 9));
    EXPECT_FALSE(save->getCharaBootDate(nullptr, 1));
    EXPECT_EQ(save->getCharaBootDiffDay(1), 3);
    // An existing record that was never counted reads 0, not -1.
    EXPECT_EQ(save->getCharaBootDiffDay(0), 0);
}

TEST_F(SaveManagerTest, VoiceSetsAreStoredAscendingAndMergedWithoutOverwriting)
{
    // Only the map's keys are stored; the values, 0 here, play no part.
    ASSERT_TRUE(save->setRegistVoiceSet({{7, 0}, {2, 0}, {5, 0}}, 0));
    EXPECT_EQ(*save->getArrayValue(*save->getCharacter(0), "set_voice_list"),
              (ValueVector{Value(2), Value(5), Value(7)}));

    // The read adds stored ids with the value 1 but leaves entries the caller already has: 5 keeps
    // its 9, while 2 and 7 are new.
    std::map<int, int> sets{{5, 9}};
    ASSERT_TRUE(save->getRegistVoiceSet(&sets, 0));
    EXPECT_EQ(sets, (std::map<int, int>{{2, 1}, {5, 9}, {7, 1}}));
    EXPECT_FALSE(save->getRegistVoiceSet(nullptr, 0));

    save->getCharacter(1)->erase("set_voice_list");
    std::map<int, int> none;
    // A record without the list counts as an empty set and succeeds; only a missing record or a
    // null target fails.
    EXPECT_TRUE(save->getRegistVoiceSet(&none, 1));
    EXPECT_TRUE(none.empty());
}

TEST_F(SaveManagerTest, SecretAndSkinshipBranches)
{
    ASSERT_NE(save->getSkinship(0), nullptr);
    // The same pointer, not an equal copy, so changes made through getSkinship() reach the secret
    // branch.
    EXPECT_EQ(save->getSkinship(0), save->getDicValue(*save->getSecret(0), "skinship"));
    save->getSecret(1)->erase("skinship");
    EXPECT_EQ(save->getSkinship(1), nullptr);
}

TEST_F(SaveManagerTest, PresentCountsClampToNineHundredNinetyNine)
{
    EXPECT_EQ(save->getPresentCount(4), 0);
    // Adding below zero is not an error: 0 - 1 is stored as 0, just as 0 + 2000 is stored as 999.
    EXPECT_TRUE(save->addPresentCount(4, -1));
    EXPECT_EQ(save->getPresentCount(4), 0);
    EXPECT_TRUE(save->addPresentCount(4, 2000));
    EXPECT_EQ(save->getPresentCount(4), 999);
    // 999 + INT_MAX does not fit an int, so the sum must not wrap to a negative count and end at
    // 0.
    EXPECT_TRUE(save->addPresentCount(4, INT_MAX));
    EXPECT_EQ(save->getPresentCount(4), 999);
    ASSERT_TRUE(save->setPresentCount(5, 3));
    EXPECT_TRUE(save->addPresentCount(5, INT_MIN));
    EXPECT_EQ(save->getPresentCount(5), 0);
    EXPECT_EQ(save->getUser()->at("presents").asValueMap().count("00004"), 1u);

    EXPECT_FALSE(save->setPresentCount(-1, 1));
    EXPECT_FALSE(save->setPresentCount(1, -1));
    // -1 says that there is no count to read, whereas 0 is a real count.
    EXPECT_EQ(save->getPresentCount(-1), -1);
    EXPECT_FALSE(save->addPresentCount(-1, 1));

    save->getUser()->erase("presents");
    EXPECT_EQ(save->getPresentCount(4), -1);
    EXPECT_FALSE(save->addPresentCount(4, 1));
    tree().erase("user");
    EXPECT_EQ(save->getPresentCount(4), -1);
    EXPECT_EQ(save->getUserID(), "");
}

TEST_F(SaveManagerTest, PresentFavoritesUseJoinedNumberKeys)
{
    EXPECT_EQ(save->getUserID(), "u0123456789");
    ASSERT_TRUE(save->setPresentFavorite(3, 12, true));
    // Both numbers are padded separately and joined by an underscore: 3 and 12 give 00003_00012.
    EXPECT_EQ(save->getUser()->at("favorites").asValueMap().at("00003_00012"), Value(1));
    reload();
    EXPECT_TRUE(save->getPresentFavorite(3, 12));
    EXPECT_FALSE(save->getPresentFavorite(3, 13));
    // A negative number on either side is refused, since its key part would be empty.
    EXPECT_FALSE(save->setPresentFavorite(-1, 12, true));
    EXPECT_FALSE(save->getPresentFavorite(3, -12));
    save->getUser()->erase("favorites");
    EXPECT_FALSE(save->setPresentFavorite(3, 12, true));
    EXPECT_FALSE(save->getPresentFavorite(3, 12));
}

TEST_F(SaveManagerTest, ServerTimeStoresTheSyncAndTheLocalNow)
{
    save->setNTPDate(makeDate(2030, 1, 2, 3, 4, 5));
    ValueMap& ntp = *save->getSaveMapDic("ntp_info");
    EXPECT_EQ(ntp.at("ntp_date"), Value("2030/1/2/3/4/5"));
    // One call stores two dates: the one passed in, and the local time at that moment, which this
    // fixture holds at 2024/3/5/7/8/9.
    EXPECT_EQ(ntp.at("local_date"), Value("2024/3/5/7/8/9"));

    // Changes the local date alone; the server date read below is still the one from the sync.
    save->setLocalDate(makeDate(2024, 1, 1, 0, 0, 0));
    Util::Date d;
    save->getNTPDate(&d);
    EXPECT_EQ(d, makeDate(2030, 1, 2, 3, 4, 5));
    save->getLocalDate(&d);
    EXPECT_EQ(d, makeDate(2024, 1, 1, 0, 0, 0));

    tree().erase("ntp_info");
    save->setNTPDate(makeDate(2030, 1, 2, 3, 4, 5));
    save->setLocalDate(makeDate(2030, 1, 2, 3, 4, 5));
    save->getNTPDate(&d);
    save->getNTPDate(nullptr);
    // Without the branch the getter leaves its target as it was, so d still holds the local date
    // read before. The null target is ignored.
    EXPECT_EQ(d, makeDate(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(save->getSaveMapDic("ntp_info"), nullptr);
}

TEST_F(SaveManagerTest, FileListTimeAndPackageVersions)
{
    EXPECT_EQ(save->getConnSuccFileListTime(), 0u);
    // The largest 64-bit value would be rounded if it passed through a double on its way to the
    // file and back.
    ASSERT_TRUE(save->setConnSuccFileListTime(std::numeric_limits<uint64_t>::max()));
    // The name becomes a dictionary key, so its markup characters, quotes and multibyte text must
    // survive the file.
    const std::string package = "chara_01<&>\"'パック";
    // An unknown package reads -1, because 0 is a version that can be stored.
    EXPECT_EQ(save->getDownloadDataVersion(package), -1);
    ASSERT_TRUE(save->setDownloadDataVersion(package, 0));
    EXPECT_EQ(save->getDownloadDataVersion(package), 0);
    ASSERT_TRUE(save->setDownloadDataVersion(package, 12));
    EXPECT_FALSE(save->setDownloadDataVersion("", 1));
    EXPECT_FALSE(save->setDownloadDataVersion("x", -1));
    EXPECT_EQ(save->getDownloadDataVersion(""), -1);
    // An entry of another kind is replaced by a proper one.
    (*save->getSaveMapDic("download"))["odd"] = Value(3);
    ASSERT_TRUE(save->setDownloadDataVersion("odd", 2));
    reload();
    EXPECT_EQ(save->getConnSuccFileListTime(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(save->getDownloadDataVersion(package), 12);
    EXPECT_EQ(save->getDownloadDataVersion("odd"), 2);

    tree().erase("purchase_info");
    tree().erase("download");
    EXPECT_FALSE(save->setConnSuccFileListTime(1));
    EXPECT_EQ(save->getConnSuccFileListTime(), 0u);
    EXPECT_FALSE(save->setDownloadDataVersion(package, 1));
    EXPECT_EQ(save->getDownloadDataVersion(package), -1);
}

TEST_F(SaveManagerTest, VersionNameLivesOnlyUnderForceUpdate)
{
    // Without a force_update dictionary the name is dropped, and the version_name beside it is not
    // used in its place.
    save->setAppliVersionName("9.9.9");
    EXPECT_EQ(save->getAppliVersionName(), "");
    EXPECT_EQ(save->getSaveMapDic("appli_info")->at("version_name"), Value("1.2.3"));

    // With the dictionary there the setter takes effect, and the two names stay independent.
    save->setDicValue(*save->getSaveMapDic("appli_info"), "force_update", ValueMap{});
    save->setAppliVersionName("9.9.9");
    EXPECT_EQ(save->getAppliVersionName(), "9.9.9");
    EXPECT_EQ(save->getSaveMapDic("appli_info")->at("version_name"), Value("1.2.3"));
}

TEST_F(SaveManagerTest, TopLevelBranchesOfAnotherKindAreMissing)
{
    // A value of the wrong kind looks the same to callers as no value: null from both lookups.
    tree()["option"] = Value(3);
    EXPECT_EQ(save->getSaveMapDic("option"), nullptr);
    EXPECT_EQ(save->getSaveMapArray("option"), nullptr);
    EXPECT_EQ(save->getSaveMapArray("user"), nullptr);
    EXPECT_NE(save->getSaveMapDic("user"), nullptr);
}

} // namespace
