/*
 * Checks the desktop alarm scheduler: registering, ringing when polled, snoozing, ordering, and
 * keeping its state in a JSON file. Time moves only when a test moves the fixed device clock, and
 * an alarm rings only inside poll, which passes it to the handler that fills rings. restart builds
 * a new scheduler on the same file, so what a test sees afterwards has come from disk.
 */
#include "android/AlarmScheduler.h"

#include "engine/base/DeviceClock.h"

#include "tests/support/FileBytes.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using android_desktop::AlarmScheduler;
using android_desktop::WeekSetting;
using engine::DeviceClock;
using test_support::localMillis;

constexpr WeekSetting kWeekdays{0x3E, false, false, false};

class AlarmSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeviceClock::setFixedMillis(localMillis(2024, 7, 14, 22)); // Sunday; Monday 7/15 is a holiday
        restart();
    }
    // The clock is static, so a fixed time left behind would carry over into later tests.
    void TearDown() override { DeviceClock::useSystemClock(); }

    // Drops the old scheduler before the new one opens the same file. The holiday table and the
    // ring handler are given again, as each belongs to one scheduler object; rings keeps what was
    // collected before.
    void restart()
    {
        scheduler.reset();
        scheduler = std::make_unique<AlarmScheduler>(storePath());
        scheduler->holidays().loadFromFile(test_support::resourceDir() + "json/holiday_table.json");
        scheduler->setRingHandler([this](const AlarmScheduler::Ring& ring) { rings.push_back(ring); });
    }
    std::string storePath() const { return dir.str() + "alarm_store.json"; }
    // The unreadable stores kept aside beside the store, sorted.
    std::vector<std::string> keptCopies() const
    {
        std::vector<std::string> kept;
        const std::string prefix = std::filesystem::path(storePath()).filename().string() + ".";
        for (const auto& entry : std::filesystem::directory_iterator(dir.str())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 is a starts-with test. The prefix ends in a dot, so the store
            // file itself does not match, and a ".tmp" file fails the second condition.
            if (name.rfind(prefix, 0) == 0 && name.find(".broken") != std::string::npos) {
                kept.push_back(entry.path().string());
            }
        }
        // A directory iterator returns names in no fixed order.
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    void moveTo(int64_t millis) { DeviceClock::setFixedMillis(millis); }

    // Declared before scheduler, so the directory outlives it: members are destroyed in reverse
    // order.
    test_support::TempDir dir;
    std::unique_ptr<AlarmScheduler> scheduler;
    std::vector<AlarmScheduler::Ring> rings;
};

TEST_F(AlarmSchedulerTest, WeekdayAlarmRingsOnceWhenTheClockPassesIt)
{
    moveTo(localMillis(2024, 6, 2, 22)); // Sunday, no holiday next day
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 30, 5, "v_0001.ogg", 80, kWeekdays, 3));
    // -1 means the ring is still ahead, 1 that it has passed, and 0, as seen after a cancel, that
    // nothing is registered.
    EXPECT_EQ(scheduler->pastDate(0), -1);
    moveTo(localMillis(2024, 6, 3, 7, 29, 59));
    EXPECT_EQ(scheduler->poll(), 0);

    moveTo(localMillis(2024, 6, 3, 7, 30));
    EXPECT_EQ(scheduler->poll(), 1);
    // The first poll has moved the alarm on to Tuesday, so a second one at the same instant finds
    // nothing due.
    EXPECT_EQ(scheduler->poll(), 0);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].kind, 0);
    EXPECT_EQ(rings[0].voice, "v_0001.ogg");
    EXPECT_EQ(rings[0].volume, 80);
    EXPECT_EQ(rings[0].group, 3);
    EXPECT_FALSE(rings[0].snooze);
    // Keeps the kind that rang last until resetFireType puts it back to -1.
    EXPECT_EQ(scheduler->fireType(), 0);
    EXPECT_EQ(scheduler->pastDate(0), 1);
    scheduler->resetFireType();
    EXPECT_EQ(scheduler->fireType(), -1);

    // It goes on to the next weekday without the app registering it again.
    moveTo(localMillis(2024, 6, 4, 7, 30));
    EXPECT_EQ(scheduler->poll(), 1);
    EXPECT_EQ(rings.size(), 2u);
}

TEST_F(AlarmSchedulerTest, SilentOnHolidaysSkipsTheHoliday)
{
    // Registered on Sunday evening: Monday the 15th is a holiday and is passed over, so Tuesday
    // the 16th is the first ring.
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 30, 0, "v", 80, {0x3E, false, true, false}, 0));
    moveTo(localMillis(2024, 7, 15, 7, 30));
    EXPECT_EQ(scheduler->poll(), 0);
    moveTo(localMillis(2024, 7, 16, 7, 30));
    EXPECT_EQ(scheduler->poll(), 1);
}

TEST_F(AlarmSchedulerTest, StoreSurvivesARestart)
{
    // It is Sunday 22:00 and 0x41 includes Sunday, so kind 2 is due tonight at 23:15.
    ASSERT_TRUE(scheduler->setAlarm(2, 23, 15, 10, "night.ogg", 40, {0x41, true, false, false}, 2));
    // Stores the time but leaves the alarm off. It passes the same week as the call above because
    // the scheduler holds one week setting for all kinds.
    ASSERT_TRUE(scheduler->saveAlarm(1, 6, 45, 0, {0x41, true, false, false}));
    ASSERT_TRUE(scheduler->setSnoozeAlarm(0, 3));
    restart();
    const auto* bedtime = scheduler->alarm(2);
    ASSERT_NE(bedtime, nullptr);
    EXPECT_TRUE(bedtime->isSet);
    EXPECT_EQ(bedtime->hour, 23);
    EXPECT_EQ(bedtime->minute, 15);
    EXPECT_EQ(bedtime->snooze, 10);
    EXPECT_EQ(bedtime->voice, "night.ogg");
    EXPECT_EQ(bedtime->volume, 40);
    EXPECT_EQ(bedtime->group, 2);
    EXPECT_EQ(scheduler->alarm(1)->hour, 6);
    EXPECT_FALSE(scheduler->alarm(1)->isSet);
    EXPECT_EQ(scheduler->week().weekdays, 0x41);
    EXPECT_TRUE(scheduler->week().ringOnHolidays);
    EXPECT_EQ(scheduler->pastDateSnooze(0), -1);

    // What was scheduled before the restart still rings, late and once each, oldest first.
    moveTo(localMillis(2024, 7, 15, 23, 15));
    // Two rings are due: the snooze from Sunday 22:03 and kind 2 from Sunday 23:15. Monday 23:15
    // would also suit kind 2, since holidays ring, yet a late alarm is not rung once per missed
    // date.
    EXPECT_EQ(scheduler->poll(), 2);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_TRUE(rings[0].snooze);
    EXPECT_EQ(rings[1].kind, 2);
    // Both rang in one poll, and the later of them is the one remembered.
    EXPECT_EQ(scheduler->fireType(), 2);
}

TEST_F(AlarmSchedulerTest, AlarmThatDoesNotRepeatRingsOnlyOnce)
{
    // With no day chosen and no repeat, the single ring is the next 08:00, on Monday the 15th. It
    // is overdue by days when polled.
    ASSERT_TRUE(scheduler->setAlarm(1, 8, 0, 0, "v", 100, {0, false, false, true}, 0));
    moveTo(localMillis(2024, 7, 20, 9)); // days late: rings once
    EXPECT_EQ(scheduler->poll(), 1);
    moveTo(localMillis(2024, 7, 21, 9));
    EXPECT_EQ(scheduler->poll(), 0);
    EXPECT_EQ(scheduler->pastDate(1), 1);
    // A spent one-time alarm still counts as switched on; cancelAlarm is what turns it off and
    // brings pastDate back to 0.
    EXPECT_TRUE(scheduler->alarm(1)->isSet);
    scheduler->cancelAlarm(1, false);
    EXPECT_EQ(scheduler->pastDate(1), 0);
    EXPECT_FALSE(scheduler->alarm(1)->isSet);
}

TEST_F(AlarmSchedulerTest, SnoozeRingsAndStaysPendingUntilCancelled)
{
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 0, 5, "v", 100, kWeekdays, 0));
    EXPECT_EQ(scheduler->pastDateSnooze(0), 0);
    // A snooze needs more than zero minutes and a kind from 0 to 2.
    EXPECT_FALSE(scheduler->setSnoozeAlarm(0, 0));
    EXPECT_FALSE(scheduler->setSnoozeAlarm(3, 5));
    ASSERT_TRUE(scheduler->setSnoozeAlarm(0, 5));
    EXPECT_EQ(scheduler->pastDateSnooze(0), -1);
    // Now 22:05 on Sunday, exactly when the snooze is due. The alarm itself waits for Monday
    // 07:00, so this poll counts one.
    DeviceClock::advanceMillis(5 * 60 * 1000);
    EXPECT_EQ(scheduler->poll(), 1);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(rings[0].snooze);
    EXPECT_EQ(scheduler->pastDateSnooze(0), 1);
    // Having rung does not end a snooze; it stays pending until it is cancelled.
    EXPECT_TRUE(scheduler->alarm(0)->snoozePending());
    scheduler->cancelSnoozeAlarm(0);
    EXPECT_EQ(scheduler->pastDateSnooze(0), 0);

    // Switching the alarm off takes its snooze along only when asked to.
    ASSERT_TRUE(scheduler->setSnoozeAlarm(0, 5));
    scheduler->cancelAlarm(0, false);
    EXPECT_TRUE(scheduler->alarm(0)->snoozePending());
    scheduler->cancelAlarm(0, true);
    EXPECT_FALSE(scheduler->alarm(0)->snoozePending());
}

TEST_F(AlarmSchedulerTest, LastSnoozeIsTheMostRecentSnoozeAboveZero)
{
    EXPECT_EQ(scheduler->alarm(0)->lastSnooze, 0);
    ASSERT_TRUE(scheduler->saveAlarm(0, 7, 0, 15, kWeekdays));
    ASSERT_TRUE(scheduler->saveAlarm(0, 7, 0, 0, kWeekdays));
    // A snooze of 0 is stored as the current value but does not replace the remembered 15. The 7
    // set next does replace it.
    EXPECT_EQ(scheduler->alarm(0)->snooze, 0);
    EXPECT_EQ(scheduler->alarm(0)->lastSnooze, 15);
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 0, 7, "v", 100, kWeekdays, 0));
    EXPECT_EQ(scheduler->alarm(0)->lastSnooze, 7);
}

TEST_F(AlarmSchedulerTest, BadValuesStoreNothing)
{
    // Kinds run from 0 to 2, hours from 0 to 23 and minutes from 0 to 59, and a snooze may not be
    // negative. Each call breaks one of these.
    EXPECT_FALSE(scheduler->setAlarm(3, 7, 0, 0, "v", 100, kWeekdays, 0));
    EXPECT_FALSE(scheduler->setAlarm(-1, 7, 0, 0, "v", 100, kWeekdays, 0));
    EXPECT_FALSE(scheduler->setAlarm(0, 24, 0, 0, "v", 100, kWeekdays, 0));
    EXPECT_FALSE(scheduler->setAlarm(0, 7, 60, 0, "v", 100, kWeekdays, 0));
    EXPECT_FALSE(scheduler->setAlarm(0, 7, 0, -1, "v", 100, kWeekdays, 0));
    EXPECT_FALSE(scheduler->saveAlarm(0, -1, 0, 0, kWeekdays));
    EXPECT_FALSE(scheduler->alarm(0)->isSet);
    // 7 is the default hour of kind 0, so the rejected 24 and -1 left no trace.
    EXPECT_EQ(scheduler->alarm(0)->hour, 7);
    EXPECT_EQ(scheduler->alarm(3), nullptr);
    // An unknown kind also gives -1, the same answer as a ring still ahead.
    EXPECT_EQ(scheduler->pastDate(5), -1);
    EXPECT_FALSE(scheduler->markFired(3));
}

TEST_F(AlarmSchedulerTest, SettingThatNeverRingsIsStoredButNotScheduled)
{
    // Holidays only, after the last year of the table.
    moveTo(localMillis(2027, 1, 2));
    // False reports that nothing was scheduled, not that the values were refused: the alarm is
    // stored and switched on all the same.
    EXPECT_FALSE(scheduler->setAlarm(0, 7, 0, 0, "v", 100, {0, true, false, false}, 0));
    EXPECT_TRUE(scheduler->alarm(0)->isSet);
    EXPECT_EQ(scheduler->nextDate(7, 0, {0, true, false, false}), "");
    EXPECT_EQ(scheduler->secondsUntil(7, 0, {0, true, false, false}), -1);
}

TEST_F(AlarmSchedulerTest, NextRingAsDateAndSeconds)
{
    moveTo(localMillis(2024, 6, 2, 22));
    EXPECT_EQ(scheduler->nextDate(7, 30, kWeekdays), "2024/6/3/7/30/0");
    // From 22:00 to 07:30 is nine and a half hours, 32400 + 1800 = 34200 seconds.
    EXPECT_EQ(scheduler->secondsUntil(7, 30, kWeekdays), 9 * 3600 + 30 * 60);
    EXPECT_EQ(scheduler->secondsUntil(25, 0, kWeekdays), -1);
}

TEST_F(AlarmSchedulerTest, SameTimeCountsOnlyOtherAlarmsSwitchedOn)
{
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 30, 0, "v", 100, kWeekdays, 0));
    ASSERT_TRUE(scheduler->saveAlarm(2, 6, 0, 0, kWeekdays));
    EXPECT_TRUE(scheduler->registeredDate(1, 7, 30));
    // An alarm does not clash with itself: kind 0 asks about its own time.
    EXPECT_FALSE(scheduler->registeredDate(0, 7, 30));
    EXPECT_FALSE(scheduler->registeredDate(1, 6, 0)); // bedtime has that time but is off
    EXPECT_FALSE(scheduler->registeredDate(1, 7, 31));
}

TEST_F(AlarmSchedulerTest, PriorityOrdersAlarmsSwitchedOnByTheirNextRing)
{
    // With no alarm on, the kinds keep their numeric order.
    EXPECT_EQ(scheduler->orderPriority(), "0/1/2");
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 30, 0, "v", 100, {0x7F}, 0));
    ASSERT_TRUE(scheduler->setAlarm(2, 23, 0, 0, "v", 100, {0x7F}, 0)); // later today
    // From Sunday 22:00, kind 2 at 23:00 comes before kind 0 at 07:30 the next morning. Kind 1 is
    // off and goes last.
    EXPECT_EQ(scheduler->orderPriority(), "2/0/1");
}

TEST_F(AlarmSchedulerTest, RefreshRecomputesRegistrationsStillAhead)
{
    ASSERT_TRUE(scheduler->setAlarm(0, 7, 30, 0, "v", 100, {0x3E, false, true, false}, 0));
    scheduler->holidays().clear(); // Monday is an ordinary day now
    // The registration was made for Tuesday because Monday was a holiday. Emptying the table
    // changes nothing by itself; refresh works the date out again and brings the ring forward to
    // Monday.
    scheduler->refresh();
    moveTo(localMillis(2024, 7, 15, 7, 30));
    EXPECT_EQ(scheduler->poll(), 1);
}

TEST_F(AlarmSchedulerTest, UnreadableStoreIsKeptAsideAndDefaultsUsed)
{
    // The first text is broken JSON. The second is well formed apart from 1e999, which is too
    // large for a double, and the whole store is then treated as unreadable.
    const char* const texts[] = {"{\"alarms\": [garbage", R"({"alarms":[{"hour":1e999,"set":true},{},{}],"week":{}})"};
    std::size_t round = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        scheduler.reset();
        std::ofstream(storePath()) << text;
        restart();
        // Each round must add exactly one copy and leave the earlier one in place.
        EXPECT_EQ(keptCopies().size(), ++round);
        EXPECT_EQ(scheduler->alarm(0)->hour, 7);
        EXPECT_FALSE(scheduler->alarm(0)->isSet);
    }
}

TEST_F(AlarmSchedulerTest, EveryUnreadableStoreKeepsItsOwnTimeStampedCopy)
{
    // Within the same second too: the second copy takes the next free name.
    const std::string texts[] = {"first broken store", "second broken store"};
    for (const std::string& text : texts) {
        scheduler.reset();
        std::ofstream(storePath()) << text;
        restart();
    }
    std::vector<std::string> kept;
    for (const std::string& path : keptCopies()) {
        kept.push_back(test_support::readWholeFile(path));
        const std::string name = std::filesystem::path(path).filename().string();
        // "<store>.YYYYMMDD-hhmmss[-n].broken"
        EXPECT_TRUE(name.rfind(std::filesystem::path(storePath()).filename().string() + ".", 0) == 0) << name;
        EXPECT_TRUE(name.size() > 7 && name.compare(name.size() - 7, 7, ".broken") == 0) << name;
    }
    // Sorted again by content, because the names do not follow the order of creation: '-' sorts
    // before '.', so a "-n" copy from the same second comes ahead of the first one.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{texts[0], texts[1]}));
}

TEST_F(AlarmSchedulerTest, OutOfRangeNumbersInTheStoreAreClamped)
{
    scheduler.reset();
    // JSON numbers are read as doubles, and 1e300 does not fit an int. Converting it before
    // limiting it would be undefined in C++.
    std::ofstream(storePath()) << R"({"alarms":[{"hour":99,"minute":-5,"set":true,"volume":1e300},{},{}],
        "week":{"weekdays":4096},"fire_type":17})";
    restart();
    EXPECT_EQ(scheduler->alarm(0)->hour, 23);
    EXPECT_EQ(scheduler->alarm(0)->minute, 0);
    EXPECT_EQ(scheduler->alarm(0)->volume, 100);
    // 4096 is limited to the largest mask, 0x7F. Masking its bits would have given 0, no day at
    // all.
    EXPECT_EQ(scheduler->week().weekdays, 0x7F);
    // 17 becomes 2, the highest kind.
    EXPECT_EQ(scheduler->fireType(), 2);
}

TEST_F(AlarmSchedulerTest, FailedWriteKeepsThePreviousFile)
{
    ASSERT_TRUE(scheduler->setAlarm(0, 6, 10, 0, "v", 100, kWeekdays, 0));
    // A directory with the temporary file's name blocks its creation, so save fails before the
    // real store is touched.
    std::filesystem::create_directory(storePath() + ".tmp"); // the temporary file cannot be made
    EXPECT_FALSE(scheduler->store().save());
    // This change reaches memory but not the disk, as the directory still blocks the write.
    scheduler->cancelAlarm(0, false);
    std::filesystem::remove(storePath() + ".tmp");
    restart();
    // Still on at 06:10: the restart read the file written by setAlarm, neither lost nor half
    // overwritten.
    EXPECT_TRUE(scheduler->alarm(0)->isSet);
    EXPECT_EQ(scheduler->alarm(0)->minute, 10);
}

} // namespace
