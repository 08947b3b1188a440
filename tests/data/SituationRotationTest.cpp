/*
 * Checks the daily rotation that updateSituation runs over a character's wake-up groups. The tests
 * load event rows, set the clock, run the rotation and read back the stored situation: the day's
 * group, the next one, the bag of groups still to come and the group count. A run makes the stored
 * next group today's and takes a new next from the bag, which is refilled from the table when it
 * runs out. The clock has to be set before the run, because it decides whether a new day has
 * begun.
 */
#include "data/DataManager.h"

#include "save/SVSituation.h"
#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using data_test::eventRow;
using data_test::makeDate;
using data_test::table;
using Groups = std::vector<int>;

const char* const kWake = "アラーム通知時（おはよう）";
const char* const kNotice = "通知した瞬間";

// A wake-up notification row of a group (the voice-set pack given).
std::string wakeRow(int n, int group, const std::string& pack = "akari_base")
{
    return eventRow(n, kWake, kNotice, R"("グループ番号": )" + std::to_string(group), pack);
}

class SituationRotationTest : public data_test::EventTestWorld {
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        // A fixed seed makes the draws repeatable. The generator lives inside the lambda, which is
        // mutable because each draw changes it; the cast is there as mt19937's result type may be
        // wider than 32 bits.
        Util::setRandomSource([generator = std::mt19937(11)]() mutable { return static_cast<uint32_t>(generator()); });
    }
    // Runs the rotation for akari at that local time.
    bool runAt(int month, int day, int hour, int minute = 0)
    {
        setNow(2024, month, day, hour, minute);
        return data()->updateSituation(0);
    }
};

TEST_F(SituationRotationTest, ThreeGroupsNeverRepeatOnConsecutiveDays)
{
    // Groups 0, 1, 2 and 1 again give three distinct ones. Group 9 hangs on another trigger and
    // must stay out, so max is 3.
    loadRows(table({wakeRow(1, 0), wakeRow(2, 1), wakeRow(3, 2), wakeRow(4, 1),
                    eventRow(5, "起動時", "", R"("グループ番号": 9)")}));
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SVSituation::getInstance()->reset(0);
        Util::setRandomSource([generator = std::mt19937(seed)]() mutable { return static_cast<uint32_t>(generator()); });

        // For example, group 2, next 0 and bag {1} on the first day lead to group 0, next 1 and an
        // empty bag on the second; on the third, group 1 is followed by 0 or 2 out of a fresh {0,
        // 1, 2}.
        ASSERT_TRUE(runAt(3, 5, 7));
        const Situation first = situation();
        EXPECT_NE(first.group, first.next);
        ASSERT_EQ(first.bag.size(), 1u);
        EXPECT_EQ((std::set<int>{first.group, first.next, first.bag[0]}), (std::set<int>{0, 1, 2}));
        EXPECT_EQ(first.max, 3);

        ASSERT_TRUE(runAt(3, 6, 7));
        const Situation second = situation();
        EXPECT_EQ(second.group, first.next);
        EXPECT_EQ(second.next, first.bag[0]);
        EXPECT_TRUE(second.bag.empty());

        // The bag ran out: refilled with all three, the day's own group included.
        ASSERT_TRUE(runAt(3, 7, 7));
        const Situation third = situation();
        EXPECT_EQ(third.group, second.next);
        EXPECT_NE(third.next, third.group);
        Groups all = third.bag;
        all.push_back(third.next);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (Groups{0, 1, 2})) << "seed " << seed;
    }
    // What ran is in the save file.
    const engine::ValueMap stored = storedTree();
    const auto& record = stored.at("base_characters").asValueVector()[0].asValueMap().at("situation").asValueMap();
    EXPECT_EQ(record.at("set_date").asString(), "2024/3/7/7/0/0");
    EXPECT_EQ(record.at("next_group").asInt(), situation().next);
}

TEST_F(SituationRotationTest, ItRunsOncePerLogicalDayWhichStartsAtFive)
{
    loadRows(table({wakeRow(1, 0), wakeRow(2, 1), wakeRow(3, 2)}));
    // 04:59 on 5 March still belongs to the logical day of 4 March, so 05:00, one minute later,
    // starts a new one that lasts through 04:59 on 6 March.
    ASSERT_TRUE(runAt(3, 5, 4, 59));
    const engine::ValueMap before = tree();
    EXPECT_FALSE(runAt(3, 5, 4, 59));
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(runAt(3, 5, 5, 0));
    EXPECT_FALSE(runAt(3, 5, 23, 30));
    EXPECT_FALSE(runAt(3, 6, 4, 59));
    EXPECT_TRUE(runAt(3, 6, 5, 0));
}

TEST_F(SituationRotationTest, ASingleGroupStaysEveryDayWithAnEmptyBag)
{
    loadRows(table({wakeRow(1, 5), wakeRow(2, 5)}));
    for (int day = 5; day <= 7; ++day) {
        ASSERT_TRUE(runAt(3, day, 8));
        const Situation now = situation();
        EXPECT_EQ(now.group, 5);
        EXPECT_EQ(now.next, 5);
        EXPECT_TRUE(now.bag.empty());
        EXPECT_EQ(now.max, 1);
    }
}

TEST_F(SituationRotationTest, WithoutGroupedWakeUpRowsGroupZeroIsUsed)
{
    // Groups of other triggers and of the opened-app sub-value do not count.
    loadRows(table({eventRow(1, kWake, kNotice), eventRow(2, kWake, "アプリを起動した時", R"("グループ番号": 4)"),
                    eventRow(3, "起動時", "", R"("グループ番号": 3)")}));
    ASSERT_TRUE(runAt(3, 5, 8));
    EXPECT_EQ(situation().group, 0);
    EXPECT_EQ(situation().next, 0);
    EXPECT_EQ(situation().max, 1);
}

TEST_F(SituationRotationTest, RegisteredVoiceSetsDefineTheGroups)
{
    loadRows(table({wakeRow(1, 0), wakeRow(2, 1), wakeRow(3, 2), wakeRow(4, 3, "akari_voice01"),
                    wakeRow(5, 4, "akari_voice01"), wakeRow(6, 5, "akari_voice02")}));
    // The 9 already in the list shows that groups are appended to what is there. Groups 3 to 5
    // belong to voice packs that are not registered yet, so just the base rows count.
    Groups groups{9};
    ASSERT_TRUE(data()->registSituationGroup(&groups, 0));
    EXPECT_EQ(groups, (Groups{9, 0, 1, 2}));

    ASSERT_TRUE(runAt(3, 5, 8));
    EXPECT_LE(situation().group, 2);

    // The voice-set screen saves a set: the rotation restarts at once on its groups.
    registerVoiceSets(0, {2});
    // Without the reset, a second run on the same logical day would be refused. Set 2 then brings
    // in the two akari_voice01 groups, 3 and 4, in place of the base ones.
    ASSERT_TRUE(SVSituation::getInstance()->reset(0));
    ASSERT_TRUE(data()->updateSituation(0));
    const Situation now = situation();
    EXPECT_EQ((std::set<int>{now.group, now.next}), (std::set<int>{3, 4}));
    EXPECT_TRUE(now.bag.empty());
    EXPECT_EQ(now.max, 2);
}

TEST_F(SituationRotationTest, RegistSituationGroupListsDistinctWholeGroups)
{
    // Group 5 appears twice but is listed once, 2.7 is cut to 2, and the result comes out in
    // rising order whatever the row order.
    loadRows(table({wakeRow(1, 5), wakeRow(2, 0), eventRow(3, kWake, kNotice, R"("グループ番号": 2.7)"),
                    wakeRow(4, 5), eventRow(5, kWake, kNotice, R"("グループ番号": 2, "候補数": 0)")}));
    Groups groups;
    ASSERT_TRUE(data()->registSituationGroup(&groups, 0));
    EXPECT_EQ(groups, (Groups{0, 2, 5}));

    EXPECT_FALSE(data()->registSituationGroup(nullptr, 0));
    tree()["base_characters"].asValueVectorPtr()->resize(1);
    Groups untouched{7};
    EXPECT_FALSE(data()->registSituationGroup(&untouched, 1));
    EXPECT_EQ(untouched, (Groups{7}));
}

TEST_F(SituationRotationTest, AClockSetBackRefillsAndAdvances)
{
    loadRows(table({wakeRow(1, 0), wakeRow(2, 1), wakeRow(3, 2)}));
    ASSERT_TRUE(runAt(3, 10, 8));
    const Situation before = situation();
    ASSERT_TRUE(runAt(3, 8, 8));
    const Situation after = situation();
    EXPECT_EQ(after.group, before.next);
    EXPECT_NE(after.next, after.group);
    // Going back to 8 March counts as another day. The bag held one group, so an ordinary step
    // would leave it empty; two left means it was refilled with three and gave up one.
    EXPECT_EQ(after.bag.size(), 2u);
}

TEST_F(SituationRotationTest, NothingRunsWithoutASituationRecord)
{
    loadRows(table({wakeRow(1, 0)}));
    tree()["base_characters"].asValueVectorPtr()->resize(1);
    setNow(2024, 3, 5, 8, 0);
    EXPECT_FALSE(data()->updateSituation(1));
    EXPECT_FALSE(data()->updateSituation(4));
}

// Stored states the rotation itself never leaves, read on the next logical day.
TEST_F(SituationRotationTest, AnInconsistentBagIsRefilledAndNeverLoops)
{
    struct Case {
        const char* what;
        Groups tableGroups;
        int group, next, max;
        Groups bag;
        std::set<int> nextAllowed;
    };
    // In the second case the stored next, 1, becomes today's group; the bag holds nothing else, so
    // it is refilled to {0, 1, 2} and 0 or 2 is left to choose.
    const Case cases[] = {
        {"count 1, empty bag, no next group", {0, 1, 2}, -1, -1, 1, {}, {0, 1, 2}},
        {"bag holding only today's group", {0, 1, 2}, 0, 1, 3, {1}, {0, 2}},
        {"bag of a group the table lost", {0, 1, 2}, 3, 7, 2, {7, 7}, {0, 1, 2}},
        {"no other group after the refill", {1}, 0, 1, 3, {1}, {1}},
    };
    for (const Case& c : cases) {
        std::string rows = "[";
        for (size_t i = 0; i < c.tableGroups.size(); ++i) {
            rows += (i == 0 ? "" : ", ") + wakeRow(static_cast<int>(i) + 1, c.tableGroups[i]);
        }
        writeTable(0, rows + "]");
        DataManager::releaseInstance();
        load();
        storeSituation(makeDate(2024, 3, 4, 8, 0, 0), c.group, c.next, c.max, c.bag);
        // A constant draw would trap code that simply drew again until the group differed.
        scriptDraws({0}); // a draw that always takes the first candidate

        ASSERT_TRUE(runAt(3, 5, 8)) << c.what;
        const Situation now = situation();
        EXPECT_TRUE(c.nextAllowed.count(now.next)) << c.what << ": next " << now.next;
        if (c.next >= 0) {
            EXPECT_EQ(now.group, c.next) << c.what;
        }
        if (c.nextAllowed.size() > 1) {
            EXPECT_NE(now.next, now.group) << c.what;
        }
    }
}

} // namespace
