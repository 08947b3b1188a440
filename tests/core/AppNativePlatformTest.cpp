/*
 * Exercises two bridges to Android, one for general platform calls and one for voice playback on
 * numbered channels. Outgoing calls meet fake Android classes or none at all, and incoming notices
 * go to the permission listener or to the listener of one voice channel. A call that fails, for
 * want of the class or through an exception, gives a fixed failure value and leaves nothing
 * pending for the next call. Listeners, the sound instance and the log sink outlast a single test
 * and are therefore reset after each.
 */
#include "core/AppNativePlatform.h"
#include "core/AppNativeSound.h"

#include "engine/base/Log.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/FakeAndroidClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::PlatformValue;
using test_support::CountingPermission;
using test_support::FakeAndroidClass;
using test_support::RecordingVoice;

class AppNativePlatformTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The sink set by captureErrors holds a pointer to this fixture. If it stayed, a later
        // error would be written into a list that no longer exists.
        engine::Log::setSink({});
        AppNativePlatform::setPermissionCallback(nullptr);
        AppNativeSound::releaseInstance();
        engine::PlatformCall::reset();
    }

    // Keeps only messages at error level, so other log output cannot upset the count. A test that
    // looks at errors_ has to call this first.
    void captureErrors()
    {
        engine::Log::setSink([this](engine::LogLevel level, const std::string&, const std::string& message) {
            if (level == engine::LogLevel::Error) {
                errors_.push_back(message);
            }
        });
    }

    std::vector<std::string> errors_;
};

TEST_F(AppNativePlatformTest, WithoutTheAndroidClassEveryOperationGivesItsFailureValue)
{
    EXPECT_EQ(AppNativePlatform::getTempDirectoryPath(), "");
    EXPECT_FALSE(AppNativePlatform::isNetwork());
    AppNativePlatform::openBrowser("https://example.invalid/", true);
    AppNativePlatform::openSettings();
    auto* sound = AppNativeSound::getInstance();
    const unsigned char bytes[] = {1, 2, 3};
    // Bytes, size and channel are all valid here, so the false comes from the missing class and
    // not from the argument check.
    EXPECT_FALSE(sound->playVoice(bytes, 3, 0, 0));
    EXPECT_FALSE(sound->isPlayVoice(0));
    EXPECT_FALSE(sound->stopVoice(0));
    EXPECT_FALSE(sound->releaseVoice(0));
    const auto margin = AppNativePlatform::getMargin();
    EXPECT_EQ(margin.left, 0.0f);
    EXPECT_EQ(margin.top, 0.0f);
    EXPECT_EQ(margin.right, 0.0f);
    EXPECT_EQ(margin.bottom, 0.0f);
}

TEST_F(AppNativePlatformTest, CallsReachTheAndroidMethodsWithTheirArguments)
{
    FakeAndroidClass platform("AppNativePlatformAndroid");
    platform.on("getTempDirectoryPath", "()Ljava/lang/String;", PlatformValue("/w/tmp/"))
        .on("openBrowser", "(Ljava/lang/String;Z)V", PlatformValue())
        .on("isNetworkConnected", "()Z", PlatformValue(true))
        .on("openSettings", "()V", PlatformValue());
    EXPECT_EQ(AppNativePlatform::getTempDirectoryPath(), "/w/tmp/");
    EXPECT_TRUE(AppNativePlatform::isNetwork());
    AppNativePlatform::openBrowser("https://example.invalid/info", true);
    AppNativePlatform::openSettings();
    EXPECT_EQ(platform.argsOf("openBrowser"), "\"https://example.invalid/info\",true");
    EXPECT_EQ(platform.count("openSettings"), 1u);

    // A null string result reads as "".
    platform.on("getTempDirectoryPath", "()Ljava/lang/String;", PlatformValue(nullptr));
    EXPECT_EQ(AppNativePlatform::getTempDirectoryPath(), "");
}

TEST_F(AppNativePlatformTest, ExceptionFromTheAndroidSideIsLoggedClearedAndGivesTheFailureValue)
{
    captureErrors();
    FakeAndroidClass platform("AppNativePlatformAndroid");
    platform.throwing("getTempDirectoryPath", "()Ljava/lang/String;").throwing("isNetworkConnected", "()Z");
    FakeAndroidClass sound("AppNativeSoundAndroid");
    // The signature has no return value, so the bridge can only tell a failed stop by the pending
    // exception.
    sound.throwing("stopVoice", "(I)V");

    EXPECT_EQ(AppNativePlatform::getTempDirectoryPath(), "");
    EXPECT_FALSE(engine::PlatformCall::exceptionCheck());
    EXPECT_FALSE(AppNativePlatform::isNetwork());
    EXPECT_FALSE(AppNativeSound::getInstance()->stopVoice(2));
    EXPECT_FALSE(engine::PlatformCall::exceptionCheck());
    // One error for each of the three failed calls. The first must name both the method and the
    // exception, so that a log shows what went wrong and where.
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[0].find("getTempDirectoryPath"), std::string::npos);
    EXPECT_NE(errors_[0].find("IllegalStateException"), std::string::npos);

    // The next call is not mistaken for a failure.
    platform.on("isNetworkConnected", "()Z", PlatformValue(true));
    EXPECT_TRUE(AppNativePlatform::isNetwork());
}

TEST_F(AppNativePlatformTest, PermissionNoticeReachesOnlyTheListenerStillRegistered)
{
    Java_jp_characlock_app_PermissionActivity_onPermissionGranted(); // nobody registered: nothing happens
    CountingPermission first;
    CountingPermission second;
    AppNativePlatform::setPermissionCallback(&first);
    // There is one place for a listener, so the second replaces the first and the notice counts
    // only there.
    AppNativePlatform::setPermissionCallback(&second);
    Java_jp_characlock_app_PermissionActivity_onPermissionGranted();
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 1);

    AppNativePlatform::clearPermissionCallback(&first); // not registered any more: no effect
    EXPECT_EQ(AppNativePlatform::getPermissionCallback(), &second);
    AppNativePlatform::setPermissionCallback(nullptr);
    Java_jp_characlock_app_PermissionActivity_onPermissionGranted();
    EXPECT_EQ(second.count, 1);

    {
        // Its destructor unregisters it at the end of the block, so the notice afterwards finds
        // nobody instead of a destroyed object.
        CountingPermission screen;
        AppNativePlatform::setPermissionCallback(&screen);
    }
    EXPECT_EQ(AppNativePlatform::getPermissionCallback(), nullptr);
    Java_jp_characlock_app_PermissionActivity_onPermissionGranted();
}

// Channels run from 0 to 4. Calls outside that range, or with a null buffer or a size that do not
// fit together, end in the bridge with false.
TEST_F(AppNativePlatformTest, VoiceChannelsCheckTheChannelBeforeCallingAndroid)
{
    FakeAndroidClass android("AppNativeSoundAndroid");
    android.on("playVoice", "(I[BI)V", PlatformValue())
        .on("isPlayVoice", "(I)Z", PlatformValue(true))
        .on("stopVoice", "(I)V", PlatformValue())
        .on("releaseVoice", "(I)V", PlatformValue());
    auto* sound = AppNativeSound::getInstance();
    const unsigned char bytes[] = {9, 8, 7, 6};
    EXPECT_TRUE(sound->playVoice(bytes, 4, 11, 4));
    // The channel comes last in the C++ call but first in the Android one: (bytes, 4, 11, 4)
    // becomes channel 4, four bytes, value 11.
    EXPECT_EQ(android.argsOf("playVoice"), "4,bytes[4],11");
    EXPECT_TRUE(sound->isPlayVoice(0));
    EXPECT_TRUE(sound->stopVoice(1));
    EXPECT_TRUE(sound->releaseVoice(2));
    EXPECT_EQ(android.calls().size(), 4u);

    // Only the record of calls is emptied; the answers stay. Android would still answer true, so
    // each false below is the bridge's own.
    android.clear();
    EXPECT_FALSE(sound->isPlayVoice(-1));
    EXPECT_FALSE(sound->isPlayVoice(5));
    EXPECT_FALSE(sound->playVoice(bytes, 4, 0, 5));
    EXPECT_FALSE(sound->playVoice(nullptr, 4, 0, 0));
    EXPECT_FALSE(sound->playVoice(bytes, -1, 0, 0));
    EXPECT_FALSE(sound->stopVoice(-1));
    // None of the six refused calls reached Android.
    EXPECT_TRUE(android.calls().empty());
    // A null buffer is accepted only together with size 0.
    EXPECT_TRUE(sound->playVoice(nullptr, 0, 0, 0)); // an empty voice is still handed over
}

TEST_F(AppNativePlatformTest, VoiceStopNoticeReachesTheChannelListener)
{
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(0, 1); // no instance: nothing happens
    auto* sound = AppNativeSound::getInstance();
    RecordingVoice listener;
    EXPECT_FALSE(sound->setVoiceCallBack(&listener, 5));
    EXPECT_FALSE(sound->setVoiceCallBack(&listener, -1));
    ASSERT_TRUE(sound->setVoiceCallBack(&listener, 3));
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(3, 42);
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(2, 7);
    // Channel 2 has no listener and channel 9 does not exist. Both notices are dropped, so only 42
    // arrives.
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(9, 7);
    EXPECT_EQ(listener.values, std::vector<int>({42}));

    {
        RecordingVoice gone;
        // One listener may serve several channels, and its destructor has to take it off all of
        // them, not just the last.
        sound->setVoiceCallBack(&gone, 1);
        sound->setVoiceCallBack(&gone, 2);
    }
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(1, 5); // would reach a destroyed listener
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(2, 5);
    // The listener on channel 3 is untouched by the removal from channels 1 and 2.
    Java_jp_characlock_app_AppNativeSoundAndroid_onVoiceStop(3, 43);
    EXPECT_EQ(listener.values, std::vector<int>({42, 43}));
}

} // namespace
