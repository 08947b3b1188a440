// The login-bonus screen's card and its timeline, watched on the virtual clock, and
// the touch that skips to the end.
#include "tests/scenes/LoginBonusWorld.h"

#include "core/SoundManager.h"
#include "data/LoginBonusManager.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "scenes/FallEffectManager.h"
#include "scenes/SceneFactory.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

using scenes_test::LoginBonusWorld;

// The helpers read the screen that open() left in `screen`, so a test must open one first. Card
// days count from 0: stampOf(0) is the stamp above the label 1日目.
class LoginBonusSceneTest : public LoginBonusWorld {
protected:
    // at() throws for a day that the card lacks, while a day after today's holds a null stamp, so
    // callers pick a day that is stamped or about to be.
    SpriteEx* stampOf(int day) { return screen->getItems().at(day).stamp; }
    float stampScaleRatio(int day)
    {
        // Dividing by the layout scale makes 1.0 the stamp's resting size: a stamp laid out at 0.5
        // and now drawn at 1.0 gives 2.0.
        SpriteEx* stamp = stampOf(day);
        return stamp->getScaleX() / stamp->layoutScale.x;
    }
    LoginBonusScene::Chibi& heroine() { return *screen->getSorune(); }
    bool played(const std::string& effect)
    {
        // The recorded entries join the effect's name and a number with "@", and the whole entry
        // has to match, so the same effect recorded with another number counts as not played.
        const std::vector<std::string> effects = effectsPlayed();
        return std::find(effects.begin(), effects.end(), effect + "@30") != effects.end();
    }
};

TEST_F(LoginBonusSceneTest, OnDayOneTheStampPressesInThenTheScreenDarkensAndTheHeroineAnswers)
{
    open(0);
    EXPECT_EQ(screen->getItems().size(), 7u);
    for (int day = 1; day < 7; ++day) {
        EXPECT_EQ(screen->getItems().at(day).stamp, nullptr) << "day " << day + 1 << " has no stamp yet";
    }
    // A moment in seconds since open() and what must hold there. The lambdas capture by reference
    // and run only once the clock has got there, so they see the screen as it is then.
    struct Check {
        double at;
        std::function<void()> expect;
    };
    // The moments must rise, because stepTo() cannot go back: an earlier one would be checked at
    // the current time. Most of them sit just before and just after a change, which pins the
    // change between the two.
    const Check checks[] = {
        {0.45,
         [&] {
             EXPECT_EQ(stampOf(0)->getOpacity(), 0);
             EXPECT_FALSE(played("se_05"));
         }},
        {0.55, [&] { EXPECT_NEAR(stampScaleRatio(0), 2.0f, 0.1f) << "the stamp starts at twice its size"; }},
        {1.0,
         [&] {
             // Halfway through a press that runs from 0.5 s to 1.5 s: the scale is midway between
             // 2 and 1, and the opacity midway between 0 and 255. The tolerances allow for the
             // frame the clock stops on.
             EXPECT_NEAR(stampScaleRatio(0), 1.5f, 0.05f);
             EXPECT_NEAR(stampOf(0)->getOpacity(), 128, 10);
         }},
        {1.45, [&] { EXPECT_FALSE(played("se_05")) << "the stamp sound waits for the stamp"; }},
        {1.55,
         [&] {
             EXPECT_TRUE(played("se_05"));
             EXPECT_FLOAT_EQ(stampScaleRatio(0), 1.0f);
             EXPECT_EQ(stampOf(0)->getOpacity(), 255);
         }},
        {2.45, [&] { EXPECT_EQ(screen->getDarkOverlay()->getOpacity(), 0); }},
        {2.75, [&] { EXPECT_NEAR(screen->getDarkOverlay()->getOpacity(), 96, 10); }},
        {2.95,
         [&] {
             EXPECT_TRUE(shows(heroine().picture, "chibi_sorune_0.png"));
             EXPECT_EQ(screen->getBalloon()->getOpacity(), 0);
             EXPECT_FALSE(played("se_04"));
         }},
        {3.1,
         [&] {
             EXPECT_EQ(screen->getDarkOverlay()->getOpacity(), 192);
             EXPECT_TRUE(shows(heroine().picture, "chibi_sorune_1.png")) << "the reaction face";
             EXPECT_GT(screen->getBalloon()->getOpacity(), 0);
             EXPECT_TRUE(played("se_04")) << "the points sound";
         }},
        {3.3, [&] { EXPECT_EQ(screen->getBalloon()->getOpacity(), 255); }},
        {3.5, [&] { EXPECT_GT(heroine().picture->getPositionY(), 120.0f) << "the heroine jumps"; }},
        {6.95,
         [&] {
             EXPECT_FLOAT_EQ(heroine().picture->getPositionY(), 120.0f) << "back at rest";
             EXPECT_FALSE(leaving());
         }},
        {7.05, [&] { EXPECT_TRUE(leaving()) << "at 7 s the doors close on the way home"; }},
    };
    for (const Check& check : checks) {
        stepTo(check.at);
        SCOPED_TRACE(testing::Message() << "at " << check.at << " s");
        check.expect();
    }
    ASSERT_TRUE(harness().stepUntil([&] { return log().find("home changed") != std::string::npos; }, 3.0)) << log();
    // Position 0 means that building the home screen with doors is the first call recorded since
    // open() cleared the list.
    EXPECT_EQ(calls().joined(", ").find("build home doors"), 0u);
}

TEST_F(LoginBonusSceneTest, OpenedBehindTheDoorsTheTimelineStartsOnceTheyHaveOpened)
{
    // open() would run the screen without doors, so this test sets the granted day, `screen` and
    // `openedAt` itself.
    LoginBonusManager::getInstance()->grantedDay = 0;
    ui_test::RecordingScreen* title = runScreen("title");
    ASSERT_TRUE(title->changeScene(LoginBonusScene::createScene, true, false));
    // Both conditions are needed: the scene can already be the new one while the doors are still
    // moving, and the timeline is expected to wait for them.
    ASSERT_TRUE(harness().stepUntil(
        [&] { return dynamic_cast<LoginBonusScene*>(harness().scene()) != nullptr && !leaving(); }, 3.0));
    screen = static_cast<LoginBonusScene*>(harness().scene());
    // From here stepTo() counts from the opened doors. Had the timeline started behind them, the
    // stamp would already be showing at 0.45 s.
    openedAt = harness().elapsedSeconds();
    stepTo(0.45);
    EXPECT_EQ(stampOf(0)->getOpacity(), 0);
    stepTo(1.55);
    EXPECT_EQ(stampOf(0)->getOpacity(), 255);
    EXPECT_TRUE(played("se_05"));
}

TEST_F(LoginBonusSceneTest, OnDaySevenTwoRowsOfFourAndThreeWithTheFirstSixStamped)
{
    open(6);
    std::vector<engine::Vec2> cells;
    for (const auto& [day, item] : screen->getItems()) {
        // The checks below use the index as the card day, which relies on getItems() running
        // through the days in ascending order.
        cells.push_back(item.icon->getPosition());
        if (day < 6) {
            EXPECT_EQ(item.stamp->getOpacity(), 255) << "day " << day + 1;
        }
        EXPECT_NE(harness().findLabel(std::to_string(day + 1) + "日目"), nullptr);
    }
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(stampOf(6)->getOpacity(), 0) << "today's stamp presses in later";
    for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cells[i].y, cells[0].y) << "first row, cell " << i;
    }
    for (int i = 5; i < 7; ++i) {
        EXPECT_FLOAT_EQ(cells[i].y, cells[4].y) << "second row, cell " << i;
    }
    EXPECT_LT(cells[4].y, cells[0].y);
    // Both rows spread over the card (0..580) by their own gaps: a row's margins and
    // its gaps between cells are equal (cell 110 wide).
    const float firstGap = cells[0].x - 55.0f;
    // Positions are cell centres, hence the 55 for half a cell. Four cells leave 580 - 440 = 140,
    // shared by five gaps of 28.
    EXPECT_NEAR(cells[1].x - cells[0].x - 110.0f, firstGap, 0.01f);
    EXPECT_NEAR(580.0f - (cells[3].x + 55.0f), firstGap, 0.01f);
    // Three cells leave 580 - 330 = 250 for four gaps of 62.5, so the second row is spaced more
    // widely than the first.
    const float secondGap = cells[4].x - 55.0f;
    EXPECT_NEAR(cells[5].x - cells[4].x - 110.0f, secondGap, 0.01f);
    EXPECT_NEAR(580.0f - (cells[6].x + 55.0f), secondGap, 0.01f);
    EXPECT_GT(secondGap, firstGap);
    // The day label hangs 8 below its frame.
    engine::Label* label = harness().findLabel("1日目");
    // The label's top edge is its centre plus half its height, and the frame's bottom edge lies 55
    // below the cell's centre.
    EXPECT_NEAR(label->getPositionY() + label->getContentSize().height / 2.0f, cells[0].y - 55.0f - 8.0f, 0.01f);
    // Every icon shows its own present.
    EXPECT_TRUE(shows(screen->getItems().at(0).icon, "item_icon_00.png"));
    EXPECT_TRUE(shows(screen->getItems().at(6).icon, "item_icon_06.png"));
}

TEST_F(LoginBonusSceneTest, ATouchShowsTheEndAtOnceAndGoesHomeThreeSecondsLater)
{
    open(0);
    stepTo(0.2);
    harness().tap({320.0f, 600.0f});
    // Comparing the whole list also proves that the skip plays neither the stamp sound nor the
    // points sound, only the touch's own.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_01@30"});
    EXPECT_EQ(stampOf(0)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(stampScaleRatio(0), 1.0f);
    EXPECT_EQ(screen->getDarkOverlay()->getOpacity(), 192);
    EXPECT_TRUE(shows(heroine().picture, "chibi_sorune_1.png"));
    EXPECT_EQ(screen->getBalloon()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(heroine().picture->getPositionY(), 120.0f);
    EXPECT_EQ(static_cast<int>(screen->getStep()), 5);

    // The three seconds count from the touch, not from the opening: at 3.1 s the screen is still
    // there and at 3.3 s it is leaving. The stamp's regular press from 0.5 s to 1.5 s lies in
    // between, so an animation left running would have disturbed the opacity.
    stepTo(0.2 + 2.9);
    EXPECT_FALSE(leaving());
    EXPECT_EQ(stampOf(0)->getOpacity(), 255) << "the skipped animations do not come back";
    stepTo(0.2 + 3.1);
    EXPECT_TRUE(leaving());
}

TEST_F(LoginBonusSceneTest, ASecondTouchGoesHomeAtOnce)
{
    open(0);
    stepTo(0.2);
    harness().tap({320.0f, 600.0f});
    // This is well inside the three seconds after the first touch, so only the second one can
    // start the change.
    stepTo(1.0);
    EXPECT_FALSE(leaving());
    harness().tap({320.0f, 600.0f});
    EXPECT_TRUE(leaving());
    ASSERT_TRUE(harness().stepUntil([&] { return log().find("home changed") != std::string::npos; }, 2.0)) << log();
}

TEST_F(LoginBonusSceneTest, ATouchDuringTheLastPauseGoesHomeAtOnce)
{
    open(0);
    // The heroine has answered by now and the screen would leave by itself at 7 s. With nothing
    // left to skip, a single touch is enough.
    stepTo(4.5);
    EXPECT_FALSE(leaving());
    harness().tap({320.0f, 600.0f});
    EXPECT_TRUE(leaving());
}

// The hour of the change, and whether the music runs on into the home screen.
class LoginBonusMusicTest : public LoginBonusWorld, public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(LoginBonusMusicTest, TheMusicRunsOnIntoHomeOnlyInTheMorningBand)
{
    const auto [hour, runsOn] = GetParam();
    // This replaces the nine o'clock that SetUp() set, and comes before open() so that the screen
    // sees only the tested hour.
    setLocalTime(2026, 4, 1, hour);
    open(0);
    SoundManager* sound = SoundManager::getInstance();
    const int before = sound->getSoundBGMVolume();
    // A volume of 0 could not drop, and the check for the fading hours would then fail for the
    // wrong reason.
    ASSERT_GT(before, 0);
    stepTo(4.1);
    harness().tap({320.0f, 600.0f});
    harness().stepSeconds(0.3);
    if (runsOn) {
        EXPECT_EQ(sound->getSoundBGMVolume(), before);
    } else {
        EXPECT_LT(sound->getSoundBGMVolume(), before);
    }
}

// The four hours are the edges of the band: 5 and 15 are the outermost that keep the music, 4 and
// 16 the nearest that fade it.
INSTANTIATE_TEST_SUITE_P(Hours, LoginBonusMusicTest,
                         testing::Values(std::pair{5, true}, std::pair{15, true}, std::pair{16, false},
                                         std::pair{4, false}));

TEST_F(LoginBonusSceneTest, WithoutAHomeScreenTheScreenStays)
{
    // Emptying the entry takes away the recording home screen from SetUp(). The wait then runs
    // past 7 s, when the screen would otherwise leave.
    SceneFactory::_mainScene = {};
    open(0);
    stepTo(7.5);
    EXPECT_FALSE(leaving());
    EXPECT_EQ(harness().scene(), screen);
}

} // namespace

namespace {

// The base screen's bonus dialog reaches this screen without a home screen knowing it.
TEST_F(LoginBonusSceneTest, TheScreenFactoryBuildsTheLoginBonusScreenByDefault)
{
    // SetUp() has put its own home screen into the factory. The reset drops that, so the test sees
    // the entries as they are by default.
    SceneFactory::reset();
    ASSERT_TRUE(SceneFactory::_loginBonusScene.create);
    BaseScene* built = SceneFactory::_loginBonusScene.create(false);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(SceneFactory::_loginBonusScene.is(built));
    EXPECT_NE(dynamic_cast<LoginBonusScene*>(built), nullptr);
}

} // namespace

namespace {

// Petals fall behind the card, and an alarm during the presentation is held for the home screen.
TEST_F(LoginBonusSceneTest, TheScreenHasFallingPetalsAndHoldsAlarmNotices)
{
    open(0);
    EXPECT_TRUE(screen->alarmHold);
    bool falling = false;
    for (engine::Node* child : screen->getChildren()) {
        falling = falling || dynamic_cast<FallEffectManager*>(child) != nullptr;
    }
    EXPECT_TRUE(falling);
}

} // namespace
