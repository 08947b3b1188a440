/*
 * Checks the login bonus record: the key of the day its dialog was shown, the day on the card and
 * the date of the last bonus. The bonus day runs from 5:00 to 5:00, so times before five count for
 * the previous calendar date. The tests probe both edges of that day and then remove the branch to
 * see each call fail.
 */
#include "save/SVLoginBonus.h"

#include "tests/save/SaveTestFixture.h"

namespace {

using save_test::makeDate;

class SVLoginBonusTest : public save_test::SaveTest {
protected:
    std::string storedKey()
    {
        // This start value is no date key, so a getter that left its argument alone would be
        // noticed.
        std::string key = "unset";
        EXPECT_TRUE(bonus->getDialogKey(&key));
        return key;
    }

    SVLoginBonus* bonus = SVLoginBonus::getInstance();
};

TEST_F(SVLoginBonusTest, BonusDayStartsAtFive)
{
    // Times before five step back one date, also across month and year: 3:00 on 1 March 2024
    // belongs to 29 February, and midnight on 1 January 2025 to 31 December 2024.
    struct Case {
        Util::Date when;
        const char* key;
    } cases[] = {
        {makeDate(2024, 3, 5, 4, 59, 59), "20240304"},
        {makeDate(2024, 3, 5, 5, 0, 0), "20240305"},
        {makeDate(2024, 3, 1, 3, 0, 0), "20240229"},
        {makeDate(2025, 1, 1, 0, 0, 0), "20241231"},
        {makeDate(2024, 12, 31, 23, 59, 59), "20241231"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(bonus->setDialogKey(c.when));
        EXPECT_EQ(storedKey(), c.key);
    }
}

TEST_F(SVLoginBonusTest, ShowedDialogKeyHoldsForTheWholeBonusDay)
{
    EXPECT_FALSE(bonus->showedDialogKey(makeDate(2024, 3, 5, 12, 0, 0)));
    EXPECT_FALSE(bonus->setDialogKey(Util::Date()));
    EXPECT_EQ(storedKey(), "");

    ASSERT_TRUE(bonus->setDialogKey(makeDate(2024, 3, 5, 12, 0, 0)));
    EXPECT_TRUE(bonus->showedDialogKey(makeDate(2024, 3, 5, 12, 0, 0)));
    EXPECT_TRUE(bonus->showedDialogKey(makeDate(2024, 3, 5, 5, 0, 0)));
    // Still the same bonus day although the calendar date has changed; one second later it is
    // over.
    EXPECT_TRUE(bonus->showedDialogKey(makeDate(2024, 3, 6, 4, 59, 59)));
    EXPECT_FALSE(bonus->showedDialogKey(makeDate(2024, 3, 6, 5, 0, 0)));
    EXPECT_FALSE(bonus->showedDialogKey(makeDate(2024, 3, 5, 4, 59, 59)));
}

TEST_F(SVLoginBonusTest, DayOfTheCardIsZeroToSix)
{
    EXPECT_FALSE(bonus->setNowDay(7));
    EXPECT_FALSE(bonus->setNowDay(-1));
    EXPECT_EQ(bonus->getNowDay(), 0);
    ASSERT_TRUE(bonus->setNowDay(6));
    EXPECT_EQ(bonus->getNowDay(), 6);
}

TEST_F(SVLoginBonusTest, GetDateRoundTripsAndMissingBranchFails)
{
    Util::Date d;
    ASSERT_TRUE(bonus->getBonusGetDate(&d));
    // Before the first bonus the read succeeds and gives a date with year 0.
    EXPECT_EQ(d.year, 0);
    ASSERT_TRUE(bonus->setBonusGetDate(makeDate(2024, 3, 5, 7, 8, 9)));
    ASSERT_TRUE(bonus->getBonusGetDate(&d));
    EXPECT_EQ(d, makeDate(2024, 3, 5, 7, 8, 9));
    EXPECT_FALSE(bonus->getBonusGetDate(nullptr));
    EXPECT_FALSE(bonus->getDialogKey(nullptr));

    tree().erase("login_bonus");
    std::string key;
    EXPECT_FALSE(bonus->setBonusGetDate(d));
    EXPECT_FALSE(bonus->getBonusGetDate(&d));
    EXPECT_FALSE(bonus->setNowDay(1));
    // A missing branch reads as -1, which keeps it apart from day 0.
    EXPECT_EQ(bonus->getNowDay(), -1);
    EXPECT_FALSE(bonus->setDialogKey(d));
    EXPECT_FALSE(bonus->getDialogKey(&key));
    EXPECT_FALSE(bonus->showedDialogKey(d));
}

} // namespace
