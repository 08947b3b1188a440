/*
 * Checks which file a resource name leads to when packs and app files offer several candidates.
 * Util::searchFileExist() tells where a name was found and under which actual name, and
 * Util::getSearchFileData() returns the bytes. Both go through the costume, character and common
 * packs and then the app's own files, and within a place they try the ".bin" variant first. The
 * archives of a pack key come from resource_table.json through DownloadManager. Each test writes
 * its packs into a temporary download folder and looks names up through read().
 */
#include "core/Util.h"

#include "android/AndroidDesktop.h"
#include "core/DownloadManager.h"
#include "core/ZipReader.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using test_support::scramble;
using test_support::ZipPackBuilder;

// The app's resource files, the download folder and a resource table whose keys
// list archives; packs are built per test. Every case runs with the archive
// directory cache off and on: the answers must be the same.
class ResourceLookupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ZipReader::setCacheEnabled(GetParam());
        root = dir.str() + "res/";
        writable = dir.str() + "save/";
        download = writable + "download/";
        // The folders have to exist before anything is written, as put() creates none and an
        // ofstream that can't open its file fails silently.
        for (const std::string& sub : {root + "json", root + "image", download, dir.str() + "outside"}) {
            std::filesystem::create_directories(sub);
        }
        // Beside the ordinary keys, the table has one without a "search" list, one with an empty
        // list, and one whose archive names contain folders or "..". "common_missing.zip" is
        // listed but no test creates it.
        put(root + "json/resource_table.json", R"({
            "costume_a": {"search": ["costume_a.zip"]},
            "chara_a": {"download": ["chara_a1.zip"], "search": ["chara_a1.zip", "chara_a2.zip"]},
            "common_res": {"search": ["common_missing.zip", "common_1.zip", "common_2.zip"]},
            "no_search": {"download": ["x.zip"]},
            "empty_search": {"search": []},
            "escaping": {"search": ["../outside.zip", "sub/inner.zip", ".."]}
        })");
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths({"image/", "json/"});
        files->setWritablePath(writable);
        android_desktop::registerAll();
        info.costumeName = "costume_a";
        info.charaName = "chara_a";
    }
    // The cache is switched on again whichever parameter ran. The switch is static, so the
    // uncached run would otherwise leave it off for later tests.
    void TearDown() override
    {
        JsonTableManager::releaseInstance();
        DownloadManager::releaseInstance();
        ZipReader::setCacheEnabled(true);
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
    }

    static void put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Writes over an archive of the same name, which some tests use to replace a pack between two
    // lookups.
    void pack(const std::string& archive, ZipPackBuilder builder) const
    {
        ASSERT_TRUE(builder.write(download + archive)) << archive;
    }

    // The bytes the lookup returns, "<null>" for none.
    std::string read(const std::string& name, Util::SearchFile place, long* size = nullptr) const
    {
        // A marker no lookup would report. Tests that expect a miss check that it is still -7,
        // which proves that the length wasn't written.
        long length = -7;
        unsigned char* bytes = Util::getSearchFileData(info, name, &length, place);
        if (size != nullptr) {
            *size = length;
        }
        if (bytes == nullptr) {
            return "<null>";
        }
        // Built by length, so a zero byte in the data doesn't cut it short. An empty file gives ""
        // and a miss "<null>", which keeps the two apart.
        std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
        // The caller owns the returned buffer and has to release it with free(), not delete.
        std::free(bytes);
        return text;
    }

    test_support::TempDir dir;
    std::string root;
    std::string writable;
    std::string download;
    Util::SearchCharaInfo info;
};

// The pack holds both forms, and asking for "v_001.ogg" leads to "v_001.bin". The extension comes
// back without its dot, and the size is that of the descrambled text, 5 for "voice", not that of
// the stored entry.
TEST_P(ResourceLookupTest, TheScrambledVariantWinsWithinAPlace)
{
    pack("chara_a1.zip", ZipPackBuilder().add("v_001.ogg", "plain voice").addScrambled("v_001.bin", "voice", 0x33));
    std::string found = "untouched";
    std::string ext = "untouched";
    EXPECT_EQ(Util::searchFileExist(info, "v_001.ogg", &found, &ext, Util::SEARCH_ALL), Util::SEARCH_CHARA);
    EXPECT_EQ(found, "v_001.bin");
    EXPECT_EQ(ext, "bin");
    long size = 0;
    EXPECT_EQ(read("v_001.ogg", Util::SEARCH_ALL, &size), "voice");
    EXPECT_EQ(size, 5);
}

// The costume pack has only the plain file and the character pack only the scrambled one. The
// place is decided first, so the costume wins. A plain hit also sets the extension output to ""
// instead of leaving it. Asking for the character place alone skips the costume.
TEST_P(ResourceLookupTest, PlaceOrderWinsOverTheScrambledVariant)
{
    pack("costume_a.zip", ZipPackBuilder().add("face.png", "costume face"));
    pack("chara_a1.zip", ZipPackBuilder().addScrambled("face.bin", "chara face"));
    std::string found;
    std::string ext = "untouched";
    EXPECT_EQ(Util::searchFileExist(info, "face.png", &found, &ext, Util::SEARCH_ALL), Util::SEARCH_COSTUME);
    EXPECT_EQ(found, "face.png");
    EXPECT_EQ(ext, "");
    EXPECT_EQ(read("face.png", Util::SEARCH_ALL), "costume face");
    EXPECT_EQ(read("face.png", Util::SEARCH_CHARA), "chara face");
}

// The app's own files come last in a full search, so a downloaded pack can replace a built-in
// image. Naming the resource place still reaches the app's version.
TEST_P(ResourceLookupTest, TheCommonPackWinsOverTheAppResources)
{
    put(root + "image/bg.png", "app bg");
    pack("common_1.zip", ZipPackBuilder().add("bg.png", "pack bg"));
    EXPECT_EQ(read("bg.png", Util::SEARCH_ALL), "pack bg");
    EXPECT_EQ(read("bg.png", Util::SEARCH_RESOURCE), "app bg");
    put(root + "image/only_app.png", "app only");
    EXPECT_EQ(read("only_app.png", Util::SEARCH_ALL), "app only");
}

// An archive that lacks the entry doesn't end the search. "se.ogg" is in both packs and comes from
// the earlier one, while "only2.ogg" is found in the second.
TEST_P(ResourceLookupTest, TheFirstPresentListedArchiveIsRead)
{
    // "common_missing.zip" is listed first but was never downloaded.
    pack("common_1.zip", ZipPackBuilder().add("se.ogg", "first"));
    pack("common_2.zip", ZipPackBuilder().add("se.ogg", "second").add("only2.ogg", "two"));
    EXPECT_EQ(read("se.ogg", Util::SEARCH_COMMON), "first");
    EXPECT_EQ(read("only2.ogg", Util::SEARCH_COMMON), "two");
}

// Entry names are compared with their folder part, so the bare file name doesn't match
// "voice/v_002.ogg". The same holds when DownloadManager is called directly, where an absent
// archive at the head of the list is passed over and a miss leaves the size alone.
TEST_P(ResourceLookupTest, AnEntryInAFolderIsFoundOnlyByItsFullName)
{
    pack("chara_a1.zip", ZipPackBuilder().add("voice/v_002.ogg", "in folder"));
    EXPECT_EQ(read("v_002.ogg", Util::SEARCH_ALL), "<null>");
    EXPECT_EQ(read("voice/v_002.ogg", Util::SEARCH_ALL), "in folder");

    DownloadManager* downloads = DownloadManager::getInstance();
    const std::vector<DownloadManager::_tagDLResource> archives = {{"not_downloaded.zip"}, {"chara_a1.zip"}};
    long size = -7;
    EXPECT_EQ(downloads->getFileDataFromZip("v_002.ogg", archives, &size), nullptr);
    EXPECT_EQ(size, -7);
    EXPECT_FALSE(downloads->fileExistFromZip("v_002.ogg", archives));
    EXPECT_TRUE(downloads->fileExistFromZip("voice/v_002.ogg", archives));
}

// With no extension to swap, ".bin" is appended to the whole name. The null argument shows that
// the extension output is optional.
TEST_P(ResourceLookupTest, ANameWithoutExtensionTriesItsBinVariantFirst)
{
    pack("common_1.zip", ZipPackBuilder().add("bgm_home", "plain").addScrambled("bgm_home.bin", "scrambled"));
    std::string found;
    EXPECT_EQ(Util::searchFileExist(info, "bgm_home", &found, nullptr, Util::SEARCH_ALL), Util::SEARCH_COMMON);
    EXPECT_EQ(found, "bgm_home.bin");
    EXPECT_EQ(read("bgm_home", Util::SEARCH_ALL), "scrambled");
}

// An absolute path under the writable folder is accepted in the resource place. The extension is
// swapped for ".bin" here as well, so the plain file is read only until the scrambled one exists
// beside it. The size of 15 is the length of "scrambled plist".
TEST_P(ResourceLookupTest, TheSaveFileIsReadByItsAbsolutePathBinFirst)
{
    const std::string plain = writable + "Vmnc7mi9X7I7fdsj.kls";
    put(plain, "plain plist");
    EXPECT_EQ(read(plain, Util::SEARCH_RESOURCE), "plain plist");
    put(writable + "Vmnc7mi9X7I7fdsj.bin", scramble("scrambled plist", 0xa5));
    EXPECT_EQ(read(plain, Util::SEARCH_RESOURCE), "scrambled plist");
    // The resource place needs no pack keys at all.
    Util::SearchCharaInfo none;
    long size = 0;
    unsigned char* bytes = Util::getSearchFileData(none, plain, &size, Util::SEARCH_RESOURCE);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 15);
    std::free(bytes);
}

TEST_P(ResourceLookupTest, MissesLeaveEveryOutputUntouched)
{
    pack("chara_a1.zip", ZipPackBuilder().add("a.png", "a"));
    std::string found = "kept";
    std::string ext = "kept";
    for (int place : {-1, 0, 1, 2, 3}) {
        // One overload returns the place of the hit or -1, the other takes the place earlier in
        // its arguments and returns a bool. Both must leave the two strings alone on a miss.
        EXPECT_EQ(Util::searchFileExist(info, "missing.png", &found, &ext, static_cast<Util::SearchFile>(place)), -1);
        EXPECT_FALSE(Util::searchFileExist(info, static_cast<Util::SearchFile>(place), "missing.png", &found, &ext));
        long size = -7;
        EXPECT_EQ(read("missing.png", static_cast<Util::SearchFile>(place), &size), "<null>");
        EXPECT_EQ(size, -7);
    }
    EXPECT_EQ(found, "kept");
    EXPECT_EQ(ext, "kept");
    // Places outside -1..3 find nothing, even what every place holds.
    for (int place : {-2, 4, 100}) {
        EXPECT_EQ(Util::searchFileExist(info, "a.png", &found, &ext, static_cast<Util::SearchFile>(place)), -1);
        EXPECT_EQ(read("a.png", static_cast<Util::SearchFile>(place)), "<null>");
    }
}

// The variant is chosen by name before its content is looked at, so a bad one hides the plain file
// instead of falling back to it. Eight bytes are too few and give null, while nine bytes give a
// buffer of length 0.
TEST_P(ResourceLookupTest, AShortScrambledHitGivesNothing)
{
    pack("chara_a1.zip", ZipPackBuilder().add("v.bin", "12345678").add("v.ogg", "plain"));
    EXPECT_EQ(read("v.ogg", Util::SEARCH_ALL), "<null>") << "the variant wins and yields nothing";
    pack("chara_a2.zip", ZipPackBuilder().add("e.bin", std::string(9, '\x07')));
    long size = -7;
    EXPECT_EQ(read("e.ogg", Util::SEARCH_ALL, &size), "");
    EXPECT_EQ(size, 0);
}

TEST_P(ResourceLookupTest, UnknownKeysAndKeysWithoutSearchGoOnToTheNextPlace)
{
    pack("common_1.zip", ZipPackBuilder().add("icon.png", "common icon"));
    // The empty key, an unknown one, one without "search" and one with an empty list all act as a
    // place that holds nothing, so the search reaches the common pack.
    for (const char* key : {"", "nobody", "no_search", "empty_search"}) {
        info.costumeName = key;
        info.charaName = key;
        EXPECT_EQ(Util::searchFileExist(info, "icon.png", nullptr, nullptr, Util::SEARCH_ALL), Util::SEARCH_COMMON)
            << key;
        EXPECT_EQ(read("icon.png", Util::SEARCH_ALL), "common icon") << key;
    }

    // getResourceSearchTable() appends to the list and doesn't clear it. The one entry put in here
    // survives the empty table, and the two archives of "chara_a" follow it, which makes three. It
    // returns false for a key without "search", an unknown key or a null list.
    std::vector<DownloadManager::_tagDLResource> list = {{"kept.zip"}};
    EXPECT_FALSE(DownloadManager::getInstance()->getResourceSearchTable("no_search", &list));
    EXPECT_FALSE(DownloadManager::getInstance()->getResourceSearchTable("nobody", &list));
    EXPECT_FALSE(DownloadManager::getInstance()->getResourceSearchTable("chara_a", nullptr));
    EXPECT_TRUE(DownloadManager::getInstance()->getResourceSearchTable("empty_search", &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(DownloadManager::getInstance()->getResourceSearchTable("chara_a", &list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].fileName, "chara_a1.zip");
    EXPECT_EQ(list[2].fileName, "chara_a2.zip");
}

// Every file aimed at from outside really exists, so a null result comes from the refusal and not
// from a missing file. "sub/inner.zip" lies inside the download folder and is still not opened, so
// a listed archive has to be a plain file name.
TEST_P(ResourceLookupTest, NamesNeverLeaveTheirFolders)
{
    // Archive names that would climb out of the download folder are never opened.
    ASSERT_TRUE(ZipPackBuilder().add("x.png", "outside").write(writable + "outside.zip"));
    std::filesystem::create_directories(download + "sub");
    ASSERT_TRUE(ZipPackBuilder().add("x.png", "inner").write(download + "sub/inner.zip"));
    info.charaName = "escaping";
    EXPECT_EQ(read("x.png", Util::SEARCH_CHARA), "<null>");

    // Resource names with ".." stay inside the resource root and the writable folder.
    put(dir.str() + "outside/secret.txt", "secret");
    // The root is "res/", so one ".." leads to the "outside" folder beside it. The next name has
    // two, as it would be joined to a search path such as "image/".
    EXPECT_EQ(read("../outside/secret.txt", Util::SEARCH_RESOURCE), "<null>");
    EXPECT_EQ(read("../../outside/secret.txt", Util::SEARCH_ALL), "<null>");
    EXPECT_EQ(read(dir.str() + "outside/secret.txt", Util::SEARCH_RESOURCE), "<null>");
    put(root + "json/inside.json", "inside");
    // A ".." is allowed as long as the resolved path stays under the root.
    EXPECT_EQ(read("image/../json/inside.json", Util::SEARCH_RESOURCE), "inside");

    // Entry names inside an archive are names, not paths: looked up as given.
    pack("chara_a1.zip", ZipPackBuilder().add("../odd.png", "odd entry"));
    info.charaName = "chara_a";
    EXPECT_EQ(read("../odd.png", Util::SEARCH_CHARA), "odd entry");
}

// Each step changes the download folder between two lookups, and a remembered archive directory
// must not answer for the old state. "chara_a1.zip" is written last but wins, as the table lists
// it before "chara_a2.zip". After both are removed the name is missing again.
TEST_P(ResourceLookupTest, ANewlyDownloadedOrReplacedPackIsSeenAtTheNextCall)
{
    EXPECT_EQ(read("new.png", Util::SEARCH_ALL), "<null>");
    pack("chara_a2.zip", ZipPackBuilder().add("new.png", "v1"));
    EXPECT_EQ(read("new.png", Util::SEARCH_ALL), "v1");
    pack("chara_a2.zip", ZipPackBuilder().add("new.png", "version 2"));
    EXPECT_EQ(read("new.png", Util::SEARCH_ALL), "version 2");
    pack("chara_a1.zip", ZipPackBuilder().add("new.png", "earlier archive"));
    EXPECT_EQ(read("new.png", Util::SEARCH_ALL), "earlier archive");
    std::filesystem::remove(download + "chara_a1.zip");
    std::filesystem::remove(download + "chara_a2.zip");
    EXPECT_EQ(read("new.png", Util::SEARCH_ALL), "<null>");
}

// As the downloader stores a pack: written beside its name, then renamed over it.
// Answers kept between lookups must not outlive the change.
TEST_P(ResourceLookupTest, APackStoredLaterByRenameIsFoundAtOnce)
{
    pack("chara_a1.zip", ZipPackBuilder().add("old.png", "kept"));
    // Repeated so that the cached run has both a miss and a hit on record before the folder
    // changes.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(read("late.png", Util::SEARCH_CHARA), "<null>");
        EXPECT_EQ(read("old.png", Util::SEARCH_CHARA), "kept");
    }
    ASSERT_TRUE(ZipPackBuilder().add("late.png", "arrived").write(download + "chara_a2.zip.part"));
    // The pack is complete on disk but still under its ".part" name, which no table lists.
    EXPECT_EQ(read("late.png", Util::SEARCH_CHARA), "<null>");
    std::filesystem::rename(download + "chara_a2.zip.part", download + "chara_a2.zip");
    EXPECT_EQ(read("late.png", Util::SEARCH_ALL), "arrived");
    EXPECT_TRUE(Util::searchFileExist(info, Util::SEARCH_CHARA, "late.png", nullptr, nullptr));
    ASSERT_TRUE(ZipPackBuilder().add("late.png", "newer").add("old.png", "replaced").write(download + "x.part"));
    std::filesystem::rename(download + "x.part", download + "chara_a1.zip");
    // Both archives now hold "late.png", and the replaced first one in the list answers.
    EXPECT_EQ(read("late.png", Util::SEARCH_CHARA), "newer");
    EXPECT_EQ(read("old.png", Util::SEARCH_CHARA), "replaced");
}

// The parameter is whether the cache is on, and the lambda puts "Cached" or "Uncached" in the test
// names in place of an index.
INSTANTIATE_TEST_SUITE_P(CacheOffAndOn, ResourceLookupTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Cached" : "Uncached"; });

} // namespace
