/*
 * Checks which calls AlarmCommon::setAlarm makes on the Java alarm class, in which order and with
 * which arguments. The fixture loads event rows for kind 0 only, so that kind is registered and
 * kind 1 is turned down. A fake class answers each method by name and signature and records the
 * calls, which the tests compare as text.
 */
#include "alarm/AlarmCommon.h"

#include "save/SVOption.h"
#include "tests/data/EventRows.h"
#include "tests/data/EventTestWorld.h"
#include "tests/support/FakeAndroidClass.h"

#include <gtest/gtest.h>

namespace {

using data_test::eventRow;
using data_test::table;
using engine::PlatformValue;
using test_support::FakeAndroidClass;

constexpr const char* kNotice = "通知した瞬間";

// Registration against the sample world's event tables and a fake alarm store.
class AlarmCommonSetAlarmTest : public data_test::EventTestWorld {
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        const std::string wakeUp = DataManager::getAlarmNoticeTypeToKey(0);
        // Only the wake-up alarm has a notice event; its voice is v001.
        loadRows(table({eventRow(1, wakeUp, kNotice, R"("グループ番号": 3)"), eventRow(2, wakeUp, "起こした後")}));
        shipVoicesOf({1, 2});
        ASSERT_TRUE(SVOption::getInstance()->setCharaVol(0, 80));
        answer(true);
    }
    void TearDown() override
    {
        engine::PlatformCall::reset();
        EventTestWorld::TearDown();
    }

    // Can be called again to replace the earlier answers, as the test of a refused registration
    // does after SetUp has answered true.
    void answer(bool scheduled)
    {
        android.on("getAlarmHowManyDate", "(IIIZZZ)Ljava/lang/String;", PlatformValue("2024/6/3/7/30/0"))
            .on("cancelAlarm", "(IZ)V", PlatformValue())
            .on("setAlarm", "(IIIILjava/lang/String;IIZZZI)Z", PlatformValue(scheduled));
    }
    // The recorded method names joined by spaces, so that one comparison covers both the calls and
    // their order.
    std::string order() const
    {
        std::string text;
        for (const auto& call : android.calls()) {
            text += (text.empty() ? "" : " ") + call.method;
        }
        return text;
    }

    FakeAndroidClass android{"AppNativeAlarmAndroid"};
};

TEST_F(AlarmCommonSetAlarmTest, WithAnEventTheOldAlarmGoesFirstThenTheEventsVoiceGroupAndVolume)
{
    // 0x1FE is split on the way out: its low seven bits give 0x7E = 126, bits 7 and 8 are set and
    // become true, true, and bit 9 is clear and becomes false.
    const auto result = AlarmCommon::setAlarm(0, 7, 30, 5, 0x1FE);
    EXPECT_TRUE(result);
    EXPECT_TRUE(result.scheduled);
    EXPECT_EQ(order(), "getAlarmHowManyDate cancelAlarm setAlarm");
    EXPECT_EQ(android.argsOf("getAlarmHowManyDate"), "7,30,126,true,true,false");
    EXPECT_EQ(android.argsOf("cancelAlarm"), "0,false");
    EXPECT_EQ(android.argsOf("setAlarm"), "0,7,30,5,\"v001\",80,126,true,true,false,3");
}

TEST_F(AlarmCommonSetAlarmTest, TheAndroidAnswerIsReportedBesideTheEvent)
{
    // The event is still found when Android refuses, so the two result fields must differ here.
    answer(false);
    const auto result = AlarmCommon::setAlarm(0, 7, 30, 0, 0x7F);
    EXPECT_TRUE(result.eventFound);
    EXPECT_FALSE(result.scheduled);
}

TEST_F(AlarmCommonSetAlarmTest, WithoutAnEventNothingIsCancelledOrStored)
{
    const auto result = AlarmCommon::setAlarm(1, 8, 0, 0, 0x3E);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.scheduled);
    // The date is asked for before the event lookup decides, which is why this one call is still
    // recorded.
    EXPECT_EQ(order(), "getAlarmHowManyDate");
}

TEST_F(AlarmCommonSetAlarmTest, ShortFormsFillInFromTheStore)
{
    // The stored week 0x22 is 34 and only the holiday-off flag is true, so cases that take the
    // mask from the store expect 34,false,true,false.
    android.on("getAlarmHour", "(I)I", PlatformValue(6))
        .on("getAlarmMinute", "(I)I", PlatformValue(15))
        .on("getAlarmSnooze", "(I)I", PlatformValue(10))
        .on("getAlarmLastSnooze", "(I)I", PlatformValue(10))
        .on("isSetAlarm", "(I)Z", PlatformValue(false))
        .on("getAlarmWeeks", "()I", PlatformValue(0x22))
        .on("isAlarmPublicHoliday", "()Z", PlatformValue(false))
        .on("isAlarmPublicHolidayOff", "()Z", PlatformValue(true))
        .on("isAlarmNotRepeat", "()Z", PlatformValue(false));
    // Each case calls one short form. In the second, 0x241 overrides the stored week: 0x41 = 65
    // for the days, bits 7 and 8 clear, bit 9 set.
    struct Case {
        const char* name;
        AlarmCommon::_tagSetResult (*run)();
        const char* expected;
    };
    const Case cases[] = {
        {"all stored", [] { return AlarmCommon::setAlarm(0); }, "0,6,15,10,\"v001\",80,34,false,true,false,3"},
        {"stored time", [] { return AlarmCommon::setAlarm(0, 0x241); }, "0,6,15,10,\"v001\",80,65,false,false,true,3"},
        {"stored mask", [] { return AlarmCommon::setAlarm(0, 5, 45, 0); }, "0,5,45,0,\"v001\",80,34,false,true,false,3"},
    };
    for (const Case& c : cases) {
        // Drops the calls of the previous case while the answers stay in place, so argsOf sees
        // this case's call.
        android.clear();
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(android.argsOf("setAlarm"), c.expected) << c.name;
    }
}

} // namespace
