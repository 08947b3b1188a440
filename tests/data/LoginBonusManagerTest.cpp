/*
 * Checks the login bonus from the question whether one is due to the saved result of granting it.
 * execLoginBonus takes the card day from the SVLoginBonus record, looks up that day's item name in
 * the bonus_table, raises the item's count in SaveManager and flags it as new, then moves the
 * record on to the next card day. Whether a bonus is due depends on the logical day, which begins
 * at 5:00, and not on the card. The objects involved are shared instances, so the fixture releases
 * them after a test and reloads the tables when the card changes.
 */
#include "data/LoginBonusManager.h"

#include "data/JsonTableManager.h"
#include "save/SVLoginBonus.h"
#include "save/SVNewFlag.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/data/DataTestWorld.h"
#include "tests/data/MasterData.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using data_test::makeDate;
using engine::Value;

// An index here is both a card day and an item id, because writeMasterData numbers the items from
// 0 and useCard lists them in the same order. Day 6 therefore grants id 6.
const std::vector<std::string> kItems = {"item_a", "item_b", "item_c", "item_d", "item_e", "item_f", "item_g"};

class LoginBonusManagerTest : public data_test::DataTestWorld {
protected:
    void SetUp() override
    {
        DataTestWorld::SetUp();
        data_test::writeMasterData(root, {{0, "akari", true, true}}, {}, kItems);
        useCard(kItems);
    }
    void TearDown() override
    {
        // These instances would otherwise carry their state into the next test.
        LoginBonusManager::releaseInstance();
        SVLoginBonus::releaseInstance();
        SVNewFlag::releaseInstance();
        DataTestWorld::TearDown();
    }

    void useCard(const std::vector<std::string>& names)
    {
        picojson::array card;
        for (const std::string& name : names) {
            card.emplace_back(name);
        }
        const picojson::value table(picojson::object{{"bonus_table", picojson::value(card)}});
        put(root + "json/layout_login_bonus.json", table.serialize());
        // Loaded tables are kept as they were read, so without the release the next lookup would
        // still see the old card.
        JsonTableManager::releaseInstance();
    }

    // Item ids that were granted, with their counts.
    static std::vector<std::pair<int, int>> granted()
    {
        std::vector<std::pair<int, int>> items;
        for (int id = 0; id < static_cast<int>(kItems.size()); ++id) {
            // Items with a count of zero are left out, so a save without grants compares equal to
            // an empty list.
            if (const int count = SaveManager::getInstance()->getPresentCount(id); count != 0) {
                items.emplace_back(id, count);
            }
        }
        return items;
    }

    static LoginBonusManager* bonus() { return LoginBonusManager::getInstance(); }
    static SVLoginBonus* record() { return SVLoginBonus::getInstance(); }

    const Util::Date may2 = makeDate(2024, 5, 2, 9, 0, 0);
};

TEST_F(LoginBonusManagerTest, DueOnceALaterLogicalDayHasBegun)
{
    struct Case {
        Util::Date last;
        Util::Date now;
        bool due;
    };
    const Util::Date never;
    const Util::Date lastGrant = makeDate(2024, 5, 1, 23, 0, 0);
    // With the last grant on 1 May at 23:00, 4:59 on 2 May still belongs to the same logical day
    // and 5:00 starts the next one. Without an earlier grant the bonus is due at once, but an
    // unset current date is not due in either case.
    const Case cases[] = {
        {never, makeDate(2024, 5, 2, 4, 59, 0), true},
        {lastGrant, makeDate(2024, 5, 2, 4, 59, 0), false},
        {lastGrant, makeDate(2024, 5, 2, 5, 0, 0), true},
        {lastGrant, makeDate(2024, 5, 1, 23, 30, 0), false},
        {lastGrant, makeDate(2024, 4, 30, 12, 0, 0), false}, // the clock went back
        {lastGrant, never, false},
        {never, never, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(record()->setBonusGetDate(c.last));
        EXPECT_EQ(bonus()->canBeLoginBonus(c.now), c.due)
            << c.last.month << "/" << c.last.day << " " << c.last.hour << " -> " << c.now.month << "/" << c.now.day
            << " " << c.now.hour << ":" << c.now.minute;
    }
}

TEST_F(LoginBonusManagerTest, DaySixGrantsTheLastItemWrapsTheCardAndIsSaved)
{
    // The card has the days 0 to 6, so day 6 is the last one and the next is (6 + 1) mod 7 = 0.
    ASSERT_TRUE(record()->setNowDay(6));
    EXPECT_TRUE(bonus()->execLoginBonus(may2));

    // grantedDay keeps the day that was just granted, while the record has already moved on.
    EXPECT_EQ(bonus()->grantedDay, 6);
    EXPECT_EQ(granted(), (std::vector<std::pair<int, int>>{{6, 1}}));
    EXPECT_TRUE(SVNewFlag::getInstance()->getPresentItem(6));
    EXPECT_EQ(record()->getNowDay(), 0);
    EXPECT_TRUE(record()->showedDialogKey(may2));
    EXPECT_FALSE(bonus()->canBeLoginBonus(makeDate(2024, 5, 3, 4, 59, 59)));
    EXPECT_TRUE(bonus()->canBeLoginBonus(makeDate(2024, 5, 3, 5, 0, 0)));

    const engine::ValueMap stored = storedTree();
    ASSERT_EQ(stored.count("login_bonus"), 1u);
    // Comparing the whole subtree also catches an extra or renamed key. The grant date is stored
    // as unpadded parts, the dialog key as eight padded digits.
    EXPECT_EQ(stored.at("login_bonus"),
              Value(engine::ValueMap{{"get_date", Value("2024/5/2/9/0/0")},
                                     {"now_day", Value(0)},
                                     {"last_dialog_key", Value("20240502")}}));
}

TEST_F(LoginBonusManagerTest, CardDaysBeyondAShortTableGrantNothingButAdvance)
{
    // Five names leave days 5 and 6 without an item. The length of the card stays seven all the
    // same, so the day goes from 5 to 6 and then to 0.
    useCard({"item_a", "item_b", "item_c", "item_d", "item_e"});
    ASSERT_TRUE(record()->setNowDay(5));
    bonus()->execLoginBonus(may2);
    EXPECT_EQ(bonus()->grantedDay, 5);
    EXPECT_EQ(record()->getNowDay(), 6);
    bonus()->execLoginBonus(makeDate(2024, 5, 3, 9, 0, 0));
    EXPECT_EQ(bonus()->grantedDay, 6);
    EXPECT_EQ(record()->getNowDay(), 0);
    EXPECT_TRUE(granted().empty());
    EXPECT_TRUE(record()->showedDialogKey(makeDate(2024, 5, 3, 9, 0, 0)));
}

TEST_F(LoginBonusManagerTest, SkippedCalendarDaysDoNotSkipCardDays)
{
    ASSERT_TRUE(record()->setNowDay(2));
    bonus()->execLoginBonus(makeDate(2024, 5, 1, 9, 0, 0));
    const Util::Date later = makeDate(2024, 5, 5, 9, 0, 0);
    ASSERT_TRUE(bonus()->canBeLoginBonus(later));
    bonus()->execLoginBonus(later);
    // Four calendar days lie between the two grants, yet the second one gives the item of day 3,
    // the card day right after the first.
    EXPECT_EQ(granted(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}}));
    EXPECT_EQ(record()->getNowDay(), 4);
}

TEST_F(LoginBonusManagerTest, AStoredDayOutsideTheCardStillLandsOnTheCard)
{
    // The next day is the stored one plus 1, wrapped into 0 to 6 even for negative numbers: -9 + 1
    // = -8 becomes 6, and 9 + 1 = 10 becomes 3. INT_MAX leaves 1 when divided by 7 and so leads to
    // 2, which must be reached without overflowing on the addition.
    const std::pair<int, int> cases[] = {{-1, 0}, {-9, 6}, {9, 3}, {INT_MAX, 2}, {INT_MIN, 6}};
    for (const auto& [stored, next] : cases) {
        SaveManager::getInstance()->setIntValue(*record()->getRoot(), "now_day", stored);
        bonus()->execLoginBonus(may2);
        EXPECT_EQ(record()->getNowDay(), next) << stored;
        EXPECT_EQ(bonus()->grantedDay, stored);
    }
    // The item lookup uses the raw stored day. A stored 9 finds nothing, although wrapped it would
    // be day 2, which has an item.
    EXPECT_TRUE(granted().empty());
}

TEST_F(LoginBonusManagerTest, AnUnknownItemOrNoTableGrantsNothingButAdvances)
{
    useCard({"no_such_item"});
    bonus()->execLoginBonus(may2);
    EXPECT_EQ(record()->getNowDay(), 1);

    // Here the table loads but has no bonus_table key, so the array lookup itself gives null.
    put(root + "json/layout_login_bonus.json", "{}");
    JsonTableManager::releaseInstance();
    bonus()->execLoginBonus(makeDate(2024, 5, 3, 9, 0, 0));
    EXPECT_EQ(record()->getNowDay(), 2);
    EXPECT_TRUE(granted().empty());
    EXPECT_TRUE(SVNewFlag::getInstance()->getRoot()->empty());
}

TEST_F(LoginBonusManagerTest, AFailedWriteIsLoggedAndTheGrantStaysInMemory)
{
    test_support::LogCapture log;
    // The replaced step reports failure, so the new save does not take its place on disk.
    SaveFileUtil::setRenameStep([](const std::string&, const std::string&) { return false; });
    EXPECT_TRUE(bonus()->execLoginBonus(may2));
    // The step is set through a static function and would outlive the test, so it is replaced by
    // an empty one again.
    SaveFileUtil::setRenameStep({});
    EXPECT_EQ(granted(), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(record()->getNowDay(), 1);
    EXPECT_TRUE(log.contains("not written"));
}

} // namespace
