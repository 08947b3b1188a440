/*
 * Checks the boot and resume events that FirebaseManager sends to the Android part. The date and
 * hour come from a fixed device clock and the user id from the save data, and a fake Android class
 * records the finished text. TearDown releases the save data and platform handlers and returns to
 * the system clock, as all three are shared between tests.
 */
#include "core/FirebaseManager.h"

#include "engine/base/DeviceClock.h"
#include "save/SaveManager.h"
#include "tests/support/FakeAndroidClass.h"
#include "tests/support/LocalTime.h"

#include <gtest/gtest.h>

namespace {

using engine::PlatformValue;
using test_support::FakeAndroidClass;
using test_support::localMillis;

class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fir.on("sendUserBehave", "(Ljava/lang/String;Ljava/lang/String;)V", PlatformValue());
        engine::ValueMap user;
        user["id"] = engine::Value("U");
        SaveManager::getInstance()->getSaveData()["user"] = engine::Value(user);
    }
    void TearDown() override
    {
        SaveManager::releaseInstance();
        engine::PlatformCall::reset();
        engine::DeviceClock::useSystemClock();
    }

    FakeAndroidClass fir{"AppNativeFIRAndroid"};
};

TEST_F(FirebaseManagerTest, BootSendsTheDateHourAndUserId)
{
    engine::DeviceClock::setFixedMillis(localMillis(2024, 5, 2, 7, 45));
    FirebaseManager::init();
    FirebaseManager::sendAppliBoot();
    EXPECT_EQ(fir.argsOf("sendUserBehave"),
              "\"user\",\"appli_boot_date:2024/05/02:s@appli_boot_time:07:s@user_id:U:s\"");
}

TEST_F(FirebaseManagerTest, ResumeSendsTheResumeItemsWithTwoDigitHours)
{
    struct Case {
        int64_t at;
        const char* expected;
    };
    // The short values show the zero padding: year 987 becomes 0987, and ten past midnight sends
    // hour 00.
    const Case cases[] = {
        {localMillis(2024, 12, 31, 23, 5), "\"user\",\"appli_resume_date:2024/12/31:s@appli_resume_time:23:s@user_id:U:s\""},
        {localMillis(987, 1, 9, 0, 10), "\"user\",\"appli_resume_date:0987/01/09:s@appli_resume_time:00:s@user_id:U:s\""},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's call, so that only this one is compared.
        fir.clear();
        engine::DeviceClock::setFixedMillis(c.at);
        FirebaseManager::sendAppliResume();
        EXPECT_EQ(fir.argsOf("sendUserBehave"), c.expected);
    }
}

TEST_F(FirebaseManagerTest, WithoutTheAndroidClassNothingIsSent)
{
    // Removes the handler registered by SetUp, which leaves the call with no Java class to reach.
    engine::PlatformCall::reset();
    FirebaseManager::sendAppliBoot(); // no crash, no pending exception
    EXPECT_FALSE(engine::PlatformCall::exceptionCheck());
}

} // namespace
