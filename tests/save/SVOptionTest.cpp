/*
 * Checks the option branch of the save: volumes, birthday and switches. The tests cover the start
 * values, the limits of each volume, a trip through the file and the answers when a branch is
 * gone. A refused set leaves the old value, and the failure value depends on the getter: 0 for the
 * two general volumes, -1 for a character's volume.
 */
#include "save/SVOption.h"
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

#include <climits>

namespace {

class SVOptionTest : public save_test::SaveTest {
protected:
    SVOption* option = SVOption::getInstance();
};

TEST_F(SVOptionTest, DefaultsAfterStartUp)
{
    EXPECT_EQ(option->getBGMVol(), 20);
    EXPECT_EQ(option->getSEVol(), 20);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(option->getCharaVol(id), 80);
    }
    EXPECT_TRUE(option->getEventSkipEnable());
    EXPECT_TRUE(option->getTouchEffectEnable());
}

TEST_F(SVOptionTest, VolumesOutsideZeroToHundredAreRefused)
{
    struct Case {
        int volume;
        bool stored;
    } cases[] = {{-1, false}, {0, true}, {100, true}, {101, false}, {INT_MIN, false}, {INT_MAX, false}};
    for (const Case& c : cases) {
        // Each case starts again from 50, so a refused value is told apart from one left by the
        // case before: 101 comes after 100 but must read back as 50.
        ASSERT_TRUE(option->setBGMVol(50));
        ASSERT_TRUE(option->setSEVol(50));
        ASSERT_TRUE(option->setCharaVol(1, 50));
        EXPECT_EQ(option->setBGMVol(c.volume), c.stored) << c.volume;
        EXPECT_EQ(option->setSEVol(c.volume), c.stored) << c.volume;
        EXPECT_EQ(option->setCharaVol(1, c.volume), c.stored) << c.volume;
        const int expected = c.stored ? c.volume : 50;
        EXPECT_EQ(option->getBGMVol(), expected);
        EXPECT_EQ(option->getSEVol(), expected);
        EXPECT_EQ(option->getCharaVol(1), expected);
    }
    // Only character 1 was changed, so its neighbour keeps the start value.
    EXPECT_EQ(option->getCharaVol(0), 80);
}

TEST_F(SVOptionTest, CharacterVolumesOutsideTheListAreMissing)
{
    // The list holds three characters, which makes 3 the first id past its end.
    for (int id : {-1, 3, INT_MAX}) {
        EXPECT_EQ(option->getCharaVol(id), -1) << id;
        EXPECT_FALSE(option->setCharaVol(id, 10)) << id;
    }
    // The refused sets must not have lengthened the list.
    EXPECT_EQ(SaveManager::getInstance()->getArrayValue(*option->getOptionVolumes(), "charas")->size(), 3u);
    option->getOptionVolumes()->erase("charas");
    EXPECT_EQ(option->getCharaVol(0), -1);
    EXPECT_FALSE(option->setCharaVol(0, 10));
}

TEST_F(SVOptionTest, BirthdayIsStoredWithoutRangeTestAndReadIntoGivenPointers)
{
    // 30 February is stored as given, because no calendar test is made here.
    option->setBirthday(2, 30);
    int month = -1;
    int day = -1;
    // A null pointer means that this part is not wanted; the other part is still filled in.
    option->getBirthday(&month, nullptr);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, -1);
    option->getBirthday(nullptr, &day);
    EXPECT_EQ(day, 30);
}

TEST_F(SVOptionTest, FlagsRoundTripThroughTheFile)
{
    ASSERT_TRUE(option->setEventSkipEnable(false));
    ASSERT_TRUE(option->setTouchEffectEnable(false));
    ASSERT_TRUE(option->setBGMVol(33));
    ASSERT_TRUE(option->save());
    // Emptying the tree makes sure the values checked below come from the file.
    tree().clear();
    ASSERT_TRUE(SaveManager::getInstance()->loadSaveData(&tree()));
    EXPECT_FALSE(option->getEventSkipEnable());
    EXPECT_FALSE(option->getTouchEffectEnable());
    EXPECT_EQ(option->getBGMVol(), 33);
}

TEST_F(SVOptionTest, MissingBranchesGiveFailureValuesAndChangeNothing)
{
    option->getOption()->erase("volumes");
    option->getOption()->erase("birthday");
    EXPECT_FALSE(option->setBGMVol(10));
    EXPECT_EQ(option->getBGMVol(), 0);
    EXPECT_EQ(option->getSEVol(), 0);
    option->setBirthday(1, 1);
    int month = 7;
    int day = 8;
    option->getBirthday(&month, &day);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(day, 8);
    // setBirthday returns nothing, so this shows that it did not create the missing branch.
    EXPECT_EQ(option->getOptionBirthday(), nullptr);

    tree().erase("option");
    EXPECT_FALSE(option->setEventSkipEnable(true));
    EXPECT_FALSE(option->getEventSkipEnable());
    EXPECT_FALSE(option->setTouchEffectEnable(true));
    EXPECT_FALSE(option->getTouchEffectEnable());
    EXPECT_EQ(option->getCharaVol(0), -1);
}

} // namespace
