/*
 * Follows the choice of an event row from its trigger to the row handed back. refineEvent filters
 * the table by trigger, birthday, voice set, group and skipped days and writes one ticket, the
 * row's index, for each whole unit of weight. getEvent then draws tickets until it meets a row
 * whose voices are all present, dropping each ticket that fails. The tests look at the ticket list
 * to check the filters, and script the random source to check the draws. Rows have to be loaded
 * first, and voices shipped before a draw can succeed.
 */
#include "data/EventManager.h"

#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using data_test::eventRow;
using data_test::table;
using data_test::voiceOf;
using Option = EventManager::_tagOption;
using Tickets = std::vector<int>;

const char* const kTouch = "タッチ時";
// A named id: a literal 0 would also read as a null trigger text.
const int kAkari = 0;

class EventChoiceTest : public data_test::EventTestWorld {};

TEST_F(EventChoiceTest, WeightsGiveTheWholePartAsTicketsInRowOrder)
{
    loadRows(table({eventRow(1, kTouch), eventRow(2, kTouch, "", R"("候補数": 3)"),
                    eventRow(3, kTouch, "", R"("候補数": 0)"), eventRow(4, kTouch, "", R"("候補数": 0.5)"),
                    eventRow(5, kTouch, "", R"("候補数": 1.9)"), eventRow(6, kTouch, "", R"("候補数": -2)"),
                    eventRow(7, "起動時")}));
    // Tickets are row indices from 0, while the first argument of eventRow is the action number.
    // Row 0 has no weight and counts as 1, 1.9 is cut to 1, and 0, 0.5 and -2 give no ticket. Row
    // 6 has another trigger.
    EXPECT_EQ(tickets(kTouch), (Tickets{0, 1, 1, 1, 4}));
}

TEST_F(EventChoiceTest, ARowOfWeightThreeIsDrawnThreeTimesAsOften)
{
    loadRows(table({eventRow(1, kTouch, "", R"("候補数": 3)"), eventRow(2, kTouch),
                    eventRow(3, kTouch, "", R"("候補数": 0.5)")}));
    // Voices for all three rows, so row 3 stays out because of its weight and not for lack of a
    // voice.
    shipVoicesOf({1, 2, 3});
    // Through the seam: each of the four ticket positions once.
    std::map<int, int> drawn;
    // The list is {0, 0, 0, 1}: positions 0 to 2 reach action 1 and position 3 reaches action 2.
    for (uint32_t position = 0; position < 4; ++position) {
        scriptDraws({position});
        ++drawn[action(events().getEvent(kAkari, kTouch))];
    }
    EXPECT_EQ(drawn, (std::map<int, int>{{1, 3}, {2, 1}}));

    // And over many seeded draws.
    Util::setRandomSource([generator = std::mt19937(7)]() mutable { return static_cast<uint32_t>(generator()); });
    drawn.clear();
    for (int i = 0; i < 4000; ++i) {
        // The overload without an id reads the same table here, as character 0 is the current one.
        ++drawn[action(events().getEvent(kTouch))];
    }
    // Three of four tickets give 4000 * 3 / 4 = 3000. One standard deviation is about 27, so 150
    // leaves wide room, and the fixed seed makes the run repeatable.
    EXPECT_NEAR(drawn[1], 3000, 150);
    EXPECT_EQ(drawn[1] + drawn[2], 4000);
}

TEST_F(EventChoiceTest, AFailingRowLosesOnlyTheDrawnTicket)
{
    loadRows(table({eventRow(1, kTouch, "", R"("候補数": 2)"), eventRow(2, kTouch)}));
    shipVoicesOf({2});
    ASSERT_EQ(tickets(kTouch), (Tickets{0, 0, 1}));
    // Every draw takes the first remaining position: A, A's second ticket, then B.
    scriptDraws({0});
    EXPECT_EQ(action(events().getEvent(kAkari, kTouch)), 2);
    // The list shrinks from {0, 0, 1} to {0, 1} to {1}. Dropping the whole row at its first
    // failure would take two draws.
    EXPECT_EQ(draws(), 3);
}

TEST_F(EventChoiceTest, AFailingRowsSecondTicketIsDrawnAndPassesOnceItsVoiceIsThere)
{
    loadRows(table({eventRow(1, kTouch, "", R"("候補数": 2)"), eventRow(2, kTouch)}));
    shipVoicesOf({2});
    ASSERT_EQ(tickets(kTouch), (Tickets{0, 0, 1}));
    // Draw 1 takes A's first ticket while A's voice is missing; before draw 2 the
    // voice arrives, and draw 2 takes A's second ticket, which now passes.
    int drawsMade = 0;
    // The source runs before the drawn row's voices are checked, so a voice shipped inside draw 2
    // already counts for that draw.
    Util::setRandomSource([this, &drawsMade]() -> uint32_t {
        if (++drawsMade == 2) {
            shipVoicesOf({1});
        }
        return 0;
    });
    EXPECT_EQ(action(events().getEvent(kAkari, kTouch)), 1);
    EXPECT_EQ(drawsMade, 2);
}

TEST_F(EventChoiceTest, RejectingARowKeepsTheWeightsOfTheOthers)
{
    loadRows(table({eventRow(1, kTouch, "", R"("候補数": 2)"), eventRow(2, kTouch),
                    eventRow(3, kTouch, "", R"("候補数": 3)")}));
    shipVoicesOf({2, 3});
    std::map<int, int> drawn;
    // The first draw hits the row without its voice, which keeps its second ticket
    // at position 0; the second draw takes one of the other rows' four tickets.
    for (uint32_t second = 1; second <= 4; ++second) {
        // The list {0, 0, 1, 2, 2, 2} loses its first ticket and becomes {0, 1, 2, 2, 2}. Position
        // 1 then gives action 2, and positions 2 to 4 give action 3.
        scriptDraws({0, second});
        ++drawn[action(events().getEvent(kAkari, kTouch))];
    }
    EXPECT_EQ(drawn, (std::map<int, int>{{2, 1}, {3, 3}}));
}

TEST_F(EventChoiceTest, NoRowWithAllItsVoicesGivesNullThoughRowsPass)
{
    loadRows(table({eventRow(1, kTouch),
                    R"({"イベント名": {"タッチ時": ""}, "セーブパック名": "akari_base",
                        "events": [{"sound": "v002"}, {"sound": "v003"}]})"}));
    shipVoicesOf({2}); // the second step of row 2 is missing
    // Filtering does not look at voices, so both rows hold tickets. getEvent uses them up one
    // after the other and returns null once the list is empty.
    EXPECT_EQ(tickets(kTouch), (Tickets{0, 1}));
    EXPECT_EQ(events().getEvent(kAkari, kTouch), nullptr);
}

TEST_F(EventChoiceTest, ARowWithoutStepsPassesTheVoiceCheck)
{
    loadRows(R"([{"アクション名": "event_009", "イベント名": {"タッチ時": ""}, "セーブパック名": "akari_base",
                  "events": []}])");
    // With no steps there is no voice that could be missing, and none is shipped here.
    EXPECT_EQ(action(events().getEvent(kAkari, kTouch)), 9);
}

TEST_F(EventChoiceTest, VoicesAreFoundInDownloadedPacks)
{
    loadRows(table({eventRow(1, kTouch, "", "", "akari_voice01")}));
    // Registering pack 2 lets the row through the voice set gate, so the null below is due to the
    // missing voice alone.
    registerVoiceSets(0, {2});
    EXPECT_EQ(events().getEvent(kAkari, kTouch), nullptr);
    downloadPack("akari_voice01.zip", {voiceOf(1)});
    EXPECT_EQ(action(events().getEvent(kAkari, kTouch)), 1);
}

TEST_F(EventChoiceTest, SubValuesMustMatchAndAnEmptyOneMeansNone)
{
    loadRows(table({eventRow(1, "贈り物", "良い"), eventRow(2, "贈り物", "普通"), eventRow(3, kTouch)}));
    struct Case {
        const char* sub;
        Tickets expected;
    };
    // A sub value without a matching row gives an empty list, while null and "" both switch the
    // comparison off.
    for (const Case& c : {Case{"良い", {0}}, Case{"普通", {1}}, Case{"悪い", {}}, Case{nullptr, {0, 1}},
                          Case{"", {0, 1}}}) {
        EXPECT_EQ(tickets("贈り物", c.sub), c.expected) << (c.sub == nullptr ? "null" : c.sub);
    }
}

TEST_F(EventChoiceTest, TheBirthdayRowPassesOnlyOnTheBirthday)
{
    loadRows(table({eventRow(1, "誕生日")}));
    struct Case {
        int month, day;          // birthday
        int nowDay, nowHour;     // March 2024
        bool passes;
    };
    // The calendar date decides, not the logical day that begins at 05:00: 5 March 00:00 passes,
    // and 6 March 01:00 no longer does. A birthday of 0/0 matches no date.
    for (const Case& c : {Case{3, 5, 5, 7, true}, Case{3, 5, 5, 0, true}, Case{3, 5, 6, 1, false},
                          Case{3, 6, 5, 23, false}, Case{0, 0, 5, 7, false}}) {
        setBirthday(c.month, c.day);
        setNow(2024, 3, c.nowDay, c.nowHour, 0);
        EXPECT_EQ(tickets("誕生日"), c.passes ? Tickets{0} : Tickets{})
            << "birthday " << c.month << "/" << c.day << ", now 3/" << c.nowDay << " " << c.nowHour << ":00";
    }
}

// Rows: 0 the base pack's, 1 a voice set's (pack 2), 2 one without a pack, 3 an unknown pack's.
TEST_F(EventChoiceTest, TheVoiceSetGateFollowsTheRegistration)
{
    loadRows(table({eventRow(1, kTouch), eventRow(2, kTouch, "", "", "akari_voice01"), eventRow(3, kTouch, "", "", ""),
                    eventRow(4, kTouch, "", "", "no_such_pack")}));
    struct Case {
        std::vector<int> registered;
        bool voiceSetOnly, ignoreVoiceSet;
        Tickets expected;
    };
    // With no flag set, the base pack's row passes along with the rows of registered sets.
    // voiceSetOnly removes the base row once something is registered, and it wins when both flags
    // are set. -1 admits the row without a pack. The unknown pack's row is refused in every case,
    // even when voice sets are ignored.
    const Case cases[] = {
        {{}, false, false, {0}},
        {{}, true, false, {0}}, // nothing registered: no restriction
        {{}, false, true, {0, 1, 2}},
        {{2}, false, false, {0, 1}},
        {{2}, true, false, {1}},
        {{3}, true, false, {}}, // restricted to another set
        {{3}, false, false, {0}},
        {{-1}, false, false, {0, 2}},
        {{-1}, true, false, {}},
        {{2}, true, true, {1}},
    };
    for (const Case& c : cases) {
        // Each case replaces the registration of the one before.
        registerVoiceSets(0, c.registered);
        const Option option{0, -1, c.voiceSetOnly, c.ignoreVoiceSet};
        EXPECT_EQ(tickets(kTouch, nullptr, &option), c.expected)
            << "registered " << c.registered.size() << " only " << c.voiceSetOnly << " ignore " << c.ignoreVoiceSet;
    }
}

TEST_F(EventChoiceTest, AGroupAdmitsItsRowsAndRowsWithoutOne)
{
    loadRows(table({eventRow(1, kTouch, "", R"("グループ番号": 2)"), eventRow(2, kTouch),
                    eventRow(3, kTouch, "", R"("グループ番号": 0)")}));
    const Option two{0, 2, false, false};
    const Option zero{0, 0, false, false};
    const Option any{0, -1, false, false};
    // 0 is a group like any other: it refuses row 0, which belongs to group 2. -1 turns the group
    // filter off.
    EXPECT_EQ(tickets(kTouch, nullptr, &two), (Tickets{0, 1}));
    EXPECT_EQ(tickets(kTouch, nullptr, &zero), (Tickets{1, 2}));
    EXPECT_EQ(tickets(kTouch, nullptr, &any), (Tickets{0, 1, 2}));
}

TEST_F(EventChoiceTest, SkippedDaysMustReachTheRowsCount)
{
    loadRows(table({eventRow(1, "隔日起動時", "", R"("隔日": 2)"), eventRow(2, "隔日起動時", "", R"("隔日": 2.5)"),
                    eventRow(3, "隔日起動時")}));
    // The count is compared with its fraction: 2 days do not reach 2.5, but 3 do. A row without a
    // count passes from day 0.
    for (auto [days, expected] : {std::pair{0, Tickets{2}}, std::pair{1, Tickets{2}}, std::pair{2, Tickets{0, 2}},
                                  std::pair{3, Tickets{0, 1, 2}}}) {
        const Option option{days, -1, false, false};
        EXPECT_EQ(tickets("隔日起動時", nullptr, &option), expected) << days << " days";
    }
}

TEST_F(EventChoiceTest, RefineEventRefusesWithoutTableListOrRegistration)
{
    loadRows(table({eventRow(1, kTouch)}));
    // The 42 is a marker that shows whether the list was touched.
    Tickets list{42};
    EXPECT_FALSE(events().refineEvent(7, &list, kTouch, nullptr, nullptr));
    EXPECT_EQ(list, (Tickets{42}));
    EXPECT_FALSE(events().refineEvent(kAkari, nullptr, kTouch, nullptr, nullptr));
    EXPECT_EQ(events().getEvent(7, kTouch), nullptr);

    // Tsubame has a table but no save record to read its registration from.
    tree()["base_characters"].asValueVectorPtr()->resize(1);
    // This refusal comes after the list has been cleared, unlike the one for a missing table,
    // which leaves the 42 in place.
    EXPECT_FALSE(events().refineEvent(1, &list, kTouch, nullptr, nullptr));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(events().getEvent(1, kTouch), nullptr);
}

TEST_F(EventChoiceTest, TheResultCarriesTheGroupAndTheTriggers)
{
    loadRows(table({eventRow(1, "贈り物", "良い", R"("グループ番号": 3.7)"), eventRow(2, kTouch)}));
    shipVoicesOf({1, 2});
    EventManager::_tagResult result;
    // Must be gone afterwards: the names are replaced by those of the chosen row, not added to
    // them.
    result.eventNames["stale"] = "x";
    ASSERT_EQ(action(events().getEvent(kAkari, "贈り物", "良い", nullptr, &result)), 1);
    // The group number is cut to its whole part, so 3.7 becomes 3.
    EXPECT_EQ(result.group, 3);
    EXPECT_EQ(result.eventNames, (std::map<std::string, std::string>{{"贈り物", "良い"}}));

    EventManager::_tagResult none;
    ASSERT_EQ(action(events().getEvent(kAkari, kTouch, nullptr, nullptr, &none)), 2);
    EXPECT_EQ(none.group, -1);
    EXPECT_EQ(none.eventNames.size(), 1u);
}

TEST_F(EventChoiceTest, ActionNumbersAndLookupByAction)
{
    // Two rows share event_007 to show which one a lookup takes. The empty row shows that a search
    // running to the end copes with a row without a name.
    loadRows(table({eventRow(7, kTouch), eventRow(12, kTouch), eventRow(7, "起動時"), "{}"}));
    struct Case {
        const char* row;
        int number;
    };
    // Leading zeros are dropped, reading stops at the first character that is not a digit, and no
    // digits give 0. -1 is kept for a row without an action name.
    for (const Case& c : {Case{R"({"アクション名": "event_007"})", 7}, Case{R"({"アクション名": "event_12x"})", 12},
                          Case{R"({"アクション名": "event_"})", 0}, Case{R"({"アクション名": "event_event_3"})", 3},
                          Case{R"({"イベント名": {}})", -1}}) {
        picojson::value row;
        ASSERT_TRUE(picojson::parse(row, c.row).empty());
        EXPECT_EQ(EventManager::getActionNumber(row.get<picojson::object>()), c.number) << c.row;
    }

    picojson::object* first = events().getEventFromAction(0, "event_007");
    ASSERT_NE(first, nullptr);
    // Equal addresses mean that the first match in table order is returned and that it points into
    // the table itself.
    EXPECT_EQ(first, &(*events().getEventList(0))[0].get<picojson::object>());
    EXPECT_EQ(events().getEventFromAction("event_012"), &(*events().getEventList(0))[1].get<picojson::object>());
    // Lookup compares the text and not the number, so event_7 does not find event_007.
    EXPECT_EQ(events().getEventFromAction(0, "event_7"), nullptr);
    EXPECT_EQ(events().getEventFromAction(5, "event_007"), nullptr);
}

TEST_F(EventChoiceTest, MalformedRowsRaiseTheJsonError)
{
    // The trigger names form an array here instead of an object, so reading them throws while the
    // rows are being filtered.
    writeTable(1, R"([{"イベント名": ["タッチ時"], "セーブパック名": "tsubame_base"}])");
    // This row has valid triggers but no "events". It passes the filter and fails when its voices
    // are checked, whereas an empty list of steps would pass.
    loadRows(R"([{"イベント名": {"タッチ時": ""}, "セーブパック名": "akari_base"}])");
    Tickets list;
    EXPECT_ANY_THROW(events().refineEvent(1, &list, kTouch, nullptr, nullptr));
    // A row that can be drawn needs its steps.
    EXPECT_ANY_THROW(static_cast<void>(events().getEvent(kAkari, kTouch)));
}

} // namespace
