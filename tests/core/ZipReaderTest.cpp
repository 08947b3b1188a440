#include "core/ZipReader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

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

void putLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Rewrites the size an entry declares for its inflated bytes, in its local header
// and in the directory alike, as a forged archive would.
bool forgeClaimedSize(const std::string& zip, const std::string& entryName, uint32_t claimed)
{
    std::string bytes;
    {
        std::ifstream in(zip, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int patched = 0;
    // Local header: signature, name at 30, size at 22. Directory record: name at 46, size at 24.
    const std::pair<std::string, std::pair<size_t, size_t>> kinds[] = {
        {std::string("PK\x03\x04", 4), {30, 22}}, {std::string("PK\x01\x02", 4), {46, 24}}};
    for (const auto& [signature, offsets] : kinds) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            if (bytes.compare(at + offsets.first, entryName.size(), entryName) == 0) {
                putLe32(bytes, at + offsets.second, claimed);
                ++patched;
            }
        }
    }
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    return patched == 2;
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

// The sizes an entry declares come from the download: neither may decide an
// allocation. A refused entry is absent, so a later pack holding the name answers.
TEST_P(ZipReaderTest, EntriesDeclaringImplausibleSizesAreRefusedAndSkipped)
{
    const uint64_t limit = ZipReader::getMaxEntrySize();
    EXPECT_EQ(limit, uint64_t(256) << 20);
    const std::string zeros(2 << 20, '\0');
    std::string noise(4000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    ASSERT_TRUE(ZipPackBuilder().add("zeros.bin", zeros).add("face.png", "F").add("noise.ogg", noise)
                    .add("short.ogg", noise).add("long.ogg", noise).write(path("forged.zip")));
    // 235 bytes claiming 3.3 GB; a few kB claiming far more than deflate can make
    // of them; a plausible claim longer or shorter than what the entry holds.
    ASSERT_TRUE(forgeClaimedSize(path("forged.zip"), "face.png", 3300000000u));
    ASSERT_TRUE(forgeClaimedSize(path("forged.zip"), "noise.ogg", 100u << 20));
    ASSERT_TRUE(forgeClaimedSize(path("forged.zip"), "long.ogg", 8000));
    ASSERT_TRUE(forgeClaimedSize(path("forged.zip"), "short.ogg", 3000));
    ASSERT_TRUE(ZipPackBuilder().add("face.png", "fallback").add("zeros.bin", "small").write(path("later.zip")));

    struct Case {
        const char* name;
        uint64_t limit;
        bool listed;      // counted as present
        std::string read; // what a read gives
    };
    const Case cases[] = {
        {"zeros.bin", limit, true, zeros},
        // A real entry beyond the limit (the 768 MiB one, scaled down).
        {"zeros.bin", 1 << 20, false, "<null>"},
        {"face.png", limit, false, "<null>"},
        {"noise.ogg", limit, false, "<null>"},
        {"long.ogg", limit, true, "<null>"},
        {"short.ogg", limit, true, "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        ZipReader::setMaxEntrySize(c.limit);
        test_support::LogCapture log;
        EXPECT_EQ(ZipReader::contains(path("forged.zip"), c.name), c.listed);
        EXPECT_EQ(readEntry(path("forged.zip"), c.name), c.read);
        EXPECT_EQ(log.contains(std::string("refused entry ") + c.name), !c.listed);

        // The lookup goes on to the later pack as for a missing entry.
        size_t pathIndex = 9;
        const bool found = ZipReader::findFirst({path("forged.zip"), path("later.zip")}, {c.name}, nullptr, &pathIndex);
        const bool laterHolds = std::strcmp(c.name, "face.png") == 0 || std::strcmp(c.name, "zeros.bin") == 0;
        EXPECT_EQ(found, c.listed || laterHolds);
        if (found) {
            EXPECT_EQ(pathIndex, c.listed ? 0u : 1u);
        }
    }
    ZipReader::setMaxEntrySize(limit);
}

INSTANTIATE_TEST_SUITE_P(CacheOffAndOn, ZipReaderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Cached" : "Uncached"; });

} // namespace
