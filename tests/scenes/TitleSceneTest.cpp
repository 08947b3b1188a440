// The title screen: its title call, the taps it lets through, and the way home past
// the birthday prompt, the interrupted touch game, the server date and the bonus.
#include "tests/scenes/StartupWorld.h"

#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "home/EventControl.h"
#include "save/SVFirstFlag.h"
#include "save/SVGame.h"
#include "save/SVOption.h"
#include "scenes/TitleScene.h"
#include "settings/BirthdayLayer.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SnapshotFile.h"
#include "touchgame/SkinshipCommon.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

namespace {

using scenes_test::StartupWorld;

// The tests recognise an open dialog by its text, so this constant and the next have to follow the
// screens' wording, line breaks included.
const std::string kResume = "「触れ合う」が中断されています。 再開しますか？ \n"
                            "※「いいえ」を選択するとホームへ移動します。 消費した「触れ合う」ポイントは戻りません。";
const std::string kNtpFailed = "ログインボーナスの確認に失敗しました。\n通信環境の良い場所で再度お試しください。\nリトライしますか？";

class TitleSceneTest : public StartupWorld {
protected:
    void TearDown() override
    {
        (void)Util::setRandomSource(nullptr);
        StartupWorld::TearDown();
    }
    TitleScene* runTitle()
    {
        // A test may run several titles in turn. The member points to the latest one and is meant
        // for use while that scene is running.
        title = TitleScene::createScene(false);
        harness().runScene(title);
        harness().stepFrames(2);
        return title;
    }
    // A later start: the title call was heard once, the birthday is set.
    void returningUser()
    {
        (void)SVFirstFlag::getInstance()->save("titlecall", true);
        // With a birthday stored, a tap on the title goes past the picker to the next step.
        SVOption::getInstance()->setBirthday(3, 3);
    }
    void tapTitle()
    {
        harness().tap({320.0f, 300.0f});
        harness().stepSeconds(0.3);
    }
    // The sound effects played, the voice apart.
    static std::vector<std::string> effects()
    {
        std::vector<std::string> played;
        for (const std::string& name : effectsPlayed()) {
            // A search from position 0 can match only at the start, so \"se_01@30\" is kept and a
            // name such as \"akari_001\" is dropped.
            if (name.rfind("se_", 0) == 0) {
                played.push_back(name);
            }
        }
        return played;
    }
    // Searches the whole log, so it tells that the music was started at some point, not that it is
    // still playing.
    bool musicOn() { return log().find("music \"bgm_title\"") != std::string::npos; }
    // Matches by prefix: \"home doors\" is also found in \"build home doors 5 1\", and \"bonus\"
    // covers the screen with or without doors.
    bool built(const std::string& what) { return log().find("build " + what) != std::string::npos; }
    SpriteEx* picture(const std::string& file)
    {
        for (SpriteEx* sprite : harness().findAll<SpriteEx>(title)) {
            // Relies on the loader returning the same texture object for the same file. The null
            // check keeps a sprite without a texture from matching a file that failed to load.
            if (sprite->getTexture() != nullptr && sprite->getTexture() == SpriteEx::loadTextureFromPlatformFile(file)) {
                return sprite;
            }
        }
        return nullptr;
    }

    TitleScene* title = nullptr;
};

TEST_F(TitleSceneTest, AtTheFirstStartTheDefaultCharacterSpeaksAndTapsWaitForItsEnd)
{
    runTitle();
    EXPECT_NE(log().find("voice \"akari_001\" of character 0"), std::string::npos) << log();
    EXPECT_FALSE(musicOn());
    tapTitle();
    EXPECT_TRUE(effects().empty()) << "the tap is ignored";
    EXPECT_EQ(harness().findFirst<BirthdayLayer>(), nullptr);

    // The music starts when the title call has ended, so it marks the moment from which taps
    // count.
    ASSERT_TRUE(harness().stepUntil([&] { return musicOn(); }, 10.0));
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("titlecall"));
    tapTitle();
    EXPECT_EQ(effects(), std::vector<std::string>{"se_01@30"});
    BirthdayLayer* picker = harness().findFirst<BirthdayLayer>();
    ASSERT_NE(picker, nullptr) << "an unset birthday opens the picker";
    // Without a cancel button the user cannot leave this picker without choosing a date.
    EXPECT_EQ(picker->getCancelButton(), nullptr);

    // A chosen date is stored and the flow goes on (here: no date, no server, home).
    harness().stepSeconds(0.5);
    // The date is stored only after two steps: the set button opens a question, and its \"はい\"
    // confirms.
    harness().tapNode(picker->getSetButton());
    harness().stepSeconds(0.5);
    tapLabel("はい");
    harness().stepSeconds(0.5);
    int month = 0;
    int day = 0;
    SVOption::getInstance()->getBirthday(&month, &day);
    // An unset birthday opens the picker on 1 January and no wheel is moved here, so the stored
    // value is 1 * 100 + 1 = 101.
    EXPECT_EQ(month * 100 + day, 101);
    ASSERT_TRUE(stepUntil([&] { return harness().findLabel(kNtpFailed) != nullptr; }));
}

TEST_F(TitleSceneTest, ATitleCallThatCannotPlayLetsTheUserOnAtOnce)
{
    // The table is changed before runTitle because the title starts its call as soon as it runs.
    picojson::object* calls = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_TITLE, "title_calls");
    ASSERT_NE(calls, nullptr);
    (*calls)["akari"] = picojson::value("akari_missing");
    runTitle();
    // Two frames after the start the music is already on: a call that fails to play counts as
    // ended, and the flag is saved just the same.
    EXPECT_TRUE(musicOn()) << log();
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("titlecall"));
    tapTitle();
    EXPECT_NE(harness().findFirst<BirthdayLayer>(), nullptr) << "the tap is heard";
}

TEST_F(TitleSceneTest, ALaterStartDrawsACharacterAndATapCutsItsCallShort)
{
    // The saved \"titlecall\" flag is what separates this start from the first one: the character
    // is drawn at random and a tap is accepted during the call.
    returningUser();
    (void)Util::setRandomSource([] { return 1u; });
    runTitle();
    EXPECT_NE(log().find("voice \"tsubame_001\" of character 1"), std::string::npos) << log();
    tapTitle();
    EXPECT_EQ(effects(), std::vector<std::string>{"se_01@30"});
    // Five seconds give the call time to end if it were still playing. Only a call that runs to
    // its end starts the music, so a tap that stops it leaves the title silent.
    harness().stepSeconds(5.0);
    for (DialogLayer* d : harness().findAll<DialogLayer>()) { std::fprintf(stderr, "DIALOG %d\n", d->getDialogId()); }
    EXPECT_FALSE(musicOn()) << "the stopped call never ends";

    // No trusted date and no server: the retry dialog; "いいえ" goes home without the bonus.
    ASSERT_TRUE(stepUntil([&] { return harness().findLabel(kNtpFailed) != nullptr; })) << log();
    harness().stepSeconds(0.5);
    tapLabel("いいえ");
    ASSERT_TRUE(stepUntil([&] { return built("home doors"); }));
    EXPECT_FALSE(built("bonus"));
    EXPECT_TRUE(EventControl::_fromTitle);
}

// A reply that carries no date asks the user instead of fetching again and again;
// the retry fetches once more.
TEST_F(TitleSceneTest, AServerReplyWithoutADateShowsTheRetryDialog)
{
    test_support::LoopbackServer server;
    server.setDateHeader("");
    server.get("/production/data/get_date.json", 200, "{}", "application/json");
    ASSERT_TRUE(server.start());
    Util::setServerBaseURL(server.url(""));
    returningUser();
    runTitle();
    tapTitle();
    ASSERT_TRUE(stepUntil([&] { return harness().findLabel(kNtpFailed) != nullptr; }));
    // A single hit shows that the failed answer led to the dialog and not to another fetch.
    EXPECT_EQ(server.hits("/production/data/get_date.json"), 1);
    harness().stepSeconds(0.5);
    tapLabel("はい");
    // The label alone would not do, because the first dialog may still be on screen just after the
    // tap. The second hit shows that the retry was really sent.
    ASSERT_TRUE(stepUntil([&] { return server.hits("/production/data/get_date.json") == 2 && harness().findLabel(kNtpFailed) != nullptr; }));
    // One more second gives an unasked third fetch time to show up in the count.
    harness().stepSeconds(1.0);
    EXPECT_EQ(server.hits("/production/data/get_date.json"), 2);
    // The server lives only in this test's scope, so the address must not keep pointing at it.
    unreachable();
}

TEST_F(TitleSceneTest, ADueBonusWithATrustedDateOpensTheBonusScreenBehindTheDoors)
{
    returningUser();
    trustDate();
    runTitle();
    Util::Date date;
    // Checks that the bonus is due beforehand, so that the opposite answer at the end can only
    // come from the flow in between.
    ASSERT_TRUE(LoginBonusManager::getInstance()->canBeLoginBonus(Util::Date(true)));
    tapTitle();
    ASSERT_TRUE(stepUntil([&] { return built("bonus doors"); }));
    // The bonus screen here merely records that it was built, so the grant must already have been
    // made on the way to it.
    EXPECT_FALSE(LoginBonusManager::getInstance()->canBeLoginBonus(Util::Date(true))) << "granted";
}

TEST_F(TitleSceneTest, AnInterruptedGameIsOfferedBeforeAnyDateFetch)
{
    struct Case {
        const char* what;
        int chara;
        const char* answer; // null: no offer
        const char* next;
    };
    // A null next means that the flow moves on to the server date, which ends in the retry dialog
    // because nothing answers. Character 99 leads there without any question being asked.
    const Case cases[] = {
        {"resumed", 0, "はい", "home doors 5 1"},
        {"declined", 0, "いいえ", nullptr},
        {"its character is gone", 99, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        returningUser();
        // Each pass stores its own interrupted game, since the earlier passes leave the save data
        // changed.
        ASSERT_TRUE(SkinshipCommon::SaveInfo::saveStart(c.chara, 0));
        runTitle();
        // Builds recorded in an earlier pass would otherwise satisfy built() in this one.
        calls().clear();
        tapTitle();
        if (c.answer != nullptr) {
            EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr) << "no server date is being fetched";
            ASSERT_NE(harness().findLabel(kResume), nullptr);
            // The tap lands in the screen's corner, outside the dialog, and the half second would
            // let a closing dialog disappear before the label is looked up again.
            harness().tap({10.0f, 10.0f});
            harness().stepSeconds(0.5);
            ASSERT_NE(harness().findLabel(kResume), nullptr) << "no outside close";
            tapLabel(c.answer);
        }
        if (c.next != nullptr) {
            ASSERT_TRUE(stepUntil([&] { return built(c.next); })) << log();
            // The playing flag has to survive the change of screen on a resume, while declining or
            // a missing character clears it.
            EXPECT_TRUE(SVGame::getInstance()->skinship.getPlaying()) << "kept for the game";
        } else {
            // Ended for good, and the flow goes on to the server date.
            ASSERT_TRUE(stepUntil([&] { return harness().findLabel(kNtpFailed) != nullptr; }));
            EXPECT_FALSE(SVGame::getInstance()->skinship.getPlaying());
        }
        // Let a door change end before the next case's title.
        harness().stepSeconds(2.0);
    }
}

TEST_F(TitleSceneTest, SnapshotOfTheTitleWithTheLogoPromptAndMark)
{
    returningUser();
    runTitle();
    const engine::Size visible = harness().visibleSize();
    SpriteEx* logo = picture("title_logo.png");
    SpriteEx* prompt = picture("title_start.png");
    SpriteEx* mark = picture("title_corporate_logo.png");
    ASSERT_TRUE(logo != nullptr && prompt != nullptr && mark != nullptr);
    // In a 960-high view the logo's centre is at 480 + 96 = 576. Its bottom is then taken as 476,
    // and the prompt belongs two thirds of the way up to it, at about 317.3.
    EXPECT_EQ(logo->getPosition(), engine::Vec2(visible.width / 2.0f, visible.height / 2.0f + visible.height / 10.0f));
    const float logoBottom = logo->getPositionY() - 100.0f;
    EXPECT_NEAR(prompt->getPositionY(), logoBottom * 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(mark->getPositionY(), 24.0f + 20.0f, 0.01f);
    EXPECT_NE(picture("title_chara_group_0.png"), nullptr);

    // The prompt fades out in 0.5 s, in in 0.5 s, rests 1 s.
    const struct {
        double at;
        int opacity;
    } blink[] = {{0.5, 0}, {1.0, 255}, {1.9, 255}, {2.25, 128}};
    double now = 0.0;
    for (const auto& b : blink) {
        // The table holds times since the start, so only the difference is stepped. The last
        // entry, 2.25, is 0.25 s into the second cycle's fade-out, which gives half of 255.
        harness().stepSeconds(b.at - now);
        now = b.at;
        // At 60 frames a second, the two frames already run move a half-second fade by about 17,
        // which the tolerance of 25 covers.
        EXPECT_NEAR(prompt->getOpacity(), b.opacity, 25) << b.at; // it began two frames earlier
    }
    // Brings the time to 3.0 s, the end of the second fade-in, so the prompt is fully visible in
    // the picture.
    harness().stepSeconds(0.75);
    const engine::Image shot = test_support::keepSnapshot(harness().scene(), "title");
    // Image rows count down from the top while engine y counts up. For a logo centred at 576 of
    // 960 the row is 384, and the probe at 289 lies just inside its upper edge.
    const int row = static_cast<int>(visible.height - logo->getPositionY());
    EXPECT_TRUE(ui_test::ScreenWorld::nearColour(test_support::pixelAt(shot, 320, row - 95), engine::Color4B(216, 96, 136, 255), 12))
        << "the logo's frame";
    EXPECT_TRUE(scenes_test::inkIn(shot, harness().screenBox(mark), 140)) << "the maker's mark";
}

} // namespace
