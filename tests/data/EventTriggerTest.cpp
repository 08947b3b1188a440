/*
 * Checks which event row is given for boots, skipped days and alarms, by loading a few numbered
 * rows and comparing the numbers that come back. A row has to fit the trigger, sub-value and group
 * asked for and needs a voice file that can be found, so the tests ship or hold back voices to
 * steer the result. The group is either passed in or taken from the stored rotation of set date,
 * current group and next group. Where several rows can win, reachable() collects them all.
 */
#include "data/DataManager.h"

#include "save/SVSituation.h"
#include "save/SaveManager.h"
#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using data_test::eventRow;
using data_test::makeDate;
using data_test::table;
using Actions = std::set<int>;

// The first two are triggers, the keys of a row's event name; the other two are sub-values stored
// under such a key.
const char* const kWake = "アラーム通知時（おはよう）";
const char* const kOut = "アラーム通知時（おでかけ）";
const char* const kNotice = "通知した瞬間";
const char* const kOpened = "アプリを起動した時";

// Gives a bare member without braces, fit for eventRow's "more" argument.
std::string grouped(int group)
{
    return R"("グループ番号": )" + std::to_string(group);
}

class EventTriggerTest : public data_test::EventTestWorld {
protected:
    // Akari's rotation stands where it was set today (2024-03-05 07:08), so a
    // draw on the same logical day does not advance it.
    void standToday(int group, int next) { storeSituation(makeDate(2024, 3, 5, 7, 0, 0), group, next, 3, {}); }
};

TEST_F(EventTriggerTest, AlarmKindsNameTheirTriggers)
{
    // Kinds outside 0 to 2, here 7 and -1, fall back to the wake-up trigger.
    for (auto [kind, trigger] : {std::pair{0, kWake}, std::pair{1, kOut}, std::pair{2, "アラーム通知時（おやすみ）"},
                                 std::pair{7, kWake}, std::pair{-1, kWake}}) {
        EXPECT_EQ(DataManager::getAlarmNoticeTypeToKey(kind), trigger) << kind;
    }
}

TEST_F(EventTriggerTest, ANoticeWithoutGroupNeedsADate)
{
    loadRows(table({eventRow(1, kWake, kNotice, grouped(0)), eventRow(2, kWake, kNotice, grouped(1))}));
    shipVoicesOf({1, 2});
    // Group -1 finds nothing although both rows are playable: this form has no date from which to
    // work out a group.
    EXPECT_EQ(data()->getAlarmNoticeEvent(0, -1), nullptr);
    EXPECT_EQ(data()->getAlarmVoiceNoticeEvent(0, -1), "");
    EXPECT_EQ(reachable([&] { return data()->getAlarmNoticeEvent(0, 1); }), (Actions{2}));
    // The voice as the row writes it, without the ".ogg" the lookup adds.
    EXPECT_EQ(data()->getAlarmVoiceNoticeEvent(0, 0), "v001");
    // No row has group 5, and the voice form reports that as an empty string rather than null.
    EXPECT_EQ(data()->getAlarmVoiceNoticeEvent(0, 5), "");
}

TEST_F(EventTriggerTest, TheBootEventPrefersTheDaysGroupAmongTheRegisteredSets)
{
    loadRows(table({eventRow(1, "起動時", "", grouped(0)), eventRow(2, "起動時"),
                    eventRow(3, "起動時", "", grouped(3), "akari_voice01"),
                    eventRow(4, "起動時", "", grouped(4), "akari_voice01")}));
    shipVoicesOf({1, 2, 3}); // row 4's voice is missing
    // Pack id 2 is akari_voice01, the pack of rows 3 and 4; registering it lets them take part.
    registerVoiceSets(0, {2});
    standToday(3, 4);
    EXPECT_EQ(reachable([&] { return data()->getBootEvent(); }), (Actions{3}));
    // Nothing playable in group 4: group 0 and ungrouped rows under the ordinary gate.
    standToday(4, 3);
    EXPECT_EQ(reachable([&] { return data()->getBootEvent(); }), (Actions{1, 2}));
}

TEST_F(EventTriggerTest, AnAlarmOnTheNextLogicalDayDrawsTheNextGroup)
{
    // Row 3 belongs to group 0 and its voice is not shipped, so it cannot be the answer to any
    // ring.
    loadRows(table({eventRow(1, kWake, kNotice, grouped(1)), eventRow(2, kWake, kNotice, grouped(2)),
                    eventRow(3, kWake, kNotice, grouped(0))}));
    shipVoicesOf({1, 2});
    standToday(1, 2);
    struct Case {
        Util::Date ring;
        int action, group;
    };
    // The rotation was set on March 5 at 07:00. A ring on March 6 at 07:00 moves on to group 2,
    // but one at 04:30 still counts as March 5 and stays in group 1. The cases share one stored
    // situation, so the first ring must not save its advance, or the second would no longer find
    // group 1.
    for (const Case& c : {Case{makeDate(2024, 3, 6, 7, 0, 0), 2, 2}, Case{makeDate(2024, 3, 6, 4, 30, 0), 1, 1},
                          Case{makeDate(2024, 3, 5, 23, 0, 0), 1, 1}}) {
        EventManager::_tagResult result;
        // The call takes a pointer to a mutable date, so each case passes a copy.
        Util::Date ring = c.ring;
        EXPECT_EQ(action(data()->getAlarmNoticeEvent(0, &result, &ring)), c.action) << ring.day << " " << ring.hour;
        EXPECT_EQ(result.group, c.group);
        EXPECT_EQ(result.eventNames.at(kWake), kNotice);
    }
    // The fixed-group form leaves the result alone.
    EventManager::_tagResult untouched;
    Util::Date ring = makeDate(2024, 3, 6, 7, 0, 0);
    // This ring would advance the rotation if the group were left open; here group 2 is given, and
    // the result keeps its initial -1 and empty map.
    ASSERT_NE(data()->getAlarmNoticeEvent(0, 2, &untouched, &ring), nullptr);
    EXPECT_EQ(untouched.group, -1);
    EXPECT_TRUE(untouched.eventNames.empty());
}

TEST_F(EventTriggerTest, ABootOnANewDayAdvancesTheRotationFirst)
{
    loadRows(table({eventRow(1, kWake, kNotice, grouped(1)), eventRow(2, kWake, kNotice, grouped(2)),
                    eventRow(3, "起動時", "", grouped(1)), eventRow(4, "起動時", "", grouped(2))}));
    shipVoicesOf({3, 4});
    // Set the day before with group 1 current and 2 next, so a boot today has to step to group 2
    // before it draws. Drawing first would give row 3. The new group and today's date are then
    // stored.
    storeSituation(makeDate(2024, 3, 4, 8, 0, 0), 1, 2, 2, {});
    EXPECT_EQ(action(data()->getBootEvent()), 4);
    EXPECT_EQ(situation().group, 2);
    Util::Date setDate;
    SVSituation::getInstance()->getDate(&setDate, 0);
    EXPECT_EQ(setDate.day, 5);
}

TEST_F(EventTriggerTest, TheSkippedDaysEventFollowsTheSavedCount)
{
    loadRows(table({eventRow(1, "隔日起動時", "", R"("隔日": 1)"), eventRow(2, "隔日起動時", "", R"("隔日": 3)"),
                    eventRow(3, "隔日起動時", "", R"("隔日": 0)"), eventRow(4, "起動時")}));
    shipVoicesOf({1, 2, 3, 4});
    // The row's number is a minimum, not an exact match: after 2 days the rows asking for 0 and 1
    // qualify, and the one asking for 3 joins on the third day. Row 4 has the ordinary boot
    // trigger and stays out.
    for (auto [days, expected] : {std::pair{0, Actions{3}}, std::pair{2, Actions{1, 3}}, std::pair{3, Actions{1, 2, 3}}}) {
        ASSERT_TRUE(SaveManager::getInstance()->setCharaBootDiffDay(days, 0));
        EXPECT_EQ(reachable([&] { return data()->getDiffBootEvent(); }), expected) << days << " days";
    }
}

TEST_F(EventTriggerTest, TheAfterAlarmEventTakesTheOpenedAppRowsOfTheGroup)
{
    loadRows(table({eventRow(1, kOut, kOpened, grouped(3)), eventRow(2, kOut, kOpened), eventRow(3, kOut, kOpened, grouped(1)),
                    eventRow(4, kOut, kNotice, grouped(3)), eventRow(5, kWake, kOpened, grouped(3))}));
    shipVoicesOf({1, 2, 3, 4, 5});
    // Kind 1 with group 3 takes row 1 and the ungrouped row 2. Row 3 has another group, row 4
    // another sub-value and row 5 another trigger.
    EXPECT_EQ(reachable([&] { return data()->getAlarmAfterEvent(1, 3); }), (Actions{1, 2}));
    // Here -1 lifts the group condition, unlike in getAlarmNoticeEvent, where it finds nothing.
    EXPECT_EQ(reachable([&] { return data()->getAlarmAfterEvent(1, -1); }), (Actions{1, 2, 3}));
    EXPECT_EQ(reachable([&] { return data()->getAlarmAfterEvent(0, 3); }), (Actions{5}));
}

TEST_F(EventTriggerTest, TheNotificationVoiceIsTheFirstStepsSound)
{
    struct Case {
        const char* row;
        const char* voice;
    };
    // The sound is returned as written, with or without an extension, and later steps are ignored.
    // An empty step list gives an empty string.
    for (const Case& c : {Case{R"({"events": [{"sound": "a_01"}, {"sound": "a_02"}]})", "a_01"},
                          Case{R"({"events": [{"sound": "b.ogg"}]})", "b.ogg"}, Case{R"({"events": []})", ""}}) {
        picojson::value row;
        // picojson::parse returns its error text, so empty means success.
        ASSERT_TRUE(picojson::parse(row, c.row).empty());
        EXPECT_EQ(DataManager::getAlarmVoiceNoticeEvent(row.get<picojson::object>()), c.voice) << c.row;
    }
    picojson::value noSteps;
    ASSERT_TRUE(picojson::parse(noSteps, "{}").empty());
    // A row with no "events" member at all is an error, not a silent notification; the test leaves
    // the exception type open.
    EXPECT_ANY_THROW(DataManager::getAlarmVoiceNoticeEvent(noSteps.get<picojson::object>()));
}

} // namespace
