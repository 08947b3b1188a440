/*
 * Checks the situation record kept for each character: a date, a list of groups, the current and
 * next group and their maximum. The tests write through SVSituation with the character's id as
 * last argument, then read back or compare whole maps. An id without a record is refused and must
 * leave the tree unchanged.
 */
#include "save/SVSituation.h"
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

namespace {

using save_test::makeDate;

class SVSituationTest : public save_test::SaveTest {
protected:
    SVSituation* situation = SVSituation::getInstance();
};

TEST_F(SVSituationTest, GroupListKeepsItsOrderAndIsAppended)
{
    ASSERT_TRUE(situation->setRegist({4, 1, 3}, 2));
    std::vector<int> groups{9};
    ASSERT_TRUE(situation->getRegist(&groups, 2));
    // The stored order 4, 1, 3 is kept, and the list is added after the caller's 9.
    EXPECT_EQ(groups, (std::vector<int>{9, 4, 1, 3}));
    EXPECT_FALSE(situation->getRegist(nullptr, 2));
}

TEST_F(SVSituationTest, GroupsAndDateAreStoredAndResetRestoresTheStart)
{
    ASSERT_TRUE(situation->setDate(makeDate(2024, 3, 5, 5, 0, 0), 1));
    ASSERT_TRUE(situation->setRegist({2, 0}, 1));
    EXPECT_FALSE(situation->setGroupMax(-1, 1));
    ASSERT_TRUE(situation->setGroupMax(3, 1));
    ASSERT_TRUE(situation->setGroup(1, 1));
    ASSERT_TRUE(situation->setNextGroup(2, 1));
    EXPECT_EQ(situation->getGroupMax(1), 3);
    EXPECT_EQ(situation->getGroup(1), 1);
    EXPECT_EQ(situation->getNextGroup(1), 2);
    Util::Date d;
    ASSERT_TRUE(situation->getDate(&d, 1));
    EXPECT_EQ(d, makeDate(2024, 3, 5, 5, 0, 0));

    // Character 0 was not touched, so its record serves as the start state that reset must restore
    // for character 1.
    const engine::ValueMap untouched = *situation->getSituation(0);
    ASSERT_TRUE(situation->reset(1));
    EXPECT_EQ(*situation->getSituation(1), untouched);
}

TEST_F(SVSituationTest, CharactersWithoutARecordAreRefusedAndNothingChanges)
{
    // A copy of the whole tree is compared after the loop, which would reveal a refused call that
    // still created a key.
    const engine::ValueMap before = tree();
    // The three ids are below the range, just past the last character and far outside.
    for (int id : {-1, 3, 100}) {
        SCOPED_TRACE(id);
        std::vector<int> groups;
        Util::Date d;
        EXPECT_EQ(situation->getRoot(id), nullptr);
        EXPECT_FALSE(situation->reset(id));
        EXPECT_FALSE(situation->setDate(d, id));
        EXPECT_FALSE(situation->getDate(&d, id));
        EXPECT_FALSE(situation->setRegist({1}, id));
        EXPECT_FALSE(situation->getRegist(&groups, id));
        EXPECT_FALSE(situation->setGroupMax(1, id));
        EXPECT_EQ(situation->getGroupMax(id), -1);
        EXPECT_FALSE(situation->setGroup(1, id));
        EXPECT_EQ(situation->getGroup(id), -1);
        EXPECT_FALSE(situation->setNextGroup(1, id));
        EXPECT_EQ(situation->getNextGroup(id), -1);
    }
    EXPECT_EQ(tree(), before);

    // The character still exists but its situation is gone, which gives the same failure values as
    // a bad id.
    SaveManager::getInstance()->getCharacter(0)->erase("situation");
    EXPECT_FALSE(situation->reset(0));
    EXPECT_EQ(situation->getGroup(0), -1);
}

} // namespace
