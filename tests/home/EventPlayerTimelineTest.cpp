// An event played on the real display with the sample voices (test_tone_1000ms
// lasts 1.0 s, test_tone_500ms 0.5 s): when voices, waits and reports come.
#include "home/EventPlayer.h"

#include "core/SoundManager.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Scene.h"
#include "home/CharacterPlayer.h"
#include "save/SVOption.h"
#include "tests/home/EventPlayerWorld.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class EventPlayerTimelineTest : public home_test::EventPlayerWorld {
protected:
    double now() { return harness().elapsedSeconds(); }
    int music() { return SoundManager::getInstance()->getSoundBGMVolume(); }
};

TEST_F(EventPlayerTimelineTest, APoseChangeComesFirstThenTheVoiceAndTheReportAfterTheBalloon)
{
    picojson::object script = step("test_tone_1000ms", "おはよう！", 0, R"([{"pose": "pose02", "face": "2"}])");
    const double start = now();
    ASSERT_TRUE(player->startEvent(&script, 7, false));
    EXPECT_TRUE(player->playing);
    EXPECT_TRUE(voicesPlayed().empty()) << "the voice waits for the cross-fade";
    ASSERT_TRUE(stepUntilVoice(1.0));
    EXPECT_NEAR(now() - start, 0.25, 2 * kFrame);
    EXPECT_EQ(layer->nowPose, "pose02");
    EXPECT_TRUE(layer->isSerif);
    const double voiceStart = now();
    ASSERT_TRUE(stepUntilFinished(5.0));
    EXPECT_NEAR(now() - voiceStart, 1.0 + 1.75, 2 * kFrame);
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 7"});
    EXPECT_FALSE(player->playing);
}

TEST_F(EventPlayerTimelineTest, WithoutALineTheReportComesHalfASecondAfterTheVoice)
{
    picojson::object script = step("test_tone_500ms", "", 0);
    const double start = now();
    ASSERT_TRUE(player->startEvent(&script, 3, false));
    EXPECT_EQ(voicesPlayed().size(), 1u) << "no pose change: the voice starts at once";
    ASSERT_TRUE(stepUntilFinished(5.0));
    EXPECT_NEAR(now() - start, 0.5 + 0.5, 2 * kFrame);
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 3"});
}

TEST_F(EventPlayerTimelineTest, AWaitHoldsTheNextStepAndTheMusicDipsWhileAVoicePlays)
{
    picojson::object script = home_test::eventRow(R"({"events": [
        {"sound": "test_tone_500ms", "voice_text": "ねえ", "wait": 1500.7, "details": [{"face": "2"}]},
        {"sound": "test_tone_500ms", "details": [{"face": "3"}]}]})");
    ASSERT_TRUE(player->startEvent(&script, 0, false));
    EXPECT_EQ(music(), 15);
    harness().stepSeconds(0.5 + kFrame);
    EXPECT_EQ(music(), 20) << "back as the voice ends";
    EXPECT_EQ(voicesPlayed().size(), 1u);
    const double voiceEnd = now();
    ASSERT_TRUE(stepUntilVoice(3.0));
    EXPECT_NEAR(now() - voiceEnd, 1.5, 2 * kFrame);
    EXPECT_EQ(layer->nowFace, "3");
    EXPECT_EQ(music(), 15);
    ASSERT_TRUE(stepUntilFinished(3.0));
    EXPECT_EQ(music(), 20);

    player->keepBGMVolume = true;
    SoundManager::getInstance()->setSoundBGMVolume(40);
    ASSERT_TRUE(player->startEvent(&script, 0, false));
    harness().stepSeconds(1.0);
    player->endEvent(false);
    EXPECT_EQ(music(), 40) << "kept through voice, voice end and stop";
}

TEST_F(EventPlayerTimelineTest, AChangeHoldsForItsTimeAndOneWithoutTimeWaitsForTheVoice)
{
    picojson::object script = step("test_tone_1000ms", "", 0,
                                   R"([{"face": "2", "time": 300}, {"face": "3"}, {"face": "1", "time": 1}])");
    ASSERT_TRUE(player->startEvent(&script, 0, false));
    EXPECT_EQ(layer->nowFace, "2");
    harness().stepSeconds(0.3 - kFrame);
    EXPECT_EQ(layer->nowFace, "2");
    harness().stepSeconds(2 * kFrame);
    EXPECT_EQ(layer->nowFace, "3");
    harness().stepSeconds(0.6);
    EXPECT_EQ(layer->nowFace, "3") << "no time: the last change never comes";
}

TEST_F(EventPlayerTimelineTest, AVoiceThatCannotPlayEndsItsStepAtOnce)
{
    for (const char* sound : {"no_such_voice", ""}) {
        calls().clear();
        picojson::object script = home_test::eventRow(std::string(R"({"events": [{"sound": ")") + sound +
                                      R"(", "voice_text": "…", "details": [{"face": "2"}]},
            {"sound": "test_tone_500ms", "details": [{"face": "3"}]}]})");
        ASSERT_TRUE(player->startEvent(&script, 5, false)) << sound;
        EXPECT_EQ(music(), 20) << sound;
        harness().stepSeconds(2 * kFrame);
        EXPECT_EQ(layer->nowFace, "3") << sound << ": the next step runs";
        EXPECT_EQ(music(), 15) << sound;
        ASSERT_TRUE(stepUntilFinished(3.0)) << sound;
        EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 5"}) << sound;
    }
}

TEST_F(EventPlayerTimelineTest, TheSkipButtonEndsTheEventAtOnceAndReportsItsTag)
{
    ASSERT_TRUE(SVOption::getInstance()->setEventSkipEnable(true));
    picojson::object script = home_test::eventRow(R"({"events": [
        {"sound": "test_tone_500ms", "voice_text": "いち", "details": [{"face": "2"}]},
        {"sound": "test_tone_1000ms", "voice_text": "に", "details": [{"face": "3"}]},
        {"sound": "test_tone_500ms", "voice_text": "さん", "details": [{"face": "1"}]}]})");
    ASSERT_TRUE(player->startEvent(&script, 1, true));
    MenuEx* skip = layer->getEventSkipButton();
    EXPECT_TRUE(skip->isVisible());
    harness().stepSeconds(0.8);
    ASSERT_EQ(player->player.cursor, 1);
    engine::SoundPlayer::getInstance()->clearEvents();
    harness().tapNode(skip);
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 1"});
    EXPECT_FALSE(player->playing);
    EXPECT_FALSE(skip->isVisible());
    ASSERT_EQ(voicesPlayed().size(), 1u);
    EXPECT_NE(voicesPlayed()[0].find("se_03"), std::string::npos) << "the cancel effect";
    harness().stepSeconds(3.0);
    EXPECT_EQ(calls().withPrefix("finished").size(), 1u) << "nothing more after the skip";

    ASSERT_TRUE(SVOption::getInstance()->setEventSkipEnable(false));
    ASSERT_TRUE(player->startEvent(&script, 1, true));
    EXPECT_FALSE(skip->isVisible()) << "the option is off";
}

TEST_F(EventPlayerTimelineTest, StoppingReportsOnlyWhenAskedAndAnIdlePlayerReportsNothing)
{
    EXPECT_TRUE(player->endEvent(false));
    harness().stepSeconds(3.0);
    EXPECT_TRUE(calls().withPrefix("finished").empty());

    picojson::object script = step("test_tone_1000ms", "ねえ", 0);
    ASSERT_TRUE(player->startEvent(&script, 2, false));
    harness().stepSeconds(0.5);
    EXPECT_EQ(music(), 15);
    EXPECT_TRUE(player->endEvent(false));
    EXPECT_EQ(music(), 20);
    EXPECT_EQ(layer->getSerifWindow()->getOpacity(), 0);
    harness().stepSeconds(3.0);
    EXPECT_TRUE(calls().withPrefix("finished").empty());

    ASSERT_TRUE(player->startEvent(&script, 2, false));
    EXPECT_TRUE(player->endEvent(true));
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 2"});
}

TEST_F(EventPlayerTimelineTest, ARowThatStartsNothingKeepsTheOldScriptAndStopsTheOldEvent)
{
    picojson::object script = step("test_tone_1000ms", "ねえ", 0);
    ASSERT_TRUE(player->startEvent(&script, 2, false));
    picojson::object noScript = home_test::eventRow(R"({"アクション名": "event_x"})");
    EXPECT_FALSE(player->startEvent(&noScript, 4, false));
    EXPECT_EQ(player->player.events.size(), 1u);
    EXPECT_FALSE(player->startEvent(nullptr, 4, false));
    harness().stepSeconds(4.0);
    EXPECT_TRUE(calls().withPrefix("finished").empty()) << "the stopped event never reports";
}

TEST_F(EventPlayerTimelineTest, APlayerWithoutADisplayRefusesEventsAndTouches)
{
    EventPlayer* lone = EventPlayer::create(nullptr, this, nullptr);
    ASSERT_NE(lone, nullptr);
    scene()->addChild(lone);
    picojson::object script = step("test_tone_500ms", "ねえ", 0);
    EXPECT_FALSE(lone->startEvent(&script, 0, false));
    EXPECT_FALSE(lone->possibleTouchEvent(harness().screenCentre(layer->player->baseSprite.get())));
    EXPECT_TRUE(lone->endEvent(true));
    lone->startZoom(1.2f, 2);
    harness().stepSeconds(2.0);
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished -1"});
}

TEST_F(EventPlayerTimelineTest, TouchesCountOnTheBodyOnlyWhenNoFadeAndNoEventUiRun)
{
    const engine::Vec2 body = harness().screenCentre(layer->player->baseSprite.get());
    EXPECT_TRUE(player->possibleTouchEvent(body));
    EXPECT_FALSE(player->possibleTouchEvent(engine::Vec2(2.0f, 2.0f)));
    picojson::object script = step("test_tone_500ms", "ねえ", 0, R"([{"pose": "pose03", "face": "1"}])");
    ASSERT_TRUE(player->startEvent(&script, 0, false));
    EXPECT_FALSE(player->possibleTouchEvent(body)) << "cross-fading";
    harness().stepSeconds(0.3);
    EXPECT_TRUE(player->possibleTouchEvent(body));
    ASSERT_TRUE(player->startEvent(&script, 0, true));
    EXPECT_FALSE(player->possibleTouchEvent(body)) << "the event UI is up";
}

TEST_F(EventPlayerTimelineTest, AZoomReportsItsOwnTag)
{
    player->startZoom(1.5f, 2);
    ASSERT_TRUE(stepUntilFinished(3.0));
    EXPECT_EQ(calls().withPrefix("finished"), std::vector<std::string>{"finished 2"});
}

} // namespace
