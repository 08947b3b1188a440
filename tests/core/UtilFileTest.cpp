/*
 * Checks the file helpers: renaming extensions, writing bytes, looking up zip entries, loading
 * whole files and finding the download folder. The fixture builds a resource root, a writable
 * folder and a forbidden sibling named "outside" in a temporary directory, then points the file
 * layer at the first two. Name lookups must stay within those two trees. The file layer, platform
 * calls and zip cache are shared state, so TearDown resets them after each test.
 */
#include "core/Util.h"

#include "android/AndroidDesktop.h"
#include "core/AppNativeDownload.h"
#include "core/ZipReader.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(UtilReplaceExtTest, ChangesOrStripsTheLastExtension)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    // A null extension strips and an empty one changes nothing. The cut is made at the last dot of
    // the whole string, folders included, so "dir.v/se" becomes "dir.bin". A leading dot counts as
    // well, and an empty name stays empty.
    const Case cases[] = {
        {"voice_01.ogg", "bin", "voice_01.bin"},
        {"a.b.png", "bin", "a.b.bin"},
        {"bgm_home", "bin", "bgm_home.bin"},
        {"voice_01.ogg", "", "voice_01.ogg"},
        {"voice_01.ogg", nullptr, "voice_01"},
        {"a.b.png", nullptr, "a.b"},
        {"bgm_home", nullptr, "bgm_home"},
        {"dir.v/se", "bin", "dir.bin"},
        {"", "bin", ""},
        {"", nullptr, ""},
        {".hidden", "bin", ".bin"},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so the message spells it out.
        EXPECT_EQ(Util::replaceExt(c.name, c.ext), c.expected)
            << c.name << " + " << (c.ext == nullptr ? "null" : c.ext);
    }
}

TEST(UtilSoundFileNameTest, AppendsOggOnlyWithoutAnyDot)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // A dot anywhere stops the extension from being added, even one in a folder name; an empty
    // name also stays as it is.
    const Case cases[] = {
        {"se_01", "se_01.ogg"},
        {"voice.mp3", "voice.mp3"},
        {"dir.v/se", "dir.v/se"},
        {"v_001.ogg", "v_001.ogg"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getSoundFileName(3, c.name), c.expected) << c.name;
        // The number has no influence on the name: 3 and -1 must give the same result.
        EXPECT_EQ(Util::getSoundFileName(-1, c.name), c.expected) << c.name;
    }
}

class UtilFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.str() + "res/";
        writable = dir.str() + "save/";
        std::filesystem::create_directories(root + "json");
        std::filesystem::create_directories(writable + "download");
        // Lies beside the two allowed trees, so that one ".." too many leads to a real folder.
        std::filesystem::create_directories(dir.str() + "outside");
        files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        // Lets a bare "table.json" be found under the root's json folder.
        files->addSearchPath("json/");
        files->setWritablePath(writable);
        android_desktop::registerAll();
    }
    void TearDown() override
    {
        // These outlive the test object, while the folders they refer to are deleted with `dir`.
        ZipReader::clearCache();
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
    }

    static void put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string slurp(const std::string& path)
    {
        return test_support::readWholeFile(path);
    }

    test_support::TempDir dir;
    std::string root;
    std::string writable;
    // Borrowed from the singleton; TearDown destroys it, so nothing here frees it.
    engine::FileUtils* files = nullptr;
};

TEST_F(UtilFileTest, WriteBytesCreatesTruncatesAndReportsFailures)
{
    unsigned char bytes[] = {'a', 'b', 'c', 'd'};
    const std::string path = writable + "out.dat";
    ASSERT_TRUE(Util::writeBytes(path, bytes, 4));
    EXPECT_EQ(slurp(path), "abcd");
    // Writing fewer bytes than before exposes a missing truncation: the file would still read
    // "abcd".
    ASSERT_TRUE(Util::writeBytes(path, bytes, 2));
    EXPECT_EQ(slurp(path), "ab");
    // Null is accepted with length 0 and empties the file; with a positive length it is refused
    // below.
    ASSERT_TRUE(Util::writeBytes(path, nullptr, 0));
    EXPECT_EQ(slurp(path), "");

    EXPECT_FALSE(Util::writeBytes(writable + "no/such/dir/out.dat", bytes, 4));
    EXPECT_FALSE(Util::writeBytes(writable, bytes, 4)) << "a directory cannot be written";
    EXPECT_FALSE(Util::writeBytes(path, nullptr, 4));
    EXPECT_FALSE(Util::writeBytes(path, bytes, -1));
    // On Linux this device accepts an open but fails writes for lack of space. Four bytes may sit
    // in a buffer first, so the error can surface as late as the flush. Other systems may not have
    // the device, hence the check.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(Util::writeBytes("/dev/full", bytes, 4)) << "a full device fails at the flush";
    }
}

TEST_F(UtilFileTest, FileExistsInZipComparesWholeNames)
{
    const std::string zip = writable + "download/pack.zip";
    // 410 characters, longer than a 256-byte name buffer would hold.
    const std::string longName = "voice/" + std::string(400, 'v') + ".ogg";
    ASSERT_TRUE(test_support::ZipPackBuilder().add("image/face.png", "F").add(longName, "V").write(zip));

    EXPECT_TRUE(Util::fileExistsInZip(zip, "image/face.png"));
    EXPECT_FALSE(Util::fileExistsInZip(zip, "face.png")) << "folders are part of the name";
    EXPECT_FALSE(Util::fileExistsInZip(zip, "IMAGE/face.png"));
    EXPECT_TRUE(Util::fileExistsInZip(zip, longName));
    // A lookup that cut entry names to 255 characters would wrongly match this shortened name.
    EXPECT_FALSE(Util::fileExistsInZip(zip, longName.substr(0, 255)));
    EXPECT_FALSE(Util::fileExistsInZip(writable + "download/none.zip", "image/face.png"));
}

TEST_F(UtilFileTest, GetFileDataReadsResourcesAndAbsolutePaths)
{
    put(root + "json/table.json", "{\"a\":1}");
    put(root + "json/empty.json", "");
    put(writable + "save.kls", "plist");

    // A value no real size can have, so the end of the test can show that failed calls leave it
    // alone.
    long size = -7;
    unsigned char* bytes = Util::getFileData("table.json", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "{\"a\":1}");
    // The caller owns the returned buffer and has to release it with free, not delete.
    std::free(bytes);

    bytes = Util::getFileData(writable + "save.kls", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 5);
    std::free(bytes);

    bytes = Util::getFileData("empty.json", &size);
    // Null is kept for failure alone, so an empty file needs a real pointer together with size 0.
    ASSERT_NE(bytes, nullptr) << "an empty file is still a file";
    EXPECT_EQ(size, 0);
    std::free(bytes);

    // Set again because the successful reads above changed it.
    size = -7;
    EXPECT_EQ(Util::getFileData("missing.json", &size), nullptr);
    EXPECT_EQ(Util::getFileData("", &size), nullptr);
    EXPECT_EQ(Util::getFileData("json", &size), nullptr) << "a folder is not a file";
    EXPECT_EQ(size, -7);
}

TEST_F(UtilFileTest, TheDownloadFolderComesFromTheAndroidPart)
{
    put(writable + "download/pack.zip", "zip");
    std::filesystem::create_directories(writable + "download/folder.zip");
    // The path comes back without a trailing slash, so callers have to add one before a file name.
    EXPECT_EQ(AppNativeDownload::getResourceDownloadPath(), writable + "download");
    EXPECT_TRUE(AppNativeDownload::fileExistsAtResourceDownloadPath("pack.zip"));
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("other.zip"));
    // The entry exists and ends in .zip, but it is a directory and so does not count as a file.
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("folder.zip"));
    // The file really exists one level up, so the refusal below is due to the name and not to a
    // missing file. "./pack.zip" also leads to an existing file: only plain names without folders
    // are accepted.
    put(writable + "escaped.zip", "zip");
    for (const char* name : {"../escaped.zip", "./pack.zip", "sub/pack.zip", "..", ".", ""}) {
        EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath(name)) << name;
    }

    // Without the Android class the calls give their failure values.
    engine::PlatformCall::reset();
    // With the platform method gone the path is empty, and the lookup has to answer false although
    // pack.zip is still on disk.
    EXPECT_EQ(AppNativeDownload::getResourceDownloadPath(), "");
    EXPECT_FALSE(AppNativeDownload::fileExistsAtResourceDownloadPath("pack.zip"));
}

TEST_F(UtilFileTest, NamesNeverReachOutsideTheAllowedFolders)
{
    // Every target is created first; a lookup that merely failed to find the file would otherwise
    // pass as a refusal.
    put(dir.str() + "outside/secret.txt", "secret");
    put(root + "json/table.json", "table");
    put(writable + "download/pack.zip", "zip");
    put(writable + "save.kls", "save");

    struct Case {
        std::string name;
        bool allowed;
    };
    // What counts is where the path ends up, not how it is written. "json/../json/table.json"
    // contains ".." but stays inside, while root + "json/../../outside/secret.txt" starts with an
    // allowed folder and still leaves it.
    const Case cases[] = {
        {"table.json", true},
        {"json/table.json", true},
        {"json/../json/table.json", true},
        {writable + "save.kls", true},
        {writable + "download/pack.zip", true},
        {root + "json/table.json", true},
        {"../outside/secret.txt", false},
        {"../../outside/secret.txt", false},
        {dir.str() + "outside/secret.txt", false},
        {writable + "../outside/secret.txt", false},
        {root + "json/../../outside/secret.txt", false},
    };
    for (const Case& c : cases) {
        // Path lookup and reading are checked side by side, since both have to follow the same
        // rule.
        EXPECT_EQ(!Util::getResourceFilePath(c.name).empty(), c.allowed) << c.name;
        long size = 0;
        unsigned char* bytes = Util::getFileData(c.name, &size);
        EXPECT_EQ(bytes != nullptr, c.allowed) << c.name;
        // free accepts null, so the refused names need no branch of their own.
        std::free(bytes);
    }
}

} // namespace
