// What the system tells a watcher of the run: music and voices as they change,
// alarm and download notices as they arrive, dialogs as they open.
#include "core/AppNativeAlarm.h"
#include "core/AppNativeDownload.h"
#include "core/AppTrace.h"
#include "core/SoundManager.h"
#include "tests/core/SoundTestWorld.h"

#include <string>
#include <vector>

namespace {

// Uses the sound fixture's world and collects every trace line as "topic: text", so that a test
// can compare the complete list in order.
class AppTraceTest : public sound_test::SoundManagerFixture {
protected:
    void SetUp() override
    {
        SoundManagerFixture::SetUp();
        // The sink is set after the base setup, so the list starts empty of anything told while
        // the sound world is built.
        AppTrace::setSink([this](const std::string& topic, const std::string& text) { lines.push_back(topic + ": " + text); });
    }
    void TearDown() override
    {
        // The sink refers to this fixture, so it is removed before the base class takes its world
        // down and the list disappears.
        AppTrace::setSink({});
        SoundManagerFixture::TearDown();
    }

    std::vector<std::string> lines;
};

// Eight calls give five lines. Starting the music that already plays, and asking for a missing
// piece or voice, fail without a line. Comparing the whole list also catches a line too many.
TEST_F(AppTraceTest, MusicAndVoicesAreToldWhenTheyChangeAndOnlyThen)
{
    ASSERT_TRUE(sounds->playBGM("bgm_home", true, false));
    EXPECT_FALSE(sounds->playBGM("bgm_home", true, false));
    EXPECT_FALSE(sounds->playBGM("bgm_none", true, false));
    ASSERT_TRUE(sounds->pauseBGM());
    ASSERT_TRUE(sounds->resumeBGM(true));
    ASSERT_TRUE(sounds->stopBGM());
    ASSERT_TRUE(sounds->playVoice(0, "v_001", {}));
    EXPECT_FALSE(sounds->playVoice(0, "v_missing", {}));
    EXPECT_EQ(lines, (std::vector<std::string>{"music: \"bgm_home\" playing, looping", "music: paused",
                                               "music: \"bgm_home\" resumed", "music: stopped",
                                               "voice: \"v_001\" of character 0"}));
}

TEST_F(AppTraceTest, NoticesFromTheAndroidPartAndDialogsAreToldWithOrWithoutAListener)
{
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(0, "akari_010", 0);
    Java_jp_characlock_app_AppNativeAlarmAndroid_onAlarmCallback(2, nullptr, 1);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(0, "Thu, 02 May 2024 07:00:00 GMT");
    // 0.425 is told as 42%: the half percent is not rounded up.
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadProgressCallback(0.425f);
    Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
    AppTrace::dialog("通信に失敗しました。\n再試行しますか？", {"はい", "いいえ"});
    // In the alarm notices the last argument 1 adds "snooze", and a null voice is told as empty
    // quotes. The line break in the dialog text is kept, so one entry may span two lines.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "alarm: wake-up alarm (kind 0) reached the system, voice \"akari_010\" (no screen listens)",
                         "alarm: bedtime alarm (kind 2) snooze reached the system, voice \"\" (no screen listens)",
                         "download: file list fetched, server date Thu, 02 May 2024 07:00:00 GMT",
                         "download: progress 42%",
                         "download: done",
                         "dialog: 「通信に失敗しました。\n再試行しますか？」 [はい] [いいえ]",
                     }));
}

} // namespace
