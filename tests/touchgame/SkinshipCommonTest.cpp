/*
 * Tests the touch game's turns, grading, item draw, save record and entry condition. The fixture
 * adds a result table with three thresholds to the save tree of its base class; game() builds a
 * GameInfo on that table, and the tests drive it together with the SaveInfo calls, checking the
 * outcome through SVGame and SaveManager. Draws are made predictable by replacing the random
 * source, which TearDown() resets.
 */
#include "touchgame/SkinshipCommon.h"
#include "touchgame/SkinshipManager.h"

#include "core/ResourceSearchPaths.h"
#include "core/Util.h"
#include "engine/files/FileUtils.h"
#include "save/SVGame.h"
#include "save/SaveManager.h"
#include "tests/save/SaveTestFixture.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

using GameInfo = SkinshipCommon::GameInfo;
using SaveInfo = SkinshipCommon::SaveInfo;

// The save tree of three characters over the bundled tables, in which character
// 0 rates items 0 and 4 at level 2, items 1, 3, 5 at level 1, items 2 and 6 at 0.
class SkinshipCommonTest : public save_test::SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(test_support::resourceDir());
        files->setSearchPaths(resourceSearchPaths());
        // Keys are grades and values the lowest points for them: 80 and up is grade 0, 40 to 79
        // grade 1, 0 to 39 grade 2.
        table = picojson::object{{"0", picojson::value(80.0)}, {"1", picojson::value(40.0)}, {"2", picojson::value(0.0)}};
    }

    void TearDown() override
    {
        // itemsDrawn() leaves a source that returns 6 each time; without this reset it would stay
        // in place for later tests.
        Util::setRandomSource({});
        SaveTest::TearDown();
    }

    GameInfo game(int points)
    {
        GameInfo info;
        info.maxTurn = 5;
        info.points = points;
        // The game points at the fixture's table, so a test that wants other thresholds changes
        // table itself.
        info.resultTable = &table;
        return info;
    }

    // The ids drawn for a finished game at these points over every draw position.
    std::set<int> itemsDrawn(int points)
    {
        std::set<int> ids;
        // Seven raw values, as many as there are rated items, so that the draw can reach each
        // candidate of a level. Callers start a saved character first, since aggregate() returns
        // false without one.
        for (uint32_t raw = 0; raw < 7; ++raw) {
            Util::setRandomSource([raw] { return raw; });
            GameInfo info = game(points);
            EXPECT_TRUE(info.aggregate());
            if (info.result.itemId >= 0) {
                EXPECT_EQ(info.result.count, 1);
                ids.insert(info.result.itemId);
            }
        }
        return ids;
    }

    SVGame::Skinship& saved() { return SVGame::getInstance()->skinship; }

    SVGame::Skinship::_tagInfo savedInfo()
    {
        // The sevens show up in the checks for 3, 0 or -1 if getInfo() leaves one of those fields
        // unwritten.
        SVGame::Skinship::_tagInfo info{7, 7, 7, 7};
        EXPECT_TRUE(saved().getInfo(&info));
        return info;
    }

    picojson::object table;
};

TEST_F(SkinshipCommonTest, TurnsAddClampedPointsAndTheLastOneGrades)
{
    GameInfo info = game(0);
    // The fourth turn would reach 120 and is held at 100, so the fifth ends at 90, not 110. That
    // is above 80 and gives grade 0.
    const int deltas[] = {30, 30, 30, 30, -10};
    const int points[] = {30, 60, 90, 100, 90};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.next(deltas[i]), i < 4);
        EXPECT_EQ(info.turn, i + 1);
        EXPECT_EQ(info.points, points[i]);
    }
    EXPECT_TRUE(info.isFinished());
    EXPECT_EQ(info.result.grade, 0);

    // A call after the last turn must change nothing. Were it counted, 90 - 50 = 40 would lower
    // the grade to 1.
    EXPECT_FALSE(info.next(-50));
    EXPECT_EQ(info.turn, 5);
    EXPECT_EQ(info.points, 90);
    EXPECT_EQ(info.result.grade, 0);

    GameInfo low = game(0);
    EXPECT_TRUE(low.next(-10));
    EXPECT_EQ(low.points, 0);
}

TEST_F(SkinshipCommonTest, GradeIsTheFirstThresholdReached)
{
    ASSERT_TRUE(SaveInfo::saveStart(0, 1));
    struct Case {
        int points;
        int grade;
    };
    // The thresholds 80 and 40 are each tried at their exact value and one point below, where the
    // next grade begins.
    const Case cases[] = {{100, 0}, {80, 0}, {79, 1}, {40, 1}, {39, 2}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        GameInfo info = game(c.points);
        EXPECT_TRUE(info.aggregate());
        EXPECT_EQ(info.result.grade, c.grade);
    }

    // With the lowest threshold raised from 0 to 10, 9 points reach none, so the result keeps its
    // "nothing" values.
    table["2"] = picojson::value(10.0);
    GameInfo below = game(9);
    EXPECT_FALSE(below.aggregate());
    EXPECT_EQ(below.result.grade, -1);
    EXPECT_EQ(below.result.itemId, -1);
    EXPECT_EQ(below.result.count, 0);

    GameInfo noTable = game(90);
    noTable.resultTable = nullptr;
    EXPECT_FALSE(noTable.aggregate());
    EXPECT_EQ(noTable.result.grade, -1);
}

TEST_F(SkinshipCommonTest, ItemLevelFollowsGradeAndFullPoints)
{
    ASSERT_TRUE(SaveInfo::saveStart(0, 1));
    // Only the full 100 points draw from level 2. 99 is still grade 0 but draws from level 1, 50
    // is grade 1 and draws from level 0, and 10 is grade 2 and draws nothing.
    EXPECT_EQ(itemsDrawn(100), (std::set<int>{0, 4}));
    EXPECT_EQ(itemsDrawn(99), (std::set<int>{1, 3, 5}));
    EXPECT_EQ(itemsDrawn(50), (std::set<int>{2, 6}));
    EXPECT_TRUE(itemsDrawn(10).empty());
}

TEST_F(SkinshipCommonTest, NoItemWithoutASavedCharacterOrCandidate)
{
    // Without a saved character the grade is still worked out, but aggregate() reports false and
    // draws no item.
    ASSERT_TRUE(SaveInfo::saveEnd());
    GameInfo info = game(100);
    EXPECT_FALSE(info.aggregate());
    EXPECT_EQ(info.result.grade, 0);
    EXPECT_EQ(info.result.itemId, -1);

    // A character the level table does not know has no candidate.
    ASSERT_TRUE(SaveInfo::saveStart(5, 1));
    GameInfo unknown = game(100);
    EXPECT_TRUE(unknown.aggregate());
    EXPECT_EQ(unknown.result.itemId, -1);
    EXPECT_EQ(unknown.result.count, 0);
}

TEST_F(SkinshipCommonTest, StartTouchAndEndAreWrittenToTheSaveFile)
{
    ASSERT_TRUE(SaveInfo::saveStart(3, 7));
    EXPECT_TRUE(saved().getPlaying());
    auto info = savedInfo();
    EXPECT_EQ(info.charaID, 3);
    EXPECT_EQ(info.situation, 7);
    EXPECT_EQ(info.touch, 0);
    EXPECT_EQ(info.pts, 0);
    ASSERT_FALSE(listFiles().empty());

    GameInfo running = game(45);
    running.turn = 2;
    ASSERT_TRUE(SaveInfo::saveTouch(running));
    GameInfo resumed;
    // Only the turn and the points come back from the save; the 9 set here shows that resume()
    // leaves maxTurn alone.
    resumed.maxTurn = 9;
    resumed.resume();
    EXPECT_EQ(resumed.turn, 2);
    EXPECT_EQ(resumed.points, 45);
    EXPECT_EQ(resumed.maxTurn, 9);

    ASSERT_TRUE(SaveInfo::saveEnd());
    EXPECT_FALSE(saved().getPlaying());
    info = savedInfo();
    EXPECT_EQ(info.charaID, -1);
    EXPECT_EQ(info.situation, -1);
    EXPECT_EQ(info.touch, 0);
    EXPECT_EQ(info.pts, 0);

    // The file on disk holds what memory holds.
    const engine::ValueMap written = tree();
    tree() = engine::ValueMap{};
    ASSERT_TRUE(SaveManager::getInstance()->init());
    EXPECT_EQ(SVGame::getInstance()->skinship.getRoot()->at("chara_id"), written.at("game").asValueMap().at("skinship").asValueMap().at("chara_id"));
}

TEST_F(SkinshipCommonTest, WithoutTheRecordNothingIsWritten)
{
    // An empty game record has no skinship entry for the save calls to fill.
    tree()["game"] = engine::Value(engine::ValueMap{});
    EXPECT_FALSE(SaveInfo::saveStart(3, 7));
    EXPECT_FALSE(SaveInfo::saveTouch(game(10)));
    EXPECT_FALSE(SaveInfo::saveEnd());
    EXPECT_TRUE(listFiles().empty());

    GameInfo info = game(30);
    info.turn = 1;
    info.resume();
    EXPECT_EQ(info.turn, 1);
    EXPECT_EQ(info.points, 30);
}

TEST_F(SkinshipCommonTest, GameIsPossibleFromThirtyFavouritePoints)
{
    auto* save = SaveManager::getInstance();
    // The value comes first and the character second: 30 points for character 0, 29 for character
    // 1. possible() answers 0 when the game may start and 2 when it may not.
    ASSERT_TRUE(save->setFavoriteValue(30, 0));
    ASSERT_TRUE(save->setFavoriteValue(29, 1));
    EXPECT_EQ(SkinshipManager::getInstance()->possible(0), 0);
    EXPECT_EQ(SkinshipManager::getInstance()->possible(1), 2);
    EXPECT_EQ(SkinshipManager::getInstance()->possible(9), 2); // no record
}

} // namespace
