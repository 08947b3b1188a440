/*
 * Checks how costume unlocks, selections and notices are stored in the save tree and read back.
 * The tests write through SVCostume and compare both its answers and the raw maps, whose keys are
 * ids padded to five digits. Negative ids are refused, and a missing branch makes the setters fail
 * while the readers fall back to defaults.
 */
#include "save/SVCostume.h"

#include "tests/save/SaveTestFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;

class SVCostumeTest : public save_test::SaveTest {
protected:
    SVCostume* costume = SVCostume::getInstance();
};

TEST_F(SVCostumeTest, UnlocksAreNestedByCharacterAndCostume)
{
    ASSERT_TRUE(costume->setUnlock(3, 2, true));
    EXPECT_EQ(*costume->getUnlockRoot(), (ValueMap{{"00003", Value(ValueMap{{"00002", Value(1)}})}}));
    EXPECT_TRUE(costume->isUnlock(3, 2));
    EXPECT_FALSE(costume->isUnlock(3, 5));
    EXPECT_FALSE(costume->isUnlock(4, 2));
    EXPECT_FALSE(costume->isUnlock(-3, 2));
    EXPECT_FALSE(costume->setUnlock(3, -2, true));
    // Another costume joins the character's existing inner map; replacing that map would lose
    // costume 2.
    ASSERT_TRUE(costume->setUnlock(3, 4, true));
    EXPECT_TRUE(costume->isUnlock(3, 2));
}

TEST_F(SVCostumeTest, SelectedCostumeDefaultsToZero)
{
    EXPECT_EQ(costume->getSelectCostumeID(1), 0);
    // A bad id reads as -1, whereas a valid character without a selection reads as 0.
    EXPECT_EQ(costume->getSelectCostumeID(-1), -1);
    EXPECT_FALSE(costume->setSelectCostumeID(1, -1));
    EXPECT_FALSE(costume->setSelectCostumeID(-1, 1));
    ASSERT_TRUE(costume->setSelectCostumeID(1, 2));
    EXPECT_EQ(costume->getSelectCostumeID(1), 2);
    EXPECT_EQ(costume->getSelectRoot()->at("00001"), Value(2));
}

TEST_F(SVCostumeTest, NoticesComeBackSortedAndResetEmptiesThem)
{
    for (int id : {12, 3, 7}) {
        ASSERT_TRUE(costume->setNoticeCostume(id));
    }
    (*costume->getNoticeRoot())["00020"] = Value(0);
    EXPECT_FALSE(costume->setNoticeCostume(-1));

    std::vector<int> ids{9};
    ASSERT_TRUE(costume->getNoticeCostume(&ids));
    // The found ids are added to the 9 already there and the whole list is sorted. Id 20 is left
    // out because its stored value is 0.
    EXPECT_EQ(ids, (std::vector<int>{3, 7, 9, 12}));
    EXPECT_FALSE(costume->getNoticeCostume(nullptr));

    EXPECT_TRUE(costume->resetNoticeCostume());
    ids.clear();
    ASSERT_TRUE(costume->getNoticeCostume(&ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(SVCostumeTest, WithoutTheBranchesNothingIsStored)
{
    tree().erase("costume");
    std::vector<int> ids;
    EXPECT_FALSE(costume->setUnlock(1, 1, true));
    EXPECT_FALSE(costume->isUnlock(1, 1));
    EXPECT_FALSE(costume->setSelectCostumeID(1, 1));
    EXPECT_EQ(costume->getSelectCostumeID(1), 0);
    EXPECT_FALSE(costume->setNoticeCostume(1));
    // Having no branch counts as having no notices, so this succeeds where the setters fail.
    EXPECT_TRUE(costume->getNoticeCostume(&ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(costume->resetNoticeCostume());
    EXPECT_EQ(costume->getRoot(), nullptr);
}

} // namespace
