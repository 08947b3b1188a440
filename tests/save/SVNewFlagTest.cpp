/*
 * Checks the "new" marks, which are stored as named flags with item marks under present_item_ and
 * the id. Single sets create a flag, bulk sets change the flags that already exist, and name
 * searches match any part of a key. Without the branch, each call fails.
 */
#include "save/SVNewFlag.h"

#include "tests/save/SaveTestFixture.h"

#include <algorithm>

namespace {

class SVNewFlagTest : public save_test::SaveTest {
protected:
    SVNewFlag* flags = SVNewFlag::getInstance();
};

TEST_F(SVNewFlagTest, PresentItemFlagsAreSetReadAndClearedTogether)
{
    EXPECT_FALSE(flags->getPresentItemOneOrMore());
    ASSERT_TRUE(flags->setPresentItem(12, true));
    // Storing false still creates the entry. That is why the bulk set below turns item 3 on but
    // not item 4, which was only asked for.
    ASSERT_TRUE(flags->setPresentItem(3, false));
    EXPECT_EQ(flags->getRoot()->at("present_item_12"), engine::Value(1));
    EXPECT_TRUE(flags->getPresentItem(12));
    EXPECT_FALSE(flags->getPresentItem(3));
    EXPECT_FALSE(flags->getPresentItem(4));
    EXPECT_TRUE(flags->getPresentItemOneOrMore());

    ASSERT_TRUE(flags->setPresentItem(false));
    EXPECT_FALSE(flags->getPresentItem(12));
    EXPECT_FALSE(flags->getPresentItemOneOrMore());
    // A get of a never-set item created no flag that the bulk set could turn on.
    ASSERT_TRUE(flags->setPresentItem(true));
    EXPECT_FALSE(flags->getPresentItem(4));
    EXPECT_TRUE(flags->getPresentItem(3));

    EXPECT_FALSE(flags->setPresentItem(-1, true));
    EXPECT_FALSE(flags->getPresentItem(-1));
}

TEST_F(SVNewFlagTest, NamesMatchAsSubstringsAndKeysAreAppended)
{
    ASSERT_TRUE(flags->set("present_item_1", false));
    ASSERT_TRUE(flags->set("present_item_2", false));
    ASSERT_TRUE(flags->set("item_other", true));
    ASSERT_TRUE(flags->set("unrelated", true));

    std::vector<std::string> names{"kept"};
    ASSERT_TRUE(flags->getKeys(&names, "item"));
    // The order of the found keys is not relied on, so they are sorted here. The first element
    // stays out of the sort to show that the keys are appended.
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "item_other", "present_item_1", "present_item_2"}));
    EXPECT_TRUE(flags->getOneOrMore("item"));
    // Both keys that match this name are off. The shorter name above also matches item_other,
    // which is on.
    EXPECT_FALSE(flags->getOneOrMore("present_item_"));
    EXPECT_TRUE(flags->getOneOrMore(""));
    EXPECT_FALSE(flags->getKeys(nullptr, "item"));
}

TEST_F(SVNewFlagTest, WithoutTheBranchEverythingFails)
{
    tree().erase("new_flag_info");
    std::vector<std::string> names;
    EXPECT_FALSE(flags->set("a", true));
    EXPECT_FALSE(flags->get("a"));
    EXPECT_FALSE(flags->setPresentItem(1, true));
    EXPECT_FALSE(flags->getKeys(&names, ""));
    EXPECT_FALSE(flags->getOneOrMore(""));
    EXPECT_FALSE(flags->setPresentItem(false));
}

} // namespace
