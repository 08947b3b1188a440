/*
 * Checks how a file name is turned into bytes when the character is given by id or taken as the
 * current one. SetUp writes three packs whose face.png differs in content, so the text returned by
 * lookup tells which pack answered. The tests then change the selected costume or the current
 * character and ask for the same name again. The base SetUp has to run first, because it creates
 * the download folder and the tables that initData reads.
 */
#include "core/Util.h"

#include "data/DataManager.h"
#include "save/SVCostume.h"
#include "tests/data/DataTestWorld.h"
#include "tests/support/ZipPackBuilder.h"

#include <cstdlib>

namespace {

using test_support::ZipPackBuilder;

// The lookup for a character given by id, or the current one: pack keys come from
// the master data and the costume the character wears in the save data.
class CurrentCharaLookupTest : public data_test::DataTestWorld {
protected:
    // Stands for "no id given" and selects the overload without one. It is kept apart from -1 and
    // from the ids used here, so those can still be passed as characters.
    static constexpr int kCurrent = -100;

    void SetUp() override
    {
        DataTestWorld::SetUp();
        initData();
        ASSERT_TRUE(ZipPackBuilder().add("face.png", "akari face").add("v.ogg", "akari voice").write(download + "akari.zip"));
        ASSERT_TRUE(ZipPackBuilder().add("face.png", "yukata face").write(download + "akari_c01.zip"));
        ASSERT_TRUE(ZipPackBuilder().add("face.png", "common face").add("se_01.ogg", "se").write(download + "common.zip"));
    }
    // The current character's lookup, or that of the character given.
    static std::string lookup(const std::string& name, int chara = kCurrent)
    {
        long size = 0;
        unsigned char* bytes = chara == kCurrent ? Util::getSearchFileData(name, &size, Util::SEARCH_ALL)
                                                 : Util::getSearchFileData(chara, name, &size, Util::SEARCH_ALL);
        if (bytes == nullptr) {
            return "<null>";
        }
        // The length comes from size, so the bytes need no terminator. They are copied before the
        // buffer, which the caller owns, is freed.
        std::string out(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
        std::free(bytes);
        return out;
    }
};

TEST_F(CurrentCharaLookupTest, SetTakesTheCharacterAndItsSelectedCostume)
{
    Util::SearchCharaInfo info;
    info.set(0, Util::SEARCH_ALL);
    EXPECT_EQ(info.charaName, "akari");
    EXPECT_EQ(info.costumeName, "akari_c00");
    ASSERT_TRUE(SVCostume::getInstance()->setSelectCostumeID(0, 1));
    info.set(0, Util::SEARCH_COSTUME);
    EXPECT_EQ(info.costumeName, "akari_c01");

    // Character 3 is "nokoe", so a rewritten key would show here.
    info.set(3, Util::SEARCH_RESOURCE);
    EXPECT_EQ(info.charaName, "akari") << "the resource place leaves the keys alone";
    // An id without master data clears both keys instead of leaving those of the last call.
    info.set(42, Util::SEARCH_ALL);
    EXPECT_EQ(info.charaName, "");
    EXPECT_EQ(info.costumeName, "");
}

TEST_F(CurrentCharaLookupTest, TheCurrentCharactersCostumePackComesFirst)
{
    EXPECT_EQ(lookup("face.png"), "akari face");
    ASSERT_TRUE(SVCostume::getInstance()->setSelectCostumeID(0, 1));
    EXPECT_EQ(lookup("face.png"), "yukata face")
        << "a change of costume takes effect at the next call";
    EXPECT_EQ(lookup("face.png", 1), "common face");
    // Costume 1 is still selected and its pack has no v.ogg, so the search goes on to akari.zip
    // and reports the character's place. Character 1 has no pack of its own and gets -1.
    EXPECT_EQ(Util::searchFileExist(0, "v.ogg", nullptr, nullptr, Util::SEARCH_ALL), Util::SEARCH_CHARA);
    EXPECT_EQ(Util::searchFileExist(1, "v.ogg", nullptr, nullptr, Util::SEARCH_ALL), -1);

    // Written directly, since setNowChara refuses an unknown id.
    DataManager::getInstance()->nowCharaID = 42; // not in the master data
    EXPECT_EQ(lookup("face.png"), "common face");
}

TEST_F(CurrentCharaLookupTest, FileToStringReadsTheAppResourcesWithoutCharacterData)
{
    std::string out = "kept";
    EXPECT_FALSE(Util::getFileToString("", &out, Util::SEARCH_ALL));
    // The file exists, so the refusal comes from the null output alone.
    EXPECT_FALSE(Util::getFileToString("relative_table.json", nullptr, Util::SEARCH_RESOURCE));
    EXPECT_EQ(out, "kept");
    ASSERT_TRUE(Util::getFileToString("resource_table.json", &out, Util::SEARCH_RESOURCE));
    EXPECT_NE(out.find("common_res"), std::string::npos);
    // The output still holds the JSON text here; the new content replaces it.
    ASSERT_TRUE(Util::getFileToString("se_01.ogg", &out, Util::SEARCH_ALL));
    EXPECT_EQ(out, "se");
}

TEST_F(CurrentCharaLookupTest, SoundNamesForTheCurrentCharacter)
{
    EXPECT_EQ(Util::getSoundFileName("se_01"), "se_01.ogg");
    // A dot anywhere counts as an extension, even one in the folder part, so nothing is appended.
    EXPECT_EQ(Util::getSoundFileName("dir.v/se"), "dir.v/se");
}

} // namespace
