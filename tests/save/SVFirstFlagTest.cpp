/*
 * Checks the first-time flags in memory and in the save file. The fixture counts file commits
 * through the rename step, which lets the tests tell a save that wrote from one that found nothing
 * to change. set() changes the tree alone, while save() and saveAll() also write it.
 */
#include "save/SVFirstFlag.h"
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"

#include "engine/files/FileUtils.h"

namespace {

class SVFirstFlagTest : public save_test::SaveTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the counter is installed, so its own commits are not
        // counted.
        SaveTest::SetUp();
        flags = SVFirstFlag::getInstance();
        // Counts the commits that reach the file.
        SaveFileUtil::setRenameStep([this](const std::string& from, const std::string& to) {
            ++writes;
            return engine::FileUtils::getInstance()->renameFile(from, to);
        });
    }

    engine::ValueMap loadFile()
    {
        engine::ValueMap loaded;
        EXPECT_TRUE(SaveManager::getInstance()->loadSaveData(&loaded));
        return loaded;
    }

    SVFirstFlag* flags = nullptr;
    int writes = 0;
};

TEST_F(SVFirstFlagTest, SaveWritesOnlyWhenTheFlagChanges)
{
    EXPECT_TRUE(flags->save("home_tutorial", true));
    // The repeated value is still answered with true but causes no second write.
    EXPECT_TRUE(flags->save("home_tutorial", true));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(flags->get("home_tutorial"));
    EXPECT_EQ(loadFile().at("first_flag_info").asValueMap().at("home_tutorial"), engine::Value(1));

    // Clearing a flag that was never set changes nothing.
    EXPECT_TRUE(flags->save("alarm_tutorial", false));
    EXPECT_EQ(writes, 1);
}

TEST_F(SVFirstFlagTest, EmptyNamesAreRefused)
{
    EXPECT_FALSE(flags->set("", true));
    EXPECT_FALSE(flags->get(""));
    // True from save() does not mean that the flag was stored: set() refuses the same name above.
    EXPECT_TRUE(flags->save("", true));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(flags->getRoot()->empty());
}

TEST_F(SVFirstFlagTest, SaveAllTurnsEveryStoredFlagAndWrites)
{
    ASSERT_TRUE(flags->set("boot_tos", true));
    ASSERT_TRUE(flags->set("titlecall", true));
    // Asking for an unknown flag must not create it, or the stored map below would hold a third
    // key.
    EXPECT_FALSE(flags->get("never_set"));
    EXPECT_TRUE(flags->saveAll(false));
    // Both flags reach the file in one commit, not one each.
    EXPECT_EQ(writes, 1);
    const engine::ValueMap stored = loadFile().at("first_flag_info").asValueMap();
    EXPECT_EQ(stored, (engine::ValueMap{{"boot_tos", engine::Value(0)}, {"titlecall", engine::Value(0)}}));
}

TEST_F(SVFirstFlagTest, WithoutTheBranchNothingIsWrittenButSaveStillAnswersTrue)
{
    tree().erase("first_flag_info");
    EXPECT_FALSE(flags->set("boot_tos", true));
    EXPECT_FALSE(flags->set(true));
    EXPECT_FALSE(flags->get("boot_tos"));
    EXPECT_TRUE(flags->save("boot_tos", true));
    EXPECT_TRUE(flags->saveAll(true));
    EXPECT_EQ(writes, 0);
}

} // namespace
