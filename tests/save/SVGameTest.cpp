/*
 * Checks the stored state of a skinship game: its start values, its updates and its behaviour
 * without a record. The tests go through SVGame's skinship member, which keeps each value under
 * its own key in a map inside the game branch.
 */
#include "save/SVGame.h"
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

namespace {

using Info = SVGame::Skinship::_tagInfo;

class SVGameTest : public save_test::SaveTest {
protected:
    SVGame::Skinship* skinship = &SVGame::getInstance()->skinship;
};

TEST_F(SVGameTest, FirstStartHasNoGameInProgress)
{
    EXPECT_FALSE(skinship->getPlaying());
    // The sevens match none of the start values, so a field that getInfo left alone would show.
    Info info{7, 7, 7, 7};
    ASSERT_TRUE(skinship->getInfo(&info));
    EXPECT_EQ(info.charaID, -1);
    EXPECT_EQ(info.situation, -1);
    EXPECT_EQ(info.touch, 0);
    EXPECT_EQ(info.pts, 0);
    // The qualified call reaches the parent map, which Skinship's own getRoot hides.
    EXPECT_EQ(skinship->getRoot(), SaveManager::getInstance()->getDicValue(*skinship->Base::getRoot(), "skinship"));
}

TEST_F(SVGameTest, GameStepsAreStoredPerKey)
{
    ASSERT_TRUE(skinship->setPlaying(true));
    ASSERT_TRUE(skinship->setInfo(Info{2, 5, 1, 10}));
    ASSERT_TRUE(skinship->setTouch(3));
    ASSERT_TRUE(skinship->setPts(40));
    // The single setters replace their own key after setInfo: the character goes from 2 to 1 and
    // the points from 10 to 40.
    ASSERT_TRUE(skinship->setCharaID(1));
    ASSERT_TRUE(skinship->setSituation(6));
    EXPECT_TRUE(skinship->getPlaying());
    Info info;
    ASSERT_TRUE(skinship->getInfo(&info));
    EXPECT_EQ(info.charaID, 1);
    EXPECT_EQ(info.situation, 6);
    EXPECT_EQ(info.touch, 3);
    EXPECT_EQ(info.pts, 40);
    EXPECT_EQ(skinship->getRoot()->at("playing"), engine::Value(1));

    skinship->getRoot()->erase("pts");
    ASSERT_TRUE(skinship->getInfo(&info));
    // A missing key reads as 0 and does not make getInfo fail.
    EXPECT_EQ(info.pts, 0);
}

TEST_F(SVGameTest, WithoutTheRecordNothingIsStoredOrRead)
{
    tree()["game"] = engine::Value(engine::ValueMap{});
    Info info{7, 7, 7, 7};
    EXPECT_FALSE(skinship->getInfo(&info));
    // A failed read leaves the caller's struct as it was.
    EXPECT_EQ(info.charaID, 7);
    EXPECT_FALSE(skinship->getInfo(nullptr));
    EXPECT_FALSE(skinship->setPlaying(true));
    EXPECT_FALSE(skinship->getPlaying());
    EXPECT_FALSE(skinship->setInfo(Info{}));
    EXPECT_FALSE(skinship->setCharaID(1));
    EXPECT_FALSE(skinship->setSituation(1));
    EXPECT_FALSE(skinship->setTouch(1));
    EXPECT_FALSE(skinship->setPts(1));
}

} // namespace
