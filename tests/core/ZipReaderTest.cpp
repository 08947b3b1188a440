#include "core/ZipReader.h"

#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using test_support::ZipPackBuilder;

std::string readEntry(const std::string& zip, const std::string& name, int64_t* size = nullptr)
{
    int64_t length = -7;
    unsigned char* bytes = ZipReader::read(zip, name, &length);
    if (bytes == nullptr) {
        if (size != nullptr) {
            *size = length;
        }
        return "<null>";
    }
    std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    std::free(bytes);
    if (size != nullptr) {
        *size = length;
    }
    return text;
}

// Every case runs with the directory cache off and on: answers must not differ.
class ZipReaderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ZipReader::setCacheEnabled(GetParam()); }
    void TearDown() override { ZipReader::setCacheEnabled(true); }

    std::string path(const std::string& name) const { return dir.str() + name; }

    test_support::TempDir dir;
};

TEST_P(ZipReaderTest, EntryNamesMatchWholeAndExactly)
{
    const std::string longName = std::string(300, 'n') + ".png";
    ZipPackBuilder pack;
    pack.add("face.png", "F").add("image/body.png", "B").add(longName, "L").add("", "E");
    ASSERT_TRUE(pack.write(path("a.zip")));

    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {"face.png", true},
        {"Face.png", false},
        {"face.pn", false},
        {"face.png ", false},
        {"body.png", false},
        {"image/body.png", true},
        {longName, true},
        // Same first 256 bytes as the long entry: a truncating compare would say yes.
        {longName.substr(0, 256), false},
        {std::string(300, 'n') + ".pnG", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZipReader::contains(path("a.zip"), c.name), c.found) << c.name.substr(0, 40);
        EXPECT_EQ(readEntry(path("a.zip"), c.name) != "<null>", c.found) << c.name.substr(0, 40);
    }
    EXPECT_EQ(readEntry(path("a.zip"), longName), "L");
}

TEST_P(ZipReaderTest, MissingEmptyAndBrokenArchivesHoldNothing)
{
    ASSERT_TRUE(ZipPackBuilder().write(path("empty.zip")));
    std::ofstream(path("text.zip")) << "not an archive at all";
    std::filesystem::create_directory(path("folder.zip"));

    for (const char* zip : {"missing.zip", "empty.zip", "text.zip", "folder.zip"}) {
        EXPECT_FALSE(ZipReader::contains(path(zip), "face.png")) << zip;
        int64_t size = 0;
        EXPECT_EQ(readEntry(path(zip), "face.png", &size), "<null>") << zip;
        EXPECT_EQ(size, -7) << "size must stay untouched";
    }
}

TEST_P(ZipReaderTest, ReadsBytesAndEmptyEntries)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>((i * 7919) % 251);
    }
    ASSERT_TRUE(ZipPackBuilder().add("big.bin", big).add("empty.txt", "").write(path("a.zip")));

    int64_t size = 0;
    EXPECT_EQ(readEntry(path("a.zip"), "big.bin", &size), big);
    EXPECT_EQ(size, static_cast<int64_t>(big.size()));
    EXPECT_EQ(readEntry(path("a.zip"), "empty.txt", &size), "");
    EXPECT_EQ(size, 0);
}

TEST_P(ZipReaderTest, TheFirstOfTwoEntriesWithOneNameIsRead)
{
    ASSERT_TRUE(ZipPackBuilder().add("v.ogg", "first").add("v.ogg", "second").write(path("a.zip")));
    EXPECT_EQ(readEntry(path("a.zip"), "v.ogg"), "first");
}

TEST_P(ZipReaderTest, CorruptEntryDataIsNotReturned)
{
    std::string data(4000, 'x');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(std::rand() & 0xff);
    }
    ASSERT_TRUE(ZipPackBuilder().add("v.ogg", data).write(path("a.zip")));
    {
        // The entry's data follows its 30-byte local header and its name.
        std::fstream file(path("a.zip"), std::ios::in | std::ios::out | std::ios::binary);
        for (std::streamoff at : {30 + 5 + 100, 30 + 5 + 101}) {
            file.seekg(at);
            const char original = static_cast<char>(file.get());
            file.seekp(at);
            file.put(static_cast<char>(original ^ 0xff));
        }
    }
    EXPECT_TRUE(ZipReader::contains(path("a.zip"), "v.ogg"));
    EXPECT_EQ(readEntry(path("a.zip"), "v.ogg"), "<null>");
}

TEST_P(ZipReaderTest, AReplacedArchiveIsSeenAtTheNextCall)
{
    const std::string zip = path("a.zip");
    ASSERT_TRUE(ZipPackBuilder().add("v.ogg", "old").write(zip));
    EXPECT_EQ(readEntry(zip, "v.ogg"), "old");
    EXPECT_FALSE(ZipReader::contains(zip, "w.ogg"));

    // A new download under the same name, written in place with other entries.
    ASSERT_TRUE(ZipPackBuilder().add("w.ogg", "new").add("v.ogg", "newer").write(zip));
    EXPECT_TRUE(ZipReader::contains(zip, "w.ogg"));
    EXPECT_EQ(readEntry(zip, "v.ogg"), "newer");

    // Same size, same names, other bytes, renamed over the old file.
    ASSERT_TRUE(ZipPackBuilder().add("w.ogg", "NEW").add("v.ogg", "NEWER").write(path("b.zip")));
    std::filesystem::rename(path("b.zip"), zip);
    EXPECT_EQ(readEntry(zip, "v.ogg"), "NEWER");

    // Same size again, rewritten in place; only the modification time tells.
    ASSERT_TRUE(ZipPackBuilder().add("w.ogg", "nEW").add("v.ogg", "nEWER").write(zip));
    std::filesystem::last_write_time(zip, std::filesystem::last_write_time(zip) + std::chrono::seconds(2));
    EXPECT_EQ(readEntry(zip, "v.ogg"), "nEWER");

    std::filesystem::remove(zip);
    EXPECT_FALSE(ZipReader::contains(zip, "v.ogg"));
    EXPECT_EQ(readEntry(zip, "v.ogg"), "<null>");
}

INSTANTIATE_TEST_SUITE_P(CacheOffAndOn, ZipReaderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Cached" : "Uncached"; });

} // namespace
