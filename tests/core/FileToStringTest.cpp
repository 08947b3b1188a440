/*
 * Checks that Util::getFileToString finds a resource by search path or absolute path and replaces
 * the caller's text only on success. The files lie in a temporary folder that SetUp makes the
 * resource root.
 */
#include "core/Util.h"

#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class FileToStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.str() + "json");
        // The escaped bytes are one three-byte UTF-8 character, written in binary mode so that the
        // comparison is byte for byte.
        std::ofstream(dir.str() + "json/table.json", std::ios::binary) << "{\"a\":\"\xE3\x81\x82\"}";
        std::ofstream(dir.str() + "json/empty.json", std::ios::binary);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(dir.str());
        files->setSearchPaths({"json/"});
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    test_support::TempDir dir;
};

TEST_F(FileToStringTest, ReadsResourceFilesBySearchPathOrAbsolutePath)
{
    std::string text = "old";
    ASSERT_TRUE(Util::getFileToString("table.json", &text, Util::SEARCH_RESOURCE));
    EXPECT_EQ(text, "{\"a\":\"\xE3\x81\x82\"}");
    // An empty file is a success: the result is true and the earlier text is cleared, which sets
    // it apart from a miss.
    ASSERT_TRUE(Util::getFileToString(dir.str() + "json/empty.json", &text, Util::SEARCH_RESOURCE));
    EXPECT_EQ(text, "");
}

TEST_F(FileToStringTest, MissesLeaveTheTextUntouched)
{
    std::string text = "kept";
    EXPECT_FALSE(Util::getFileToString("missing.json", &text, Util::SEARCH_RESOURCE));
    EXPECT_FALSE(Util::getFileToString("", &text, Util::SEARCH_RESOURCE));
    EXPECT_FALSE(Util::getFileToString("table.json", nullptr, Util::SEARCH_RESOURCE));
    EXPECT_EQ(text, "kept");
}

} // namespace
