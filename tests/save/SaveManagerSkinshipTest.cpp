/*
 * Checks how SaveManager marks skinship events per character. A mark is found by the number in the
 * row's action name, written as a key of at least five digits in that character's skinship
 * dictionary, and holds 1 or 0. The tests build rows with eventRow(), set and query marks through
 * the manager, and look into the dictionary directly to pin the stored form.
 */
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

#include <picojson.h>

#include <climits>
#include <string>

namespace {

using engine::Value;
using engine::ValueMap;

// A null action leaves the action column out altogether, which is a different row from one with an
// empty name.
picojson::object eventRow(const char* action)
{
    picojson::object row{{"トリガー", picojson::value("触れ合う（タッチ）")}};
    if (action != nullptr) {
        row["アクション名"] = picojson::value(action);
    }
    return row;
}

class SaveManagerSkinshipTest : public save_test::SaveTest {
protected:
    ValueMap& skinship(int charaId) { return *save->getSkinship(charaId); }

    SaveManager* save = SaveManager::getInstance();
};

TEST_F(SaveManagerSkinshipTest, MarksAreKeyedByTheRowsActionNumber)
{
    const struct {
        const char* action;
        const char* key;
    } cases[] = {
        {"event_12", "00012"},
        {"event_007", "00007"},
        {"event_", "00000"}, // no digits read as 0
        {"event_123456", "123456"},
    };
    // Each case has its own key, so every row starts unmarked although the cases share character
    // 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const picojson::object row = eventRow(c.action);
        EXPECT_FALSE(save->isSkinshipUnlock(1, row));
        ASSERT_TRUE(save->setSkinshipUnlock(1, row, true));
        EXPECT_EQ(skinship(1).at(c.key), Value(1));
        EXPECT_TRUE(save->isSkinshipUnlock(1, row));
        EXPECT_FALSE(save->isSkinshipUnlock(0, row)) << "another character's mark";
    }

    const picojson::object row = eventRow("event_12");
    ASSERT_TRUE(save->setSkinshipUnlock(1, row, false));
    // Unmarking keeps the key and writes 0, so a present key does not mean an unlocked event.
    EXPECT_EQ(skinship(1).at("00012"), Value(0));
    EXPECT_FALSE(save->isSkinshipUnlock(1, row));
}

TEST_F(SaveManagerSkinshipTest, MarksSurviveWriteAndLoad)
{
    ASSERT_TRUE(save->setSkinshipUnlock(2, eventRow("event_5"), true));
    ASSERT_TRUE(save->writeSaveData());
    tree().clear();
    ASSERT_TRUE(save->loadSaveData(&tree()));
    EXPECT_TRUE(save->isSkinshipUnlock(2, eventRow("event_5")));
    EXPECT_FALSE(save->isSkinshipUnlock(2, eventRow("event_6")));
}

TEST_F(SaveManagerSkinshipTest, RowsWithoutActionNumberAndMissingRecordsAreRefused)
{
    // The cast gives both list elements one type; a bare nullptr beside a string literal would not
    // deduce.
    for (const char* action : {static_cast<const char*>(nullptr), "event_-3"}) {
        SCOPED_TRACE(action == nullptr ? "no action" : action);
        EXPECT_FALSE(save->setSkinshipUnlock(0, eventRow(action), true));
        EXPECT_FALSE(save->isSkinshipUnlock(0, eventRow(action)));
    }
    EXPECT_TRUE(skinship(0).empty());

    for (int id : {-1, 3, INT_MAX}) {
        EXPECT_FALSE(save->setSkinshipUnlock(id, eventRow("event_1"), true)) << id;
        EXPECT_FALSE(save->isSkinshipUnlock(id, eventRow("event_1"))) << id;
    }

    // Without the branch none is made.
    save->getSecret(1)->erase("skinship");
    EXPECT_FALSE(save->setSkinshipUnlock(1, eventRow("event_1"), true));
    EXPECT_FALSE(save->isSkinshipUnlock(1, eventRow("event_1")));
    EXPECT_EQ(save->getSkinship(1), nullptr);
}

} // namespace
