#include "engine/files/FileUtils.h"

#include "engine/base/SingletonRegistry.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.str() + "res/";
        std::filesystem::create_directories(root + "image");
        std::filesystem::create_directories(root + "json");
        fu = FileUtils::getInstance();
        fu->setResourceRoot(root);
        fu->setWritablePath(dir.str() + "save");
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    void put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    test_support::TempDir dir;
    std::string root;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, ReleasedWithTheOtherSingletonsAndByItsOwnDestroy)
{
    using engine::SingletonRegistry;
    EXPECT_TRUE(SingletonRegistry::isRegistered("FileUtils"));
    SingletonRegistry::releaseAll();
    EXPECT_FALSE(SingletonRegistry::isRegistered("FileUtils"));
    // A fresh instance: the settings of the released one are gone.
    EXPECT_NE(FileUtils::getInstance()->getResourceRoot(), root);
    EXPECT_TRUE(SingletonRegistry::isRegistered("FileUtils"));
    FileUtils::destroyInstance();
    EXPECT_FALSE(SingletonRegistry::isRegistered("FileUtils"));
    FileUtils::destroyInstance(); // twice is harmless
}

// The search directories' listings are kept between lookups; whatever happens to
// the files afterwards, by any means, the next lookup must answer as a fresh walk.
TEST_F(FileUtilsTest, LookupsSeeEveryLaterChangeOfTheSearchDirectories)
{
    namespace fs = std::filesystem;
    fu->setSearchPaths({"image/", "json/", "later/deep/"});
    put(root + "json/a.json", "json");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string expected; // where "a.json" is found, relative to the root; "" for nowhere
    };
    const Step steps[] = {
        {"first walk", [] {}, "json/a.json"},
        {"an earlier directory gains it", [&] { put(root + "image/a.json", "image"); }, "image/a.json"},
        {"removed there again", [&] { fs::remove(root + "image/a.json"); }, "json/a.json"},
        {"renamed away", [&] { fs::rename(root + "json/a.json", root + "json/b.json"); }, ""},
        {"a missing directory appears with it",
         [&] {
             fs::create_directories(root + "later/deep");
             put(root + "later/deep/a.json", "late");
         },
         "later/deep/a.json"},
        {"renamed back", [&] { fs::rename(root + "json/b.json", root + "json/a.json"); }, "json/a.json"},
        {"a folder takes the name first", [&] { fs::create_directories(root + "image/a.json"); }, "json/a.json"},
        {"the directory itself moves", [&] { fs::rename(root + "json", root + "json_old"); }, "later/deep/a.json"},
        {"a link in an earlier directory", [&] { fs::create_symlink(root + "json_old/a.json", root + "image/a2.json"); },
         "later/deep/a.json"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(fu->fullPathForFilename("a.json"), step.expected.empty() ? "" : root + step.expected);
    }
    // A link answers by its target, which may change where no directory watch sees it.
    EXPECT_EQ(fu->fullPathForFilename("a2.json"), root + "image/a2.json");
    fs::remove(root + "json_old/a.json");
    EXPECT_EQ(fu->fullPathForFilename("a2.json"), "");
}

TEST_F(FileUtilsTest, SearchPathsComeAfterTheRootInOrderAndFirstHitWins)
{
    fu->addSearchPath("image/");
    fu->addSearchPath("json");
    fu->addSearchPath("image/"); // already there
    std::vector<std::string> expected{root, root + "image/", root + "json/"};
    EXPECT_EQ(fu->getSearchPaths(), expected);

    put(root + "image/a.txt", "image");
    put(root + "json/a.txt", "json");
    put(root + "json/b.txt", "b");
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), root + "image/a.txt");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "image");
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), root + "json/b.txt");

    // The root itself is searched first.
    put(root + "a.txt", "root");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "root");
    // A path relative to the root reaches into folders too.
    EXPECT_EQ(fu->getStringFromFile("json/a.txt"), "json");

    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    EXPECT_FALSE(fu->isFileExist("image")); // a directory is not a file
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsIs)
{
    std::string outside = dir.str() + "outside.txt";
    put(outside, "x");
    EXPECT_TRUE(fu->isFileExist(outside));
    EXPECT_EQ(fu->fullPathForFilename(outside), outside);
    EXPECT_FALSE(fu->isFileExist(dir.str() + "nothing.txt"));
    // An absolute search path is not re-based on the root.
    fu->addSearchPath(dir.str());
    EXPECT_EQ(fu->fullPathForFilename("outside.txt"), outside);
}

TEST_F(FileUtilsTest, ReadWriteRemoveAndDirectories)
{
    std::string writable = fu->getWritablePath();
    EXPECT_EQ(writable, dir.str() + "save/");
    ASSERT_TRUE(fu->createDirectory(writable + "a/b"));
    EXPECT_TRUE(fu->isDirectoryExist(writable + "a/b"));

    std::string path = writable + "a/b/data.bin";
    std::vector<unsigned char> bytes{0, 1, 2, 255, 0};
    ASSERT_TRUE(fu->writeDataToFile(bytes, path));
    auto back = fu->getDataFromFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes);
    EXPECT_EQ(fu->getFileSize(path), 5);

    // An empty file is data, a missing one is not.
    ASSERT_TRUE(fu->writeDataToFile(nullptr, 0, writable + "empty"));
    ASSERT_TRUE(fu->getDataFromFile(writable + "empty").has_value());
    EXPECT_TRUE(fu->getDataFromFile(writable + "empty")->empty());
    EXPECT_FALSE(fu->getDataFromFile(writable + "none").has_value());

    ASSERT_TRUE(fu->renameFile(path, writable + "moved.bin"));
    EXPECT_FALSE(fu->isFileExist(path));
    EXPECT_TRUE(fu->removeFile(writable + "moved.bin"));
    EXPECT_FALSE(fu->isFileExist(writable + "moved.bin"));
    EXPECT_FALSE(fu->removeFile(writable + "moved.bin"));

    // A write into a directory that does not exist reports failure.
    EXPECT_FALSE(fu->writeStringToFile("x", writable + "no/such/dir/file"));
    EXPECT_FALSE(fu->renameFile(writable + "none", writable + "other"));
}

} // namespace
