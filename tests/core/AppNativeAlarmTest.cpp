/*
 * Exercises the alarm bridge in both directions. Calls go out through its static methods to a fake
 * Android class that records arguments and gives prepared answers, and notices come in through the
 * exported Java functions to the one registered listener. The bridge's instance and listener, the
 * platform layer and the file utilities are shared by the whole process, so the fixture clears
 * them after every test. The last group checks which holiday table name a newly created instance
 * sends to Android.
 */
#include "core/AppNativeAlarm.h"

#include "engine/files/FileUtils.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using engine::PlatformValue;
using test_support::FakeAndroidClass;
using test_support::RecordingAlarm;

// Fakes made inside a test body are already gone when TearDown runs, while those held as fixture
// members live until after it.
class AppNativeAlarmTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AppNativeAlarm::releaseInstance();
        AppNativeAlarm::setAlarmCallback(nullptr);
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
    }
};

// The failure value is one that cannot be taken for an answer where that matters: hour and minute
// give -1 because 0 is midnight. The void methods are called only to show that they return without
// the class.
TEST_F(AppNativeAlarmTest, WithoutTheAndroidClassEveryOperationGivesItsFailureValue)
{
    AppNativeAlarm::getInstance();
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManySeconds(7, 0, 0x7F), 0);
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManyDate(7, 0, 0x7F), "");
    EXPECT_FALSE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "v", 0x1FE, 3, 80));
    EXPECT_FALSE(AppNativeAlarm::setSnoozeAlarm(0, 5));
    AppNativeAlarm::saveAlarm(0, 7, 30, 5, 0x7F);
    AppNativeAlarm::cancelAlarm(0, false);
    EXPECT_EQ(AppNativeAlarm::getAlarmHour(0), -1);
    EXPECT_EQ(AppNativeAlarm::getAlarmMinute(0), -1);
    EXPECT_EQ(AppNativeAlarm::getAlarmSnooze(0), 0);
    EXPECT_EQ(AppNativeAlarm::getAlarmLastSnooze(0), 0);
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0), "");
    EXPECT_EQ(AppNativeAlarm::getAlarmGroupNum(0), 0);
    EXPECT_EQ(AppNativeAlarm::getAlarmWeeks(), 0);
    EXPECT_FALSE(AppNativeAlarm::isAlarmPublicHoliday());
    EXPECT_FALSE(AppNativeAlarm::isAlarmPublicHolidayOff());
    EXPECT_FALSE(AppNativeAlarm::isAlarmNotRepeat());
    EXPECT_FALSE(AppNativeAlarm::isSetAlarm(0));
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), -1);
    AppNativeAlarm::resetAlarmFireType();
    EXPECT_FALSE(AppNativeAlarm::isSetSnoozeAlarm(0));
    AppNativeAlarm::cancelSnoozeAlarm(0);
    EXPECT_EQ(AppNativeAlarm::checkPastDate(2), -1);
    EXPECT_EQ(AppNativeAlarm::checkPastDateSnooze(2), -1);
    AppNativeAlarm::updateAlarm();
    EXPECT_EQ(AppNativeAlarm::getAlarmOrderPriority(), "");
    EXPECT_EQ(AppNativeAlarm::getDateToWeekNo(2024, 5, 2), -1);
    EXPECT_FALSE(AppNativeAlarm::registeredDate(0, 7, 30));
    EXPECT_FALSE(AppNativeAlarm::isPublicHoliday(2024, 1, 1));
    EXPECT_FALSE(AppNativeAlarm::getNotificationPermission());
}

// The week value holds the seven days in its low bits and three flags above them: 0x80, 0x100 and
// 0x200, passed on as three booleans in that order. The signatures must match exactly, as Java
// method lookup goes by name and signature.
TEST_F(AppNativeAlarmTest, WeekMaskIsSplitForTheAndroidMethods)
{
    FakeAndroidClass android("AppNativeAlarmAndroid");
    android.on("setAlarm", "(IIIILjava/lang/String;IIZZZI)Z", PlatformValue(true))
        .on("saveAlarm", "(IIIIIZZZ)V", PlatformValue())
        .on("getAlarmHowManyDate", "(IIIZZZ)Ljava/lang/String;", PlatformValue("2024/6/3/7/30/0"))
        .on("getAlarmHowManySeconds", "(IIIZZZ)I", PlatformValue(3600))
        .on("cancelAlarm", "(IZ)V", PlatformValue())
        .on("registeredDate", "(III)Z", PlatformValue(true));

    EXPECT_TRUE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "v", 0x1FE, 3, 80));
    // 0x1FE is 0x7E (126) for the days, with 0x80 and 0x100 set and 0x200 clear, hence
    // 126,true,true,false. The last two arguments change places: 80 goes ahead of the days and 3
    // goes to the end.
    EXPECT_EQ(android.argsOf("setAlarm"), "0,7,30,5,\"v\",80,126,true,true,false,3");
    AppNativeAlarm::saveAlarm(1, 6, 0, 0, 0x281);
    // Saving sends the week value whole: 0x281 is 641 and keeps its flag bits, though the flags
    // are sent as booleans too. The other methods here that take a week value cut it to the days.
    EXPECT_EQ(android.argsOf("saveAlarm"), "1,6,0,0,641,true,false,true");
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManyDate(7, 30, 0x23E), "2024/6/3/7/30/0");
    // 0x23E is 0x200 plus 62, so only the third flag is true.
    EXPECT_EQ(android.argsOf("getAlarmHowManyDate"), "7,30,62,false,false,true");
    EXPECT_EQ(AppNativeAlarm::getAlarmHowManySeconds(23, 59, 0x17F), 3600);
    // 0x17F is 0x100 plus 127: all seven days and the middle flag.
    EXPECT_EQ(android.argsOf("getAlarmHowManySeconds"), "23,59,127,false,true,false");
    AppNativeAlarm::cancelAlarm(2, false);
    EXPECT_EQ(android.argsOf("cancelAlarm"), "2,false");
    EXPECT_TRUE(AppNativeAlarm::registeredDate(2, 6, 15));
    EXPECT_EQ(android.argsOf("registeredDate"), "2,6,15");

    // A null voice goes over as a null string; a false answer stays false.
    android.clear();
    // The same name and signature again replaces the answer true given above.
    android.on("setAlarm", "(IIIILjava/lang/String;IIZZZI)Z", PlatformValue(false));
    EXPECT_FALSE(AppNativeAlarm::setAlarm(2, 23, 0, 0, nullptr, 0, 0, -1));
    EXPECT_EQ(android.argsOf("setAlarm"), "2,23,0,0,null,-1,0,false,false,false,0");
}

TEST_F(AppNativeAlarmTest, ExceptionFromTheAndroidSideGivesTheFailureValue)
{
    FakeAndroidClass android("AppNativeAlarmAndroid");
    android.throwing("getAlarmHour", "(I)I")
        .throwing("getAlarmVoice", "(I)Ljava/lang/String;")
        .throwing("setAlarm", "(IIIILjava/lang/String;IIZZZI)Z")
        .throwing("getAlarmFireType", "()I")
        .throwing("cancelAlarm", "(IZ)V");
    EXPECT_EQ(AppNativeAlarm::getAlarmHour(0), -1);
    EXPECT_EQ(AppNativeAlarm::getAlarmVoice(0), "");
    EXPECT_FALSE(AppNativeAlarm::setAlarm(0, 7, 30, 5, "v", 0x1FE, 3, 80));
    EXPECT_EQ(AppNativeAlarm::getAlarmFireType(), -1);
    AppNativeAlarm::cancelAlarm(0, false);
    // The bridge has to clear the pending exception itself, since a leftover one would be taken
    // for a failure of the next call.
    EXPECT_FALSE(engine::PlatformCall::exceptionCheck());
    // All five calls reached Android, so one exception does not keep the following calls from
    // being made.
    EXPECT_EQ(android.calls().size(), 5u);
}

TEST_F(AppNativeAlarmTest, AlarmNoticesReachTheRegisteredListenerOnly)
{
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(1, "v", 1); // nobody registered
    Java_jp_characlock_app_AppNativeAlarmAndroid_onReceiveResumeAlarmCallback();

    RecordingAlarm screen;
    AppNativeAlarm::setAlarmCallback(&screen);
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(1, nullptr, 1);
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(0, "voice_01", 0);
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(2, "x", 2); // a boolean is true only as 1
    Java_jp_characlock_app_AppNativeAlarmAndroid_onReceiveResumeAlarmCallback();
    // The null voice of the first notice arrives as an empty string, so a listener never has to
    // handle null.
    EXPECT_EQ(screen.alarms, std::vector<std::string>({"1,,true", "0,voice_01,false", "2,x,false"}));
    EXPECT_EQ(screen.resumes, 1);

    RecordingAlarm other;
    AppNativeAlarm::clearAlarmCallback(&other); // not the registered one
    EXPECT_EQ(AppNativeAlarm::getAlarmCallback(), &screen);
    {
        // This listener replaces the screen and unregisters itself when destroyed. The
        // registration then becomes null; it does not fall back to the screen, whose list stays at
        // three below.
        RecordingAlarm next;
        AppNativeAlarm::setAlarmCallback(&next);
    }
    EXPECT_EQ(AppNativeAlarm::getAlarmCallback(), nullptr);
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(0, "v", 1);
    EXPECT_EQ(screen.alarms.size(), 3u);
}

// Each test gets a resource folder of its own with json/ as a search path, and a fake that records
// the table name the bridge sends.
class HolidayTableNameTest : public AppNativeAlarmTest {
protected:
    void SetUp() override
    {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resources.str());
        files->addSearchPath("json/");
        std::filesystem::create_directories(resources.path() / "json");
        android.on("initAppCall", "(Ljava/lang/String;)V", PlatformValue());
    }
    // The content does not matter, only that the file can be found. The temporary stream closes at
    // the end of the statement, so the file is on disk before the next instance looks for it.
    void put(const std::string& name) { std::ofstream(resources.path() / name) << "{}"; }
    std::string sent()
    {
        // The name is sent when an instance is created, so the old one has to go before a newly
        // put file can be noticed. Clearing the fake drops the recorded calls but keeps its
        // answers.
        AppNativeAlarm::releaseInstance();
        android.clear();
        AppNativeAlarm::getInstance();
        AppNativeAlarm::getInstance(); // once per instance
        return android.argsOf("initAppCall");
    }

    test_support::TempDir resources;
    FakeAndroidClass android{"AppNativeAlarmAndroid"};
};

// The files pile up from step to step: with none the name is empty, then the JSON file is found
// through the search path and sent without its folder, and at last the .bin file wins although the
// JSON file is still there.
TEST_F(HolidayTableNameTest, ScrambledTableIsPreferredAndOnlyTheFileNameIsSent)
{
    EXPECT_EQ(sent(), "\"\"");
    put("json/holiday_table.json");
    EXPECT_EQ(sent(), "\"holiday_table.json\"");
    put("holiday_table.bin");
    EXPECT_EQ(sent(), "\"holiday_table.bin\"");
}

} // namespace
