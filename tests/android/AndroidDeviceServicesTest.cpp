/*
 * Exercises the common platform, permission, analytics and voice interfaces on top of the desktop
 * Android side, and checks what arrives at the far end: trace entries, a JSON log file or a
 * listener's record. The fixture gives each case a fresh writable directory and afterwards
 * switches network and permission back on, so a case may leave them off. Playback is stepped by
 * hand with advance, so the voice checks count tone lengths in seconds and do not depend on real
 * time.
 */
#include "android/AppNativeFIRAndroid.h"
#include "core/FirebaseSender.h"

#include "tests/android/AndroidFixture.h"
#include "tests/support/BridgeListeners.h"
#include "tests/support/FileBytes.h"

#include <picojson.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using android_desktop::AppNativePlatformAndroid;
using android_desktop::DeviceTrace;
using android_desktop::PermissionActivity;
using test_support::CountingPermission;
using test_support::RecordingVoice;

class AndroidDeviceServicesTest : public test_support::AndroidFixture {};

std::vector<unsigned char> readFile(const std::string& path)
{
    const std::string bytes = test_support::readWholeFile(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST_F(AndroidDeviceServicesTest, TempDirectoryNetworkBrowserAndSettings)
{
    const std::string temp = AppNativePlatform::getTempDirectoryPath();
    EXPECT_EQ(temp, writable.str() + "tmp/");
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_TRUE(AppNativePlatform::isNetwork());
    AppNativePlatformAndroid::setNetworkConnected(false);
    EXPECT_FALSE(AppNativePlatform::isNetwork());

    AppNativePlatform::openBrowser("https://example.invalid/help", true);
    AppNativePlatform::openSettings();
    // Compares the whole trace, so it also shows that the order of the calls is kept and that
    // switching or asking for the network leaves no entry.
    EXPECT_EQ(DeviceTrace::entries(),
              std::vector<DeviceTrace::Entry>({{"browser", "https://example.invalid/help flag true"}, {"settings screen", ""}}));
}

TEST_F(AndroidDeviceServicesTest, GrantingThePermissionLaterTellsTheScreen)
{
    CountingPermission screen;
    AppNativePlatform::setPermissionCallback(&screen);
    EXPECT_TRUE(AppNativeAlarm::getNotificationPermission());
    PermissionActivity::setNotificationGranted(true); // already granted: no notice
    PermissionActivity::setNotificationGranted(false);
    EXPECT_FALSE(AppNativeAlarm::getNotificationPermission());
    PermissionActivity::setNotificationGranted(true);
    EXPECT_TRUE(AppNativeAlarm::getNotificationPermission());
    // Three calls, one notice: granting what is already granted and taking the permission away are
    // both silent, and the step from refused to granted counts.
    EXPECT_EQ(screen.count, 1);
    // The listener lives on this function's stack, and the fixture's teardown calls
    // setNotificationGranted again, so the pointer has to be taken back before the function ends.
    AppNativePlatform::setPermissionCallback(nullptr);
}

TEST_F(AndroidDeviceServicesTest, AnalyticsEventsAreAppendedAsJsonLines)
{
    FirebaseSender::SendEvent("user", {FirebaseSender::makeItem("appli_boot_date", "2024/05/02"),
                                       FirebaseSender::makeItem("user_id", "U")});
    // An event without items must still give a line of its own, with an empty params object, which
    // makes the log two lines long.
    FirebaseSender::SendEvent("user", {});
    std::ifstream log(android_desktop::AppNativeFIRAndroid::logPath());
    std::vector<picojson::value> lines;
    for (std::string line; std::getline(log, line);) {
        picojson::value v;
        // picojson::parse returns its error text, so an empty string means the line parsed.
        ASSERT_EQ(picojson::parse(v, line), "") << line;
        lines.push_back(v);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].get("name").get<std::string>(), "user");
    EXPECT_EQ(lines[0].get("raw").get<std::string>(), "appli_boot_date:2024/05/02:s@user_id:U:s");
    EXPECT_EQ(lines[0].get("params").get("appli_boot_date").get<std::string>(), "2024/05/02");
    EXPECT_EQ(lines[0].get("params").get("user_id").get<std::string>(), "U");
    EXPECT_TRUE(lines[1].get("params").get<picojson::object>().empty());
}

TEST_F(AndroidDeviceServicesTest, VoiceChannelPlaysToItsEndAndReportsTheStop)
{
    const auto voice = readFile(test_support::resourceDir() + "sample/test_tone_500ms.ogg");
    ASSERT_FALSE(voice.empty());
    auto* sound = AppNativeSound::getInstance();
    RecordingVoice listener;
    sound->setVoiceCallBack(&listener, 2);
    // The 7 is the value the listener receives when the voice ends, and the 2 is the channel,
    // matching the channel the listener was set for.
    ASSERT_TRUE(sound->playVoice(voice.data(), static_cast<int>(voice.size()), 7, 2));
    EXPECT_TRUE(sound->isPlayVoice(2));
    EXPECT_FALSE(sound->isPlayVoice(1));
    // The tone lasts 0.5 s: after 0.3 s it still plays and nothing is reported, and the second
    // step reaches 0.6 s, past the end.
    engine::SoundPlayer::getInstance()->advance(0.3f);
    EXPECT_TRUE(listener.values.empty());
    engine::SoundPlayer::getInstance()->advance(0.3f);
    EXPECT_EQ(listener.values, std::vector<int>({7}));
    EXPECT_FALSE(sound->isPlayVoice(2));

    // A second voice on the channel plays the new bytes; a stop sends no notice.
    const auto longer = readFile(test_support::resourceDir() + "sample/test_tone_1000ms.ogg");
    ASSERT_TRUE(sound->playVoice(longer.data(), static_cast<int>(longer.size()), 8, 2));
    // 0.6 s is longer than the first tone and shorter than this one, so a voice still playing here
    // must come from the new bytes.
    engine::SoundPlayer::getInstance()->advance(0.6f);
    EXPECT_TRUE(sound->isPlayVoice(2));
    EXPECT_TRUE(sound->stopVoice(2));
    EXPECT_FALSE(sound->isPlayVoice(2));
    // Runs past the point where the stopped tone would have ended, so a late end notice with the
    // value 8 would show in the list.
    engine::SoundPlayer::getInstance()->advance(1.0f);
    EXPECT_EQ(listener.values, std::vector<int>({7}));

    const unsigned char junk[] = {1, 2, 3, 4};
    EXPECT_TRUE(sound->playVoice(junk, 4, 9, 0)); // handed over, but it does not play
    EXPECT_FALSE(sound->isPlayVoice(0));
    EXPECT_TRUE(sound->releaseVoice(2));
    EXPECT_FALSE(std::filesystem::exists(android_desktop::AppNativeSoundAndroid::channelPath(2)));
}

} // namespace
