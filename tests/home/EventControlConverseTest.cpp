// The conversation screen as a person uses it: the questions of a topic from the
// character's pack, asking one, the answer, the marks, an alarm, close and change.
#include "tests/home/ConverseWorld.h"

#include "core/SoundManager.h"
#include "engine/base/Director.h"
#include "home/ConverseSelectLayer.h"
#include "home/EventControlBasic.h"
#include "home/MainDateLayer.h"
#include "scenes/BaseScene.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace home_test {
namespace {

using EventControlConverseTest = ConverseWorld;

// The screen width from which the expected positions near the right edge are worked out.
constexpr float kWidth = 640.0f;

TEST_F(EventControlConverseTest, ThreeQuestionsStandInAColumnUnderTheTitleWithTheButtonsAtTheTop)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    ASSERT_EQ(converse->infos.size(), 3u);
    EXPECT_EQ(converse->infos[0].question, "お名前は？");
    EXPECT_EQ(converse->infos[0].actionName, "event_042");
    EXPECT_EQ(converse->infos[0].iconFile, "converse_icon_name.png");
    EXPECT_EQ(converse->bgmName, "bgm_chara");
    EXPECT_EQ(home->bgNumber, 1) << "the topic's morning background";
    EXPECT_TRUE(home->alarmHold);
    EXPECT_FALSE(home->dateLayer->isVisible());

    // Template and icon 100 high, no insets: y0 = 300 + 40 + 40.
    const float tops[] = {380.0f, 260.0f, 140.0f};
    // Rows are 100 high and 20 apart, so each top lies 120 below the one before: 380, 260, 140.
    // The last row then ends at 40, the margin left at the bottom.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EventControlConverse::Choice& row = converse->choices.at(i);
        // Positions are centres, so adding half the height of 100 gives the row's top.
        EXPECT_FLOAT_EQ(row.icon->getPositionY() + 50.0f, tops[i]);
        EXPECT_FLOAT_EQ(row.button->getPositionY(), row.icon->getPositionY());
        // 80 points to spare: 40 left of the icon, the button 4 short of the right edge.
        EXPECT_FLOAT_EQ(row.icon->getPositionX(), 90.0f);
        // With a half width of 230 the button's centre is at 406 and it spans 176 to 636. The icon
        // ends at 140, which leaves 36 between the two.
        EXPECT_FLOAT_EQ(row.button->getPositionX(), kWidth - 230.0f - 4.0f);
        // The mark sits at x 596, 40 in from the button's right edge, and is centred on its top
        // edge.
        EXPECT_FLOAT_EQ(row.readMark->getPositionX(), kWidth - 4.0f - 40.0f);
        EXPECT_FLOAT_EQ(row.readMark->getPositionY(), row.button->getPositionY() + 50.0f);
    }
    // A centre at 430 puts the title's bottom edge at 400, 20 above the first row's top.
    EXPECT_FLOAT_EQ(converse->speechTitle->getPositionY() - 30.0f, 400.0f);
    const float top = engine::Director::getInstance()->getVisibleSize().height;
    EXPECT_EQ(converse->closeButton->getPosition(), engine::Vec2(kWidth - 60.0f, top - 70.0f));
    EXPECT_EQ(converse->changeButton->getPosition(), engine::Vec2(60.0f, top - 70.0f));
}

TEST_F(EventControlConverseTest, TheQuestionsSlideInUnderATouchBlockThatGoesAfterHalfASecond)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    EXPECT_NE(home->getTouchBlock(), nullptr);
    const EventControlConverse::Choice& first = converse->choices.at(0);
    // The slide is still under way, so both position and opacity fall short of their resting
    // values.
    EXPECT_LT(first.button->getPositionX(), first.buttonPos.x);
    EXPECT_LT(first.button->getOpacity(), 242);
    harness().stepSeconds(0.3);
    // Looked at after 0.3 s and again after 0.5 s: the block is there, then gone, just as the rows
    // come to rest.
    EXPECT_NE(home->getTouchBlock(), nullptr);
    harness().stepSeconds(0.2);
    EXPECT_EQ(home->getTouchBlock(), nullptr);
    for (const auto& [index, row] : converse->choices) {
        EXPECT_EQ(row.button->getPosition(), row.buttonPos) << index;
        // A button's full opacity is 242, slightly see-through, while icons and the title go up to
        // 255.
        EXPECT_EQ(row.button->getOpacity(), 242) << index;
        EXPECT_EQ(row.icon->getOpacity(), 255) << index;
        EXPECT_FALSE(row.readMark->isVisible()) << index;
    }
    EXPECT_EQ(converse->speechTitle->getOpacity(), 255);

    // The character takes no touch of its own meanwhile.
    harness().tap(engine::Vec2(320.0f, 700.0f));
    // In the ordinary mode a tap on the character has its event playing within this time.
    harness().stepSeconds(0.2);
    EXPECT_FALSE(home->eventPlayer->playing);
}

TEST_F(EventControlConverseTest, AnAskedQuestionMovesToTheMiddleIsAnsweredAndThenCarriesItsMark)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    // Both references point into the control's own choices, so they hold only while that control
    // lives. The comparison with control() further down confirms that it was not replaced.
    EventControlConverse::Choice& asked = choice("好きなものは？");
    const EventControlConverse::Choice& other = choice("お名前は？");
    harness().tapNode(asked.button);
    // The checks follow the clock from the tap: the other rows and the title are gone by 0.12 s,
    // the asked row is centred by 0.37 s, and the answer plays by 1.07 s.
    harness().stepSeconds(0.12);
    EXPECT_EQ(other.button->getOpacity(), 0);
    EXPECT_EQ(other.icon->getOpacity(), 0);
    EXPECT_EQ(converse->speechTitle->getOpacity(), 0);
    EXPECT_EQ(asked.button->getOpacity(), 242);
    EXPECT_NE(home->getTouchBlock(), nullptr);
    harness().stepSeconds(0.25);
    // Half way between the bottom and the title's bottom edge at 400.
    EXPECT_FLOAT_EQ(asked.button->getPositionY(), 200.0f);
    EXPECT_FLOAT_EQ(asked.icon->getPositionY(), 200.0f);
    EXPECT_FALSE(home->eventPlayer->playing);

    harness().stepSeconds(0.7);
    ASSERT_TRUE(home->eventPlayer->playing);
    EXPECT_EQ(home->eventPlayer->tag, EventControlConverse::TAG_ANSWER);
    // showUi being true does not keep the conversation's own buttons on screen: the asked question
    // and the close button are hidden while the answer plays.
    EXPECT_TRUE(home->eventPlayer->showUi);
    EXPECT_FALSE(asked.button->isVisible());
    EXPECT_FALSE(converse->closeButton->isVisible());
    EXPECT_EQ(home->getTouchBlock(), nullptr);

    // At most 600 frames, or 10 s, so an answer that does not end fails at the ASSERT instead of
    // holding up the run.
    for (int i = 0; i < 600 && home->eventPlayer->playing; ++i) {
        harness().stepSeconds(1.0 / 60.0);
    }
    ASSERT_FALSE(home->eventPlayer->playing);
    harness().stepSeconds(0.6);
    EXPECT_EQ(control(), converse);
    EXPECT_TRUE(asked.readMark->isVisible());
    EXPECT_EQ(asked.readMark->getOpacity(), 242);
    EXPECT_FALSE(other.readMark->isVisible());
    EXPECT_EQ(asked.button->getPosition(), asked.buttonPos);
    EXPECT_TRUE(asked.button->isVisible());
    EXPECT_EQ(other.button->getOpacity(), 242);
}

TEST_F(EventControlConverseTest, AnAlarmOnlySlidesInTheBannerAndAnOpenTopicListReportsACancel)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    harness().tapNode(choice("夢はある？").button);
    harness().stepSeconds(1.1);
    ASSERT_TRUE(home->eventPlayer->playing);
    // Set by hand because onAlarm is called directly here. The value is static, so the last line
    // of the test puts it back to -1.
    BaseScene::_noticedFireType = 0;
    home->onAlarm(0, "akari_008", false);
    harness().stepSeconds(0.1);
    EXPECT_EQ(control(), converse);
    EXPECT_TRUE(home->eventPlayer->playing);
    EXPECT_TRUE(home->bannerShowing);
    EXPECT_EQ(home->getChildByTag(19998), nullptr);

    for (int i = 0; i < 600 && home->eventPlayer->playing; ++i) {
        harness().stepSeconds(1.0 / 60.0);
    }
    harness().stepSeconds(0.6);
    EXPECT_TRUE(choice("夢はある？").readMark->isVisible()) << "the answer went on to its end";
    harness().tapNode(converse->changeButton);
    // Long enough for the list to open and its buttons to come in, so that the second alarm meets
    // it as the sub-window.
    harness().stepSeconds(1.5);
    ASSERT_NE(dynamic_cast<ConverseSelectLayer*>(home->subWindow), nullptr);
    home->onAlarm(0, "akari_008", false);
    harness().stepSeconds(1.0);
    // The alarm closes the list as a cancel: no scene change begins, and the same conversation is
    // still there underneath.
    EXPECT_EQ(home->subWindow, nullptr);
    EXPECT_FALSE(BaseScene::_changingScene);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), home);
    EXPECT_EQ(control(), converse);
    BaseScene::_noticedFireType = -1;
}

TEST_F(EventControlConverseTest, CloseGivesAPlainHomeScreenAndTheMusicFades)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    MainScene* old = home;
    // Taken before the tap, since 0.3 s later the music must already be on its way down.
    const int volume = SoundManager::getInstance()->getSoundBGMVolume();
    harness().tapNode(converse->closeButton);
    harness().stepSeconds(0.3);
    EXPECT_LT(SoundManager::getInstance()->getSoundBGMVolume(), volume);
    MainScene* next = untilNewHome(old);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(next->getEventControl()), nullptr);
    EXPECT_TRUE(next->dateLayer->isVisible());
    EXPECT_FALSE(next->alarmHold);
}

TEST_F(EventControlConverseTest, ATopicFromTheChangeButtonGivesANewConversationWithTheMusicKeptAndNoMarks)
{
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    harness().stepSeconds(0.6);
    hearAnswer("お名前は？");
    // The mark has to be there before the change, or its absence afterwards would prove nothing.
    ASSERT_TRUE(converse->infos[0].isRead);
    harness().tapNode(converse->changeButton);
    harness().stepSeconds(1.5);
    MainScene* old = home;
    // The topic already open is chosen again, so the new conversation holds the same questions and
    // a mark carried over would show.
    const int volume = confirmTopic("自己紹介");
    EXPECT_TRUE(BaseScene::_changingScene);
    EXPECT_EQ(SoundManager::getInstance()->getSoundBGMVolume(), volume);
    MainScene* next = untilNewHome(old);
    ASSERT_NE(next, nullptr);
    EventControlConverse* fresh = control();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->converseId, 0);
    for (const EventControlConverse::_tagInfo& info : fresh->infos) {
        EXPECT_FALSE(info.isRead) << info.question;
    }
}

TEST_F(EventControlConverseTest, TheHomeSubMenuOpensTheTopicListAndAConfirmedTopicStartsTheConversation)
{
    ASSERT_NE(open(), nullptr);
    const std::vector<MenuEx*> entries = harness().findAll<MenuEx>(home->subMenuLayer);
    // The count is checked first because the topic list is reached by position, as the third
    // entry.
    ASSERT_EQ(entries.size(), 3u);
    harness().tapNode(entries[2]);
    harness().stepSeconds(1.5);
    auto* list = dynamic_cast<ConverseSelectLayer*>(home->subWindow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->charaId, 0);
    MainScene* old = home;
    const int volume = confirmTopic("日常");
    // Coming from the ordinary home screen the music fades, whereas a change from one topic to
    // another keeps its volume.
    EXPECT_LT(SoundManager::getInstance()->getSoundBGMVolume(), volume);
    ASSERT_NE(untilNewHome(old), nullptr);
    ASSERT_NE(control(), nullptr);
    EXPECT_EQ(control()->converseId, 1);
    EXPECT_EQ(home->bgNumber, 4) << "the topic's morning background";
    EXPECT_EQ(control()->infos.at(0).question, "朝は得意？");

    // A list closed without a topic leaves the home screen as it is.
    ConverseSelectLayer* cancelled = ConverseSelectLayer::create(home, 0, home);
    ASSERT_NE(cancelled, nullptr);
    // This list was created but no topic was picked in it, so its selection is as it was at
    // creation, and the screen must take that as a cancel.
    home->onConverseSelected(cancelled);
    EXPECT_FALSE(BaseScene::_changingScene);
}

TEST_F(EventControlConverseTest, QuestionsFromAPackAreCheckedOneByOne)
{
    const std::string good = R"({"icon": "name", "id": "event_042", "question": "お名前は？"})";
    const struct {
        const char* what;
        std::string text;
        int topic;
        std::vector<std::string> questions; // empty: refused
    } cases[] = {
        {"a good topic", "{\"0\": [" + good + "]}", 0, {"お名前は？"}},
        {"not JSON", "{\"0\": [", 0, {}},
        {"an array at the top", "[" + good + "]", 0, {}},
        {"no such topic", "{\"1\": [" + good + "]}", 0, {}},
        {"the topic not an array", "{\"0\": " + good + "}", 0, {}},
        {"an empty topic", R"({"0": []})", 0, {}},
        {"broken questions left out",
         "{\"0\": [1, {\"icon\": \"like\", \"question\": \"no id\"}, {\"icon\": 3, \"id\": \"e\", \"question\": \"q\"}, " +
             good + ", {\"icon\": \"like\", \"id\": \"e\", \"question\": [\"list\"]}]}",
         0,
         {"お名前は？"}},
        {"icons that leave their folder refused",
         R"({"0": [{"icon": "../../save", "id": "e", "question": "up"}, {"icon": "a/b", "id": "e", "question": "down"},
                   {"icon": "a\\b", "id": "e", "question": "back"}, {"icon": "smile", "id": "e", "question": "ok"},
                   {"icon": "like.", "id": "e", "question": "dots once in its template"}]})",
         0,
         {"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting with an old entry shows that the vector is emptied as well: a refused text must
        // leave no questions behind, not even earlier ones.
        std::vector<EventControlConverse::_tagInfo> infos{{"stale", "stale", "stale", true}};
        // The icon name takes the place of <R>, so "smile" becomes icon_smile.png, while "like."
        // would become icon_like..png and is refused. The result is true only when at least one
        // question is left.
        EXPECT_EQ(EventControlConverse::readInfos(c.text, c.topic, "icon_<R>.png", &infos), !c.questions.empty());
        std::vector<std::string> questions;
        for (const auto& info : infos) {
            questions.push_back(info.question);
            EXPECT_EQ(info.iconFile.rfind("icon_", 0), 0u) << info.iconFile;
            EXPECT_FALSE(info.isRead);
        }
        EXPECT_EQ(questions, c.questions);
    }
}

TEST_F(EventControlConverseTest, APackFileWithBrokenQuestionsShowsTheRestAndOneWithNoneLeavesTheOrdinaryMode)
{
    // Two of topic 0's four entries are dropped, one for its icon path and one for having no icon.
    // An unknown event id is no reason to drop a question, so the first entry stays and serves as
    // the one without an answer.
    downloadPack("akari_base", R"({"0": [{"icon": "name", "id": "no_such_event", "question": "お名前は？"},
                                         {"icon": "../name", "id": "event_043", "question": "外へ"},
                                         {"id": "event_044", "question": "アイコンなし"},
                                         {"icon": "dream", "id": "event_044", "question": "夢はある？"}],
                                   "1": [{"icon": "../../x", "id": "event_045", "question": "外へ"}]})");
    EventControlConverse* converse = openTopic(0);
    ASSERT_NE(converse, nullptr);
    ASSERT_EQ(converse->infos.size(), 2u);
    // The indices close up over the dropped entries: the fourth entry in the text is now the
    // second question.
    EXPECT_EQ(converse->infos[1].question, "夢はある？");
    // Two rows: y0 = 200 + 20 + 40.
    EXPECT_FLOAT_EQ(converse->choices.at(0).iconPos.y + 50.0f, 260.0f);

    // A question nobody answers stays in the middle, and touches work again.
    harness().stepSeconds(0.6);
    EventControlConverse::Choice& unanswered = choice("お名前は？");
    harness().tapNode(unanswered.button);
    // An answer would be playing by now. Without one the touch block must still go, or neither the
    // close button nor the question could be tapped.
    harness().stepSeconds(1.1);
    EXPECT_FALSE(home->eventPlayer->playing);
    EXPECT_EQ(home->getTouchBlock(), nullptr);
    EXPECT_NE(unanswered.button->getPosition(), unanswered.buttonPos);
    EXPECT_TRUE(converse->closeButton->isVisible());
    harness().tapNode(unanswered.button);
    harness().stepSeconds(0.05);
    EXPECT_NE(home->getTouchBlock(), nullptr) << "asked again";
    harness().stepSeconds(1.1);

    const MainScene::_tagReturnInfo empty{MainScene::RETURN_CONVERSE, "1"};
    // Topic 1 has a single question and its icon path is refused, so nothing is left to show. The
    // screen then opens in the ordinary mode, with the date visible and alarms no longer held.
    ASSERT_NE(open(&empty), nullptr);
    EXPECT_NE(dynamic_cast<EventControlBasic*>(home->getEventControl()), nullptr);
    EXPECT_FALSE(home->alarmHold);
    EXPECT_TRUE(home->dateLayer->isVisible());
}

} // namespace
} // namespace home_test
