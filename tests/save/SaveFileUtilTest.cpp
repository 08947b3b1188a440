/*
 * Checks the save file from typed values down to the bytes on disk. A write turns the tree into a
 * property list, scrambles it, stores it under a temporary name and renames that over the real
 * file, so a failure on the way leaves the previous save. A load prefers the scrambled file, moves
 * an unreadable one aside under a dated name and falls back to the plain file. The tests put files
 * in place by hand, replace the key source or the rename step, and then look at the directory and
 * the log.
 */
#include "core/Cipher.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "save/SaveManager.h"

#include "tests/save/SaveTestFixture.h"
#include "tests/support/FileBytes.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using save_test::SaveTest;

const std::string kBin = SaveFileUtil::kScrambledFileName;
const std::string kPlain = SaveFileUtil::kSaveFileName;
// The name carries the fixed clock's time, so the tests can know it in advance.
const std::string kBackup = kBin + ".20240305-070809.bad";

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Builds the stored form without using Cipher, so a mistake there cannot cancel itself out in the
// comparison. Each byte is XORed with the key and nine copies of the key follow: with key 0x21 an
// 'A' (0x41) becomes 0x60 and the file ends in nine bytes of 0x21.
std::string scramble(const std::string& plain, unsigned char key)
{
    std::string out = plain;
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    }
    return out + std::string(9, static_cast<char>(key));
}

class SaveFileUtilTest : public SaveTest {
protected:
    SaveFileUtil util;

    // Loads into an empty map, so nothing left from an earlier load can satisfy a check.
    ValueMap loadFresh()
    {
        ValueMap loaded;
        EXPECT_TRUE(util.loadSaveData(&loaded));
        return loaded;
    }
};

TEST_F(SaveFileUtilTest, EveryKindRoundTripsThroughTheFileInItsStoredForm)
{
    ValueMap root;
    util.setDicValue(root, "dic", ValueMap{{"inner", Value(7)}});
    util.setArrayValue(root, "array", ValueVector{Value(1), Value("two")});
    util.setStrValue(root, "text", "おはよう");
    util.setIntValue(root, "int", INT_MIN);
    util.setBoolValue(root, "yes", true);
    util.setBoolValue(root, "no", false);
    util.setLongValue(root, "longMin", std::numeric_limits<int64_t>::min());
    util.setLongValue(root, "longMax", std::numeric_limits<int64_t>::max());
    util.setULongLongValue(root, "ullMax", std::numeric_limits<uint64_t>::max());
    ASSERT_TRUE(util.writeSaveData(root));

    ValueMap loaded = loadFresh();
    // The trees match in kind as well as in value, because the setters already store the form the
    // file can hold: a bool as the integer 0 or 1 and the wide integers as decimal text.
    EXPECT_EQ(loaded, root);
    EXPECT_EQ(loaded.at("yes"), Value(1));
    EXPECT_EQ(loaded.at("ullMax"), Value("18446744073709551615"));
    EXPECT_EQ(loaded.at("longMin"), Value("-9223372036854775808"));
    ASSERT_NE(util.getDicValue(loaded, "dic"), nullptr);
    EXPECT_EQ(util.getIntValue(*util.getDicValue(loaded, "dic"), "inner"), 7);
    ASSERT_NE(util.getArrayValue(loaded, "array"), nullptr);
    EXPECT_EQ(util.getArrayValue(loaded, "array")->size(), 2u);
    EXPECT_EQ(util.getStrValue(loaded, "text"), "おはよう");
    EXPECT_EQ(util.getIntValue(loaded, "int"), INT_MIN);
    EXPECT_TRUE(util.getBoolValue(loaded, "yes"));
    EXPECT_FALSE(util.getBoolValue(loaded, "no"));
    EXPECT_EQ(util.getLongValue(loaded, "longMin"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(util.getLongValue(loaded, "longMax"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(util.getULongLongValue(loaded, "ullMax"), std::numeric_limits<uint64_t>::max());
}

TEST_F(SaveFileUtilTest, GetsOnMissingKeysGiveDefaultsAndLeaveNullsTheFileDrops)
{
    ValueMap root{{"kept", Value(1)}};
    EXPECT_EQ(util.getDicValue(root, "d"), nullptr);
    EXPECT_EQ(util.getArrayValue(root, "a"), nullptr);
    EXPECT_EQ(util.getStrValue(root, "s"), "");
    EXPECT_EQ(util.getIntValue(root, "i"), 0);
    EXPECT_FALSE(util.getBoolValue(root, "b"));
    EXPECT_EQ(util.getLongValue(root, "l"), 0);
    EXPECT_EQ(util.getULongLongValue(root, "u"), 0u);
    // The seven failed gets each left a null under their key, which with "kept" makes eight
    // entries.
    EXPECT_EQ(root.size(), 8u);
    EXPECT_TRUE(root.at("d").isNull());

    ASSERT_TRUE(util.writeSaveData(root));
    // Nulls are not written, so those seven keys are gone after a load.
    EXPECT_EQ(loadFresh(), (ValueMap{{"kept", Value(1)}}));
}

TEST_F(SaveFileUtilTest, ScalarsConvertAndNumbersClampInsteadOfOverflowing)
{
    // The texts go past the limits on purpose: "huge" and "tiny" do not fit 32 bits, and
    // "hugeLong" is above even the largest unsigned 64-bit number, 18446744073709551615.
    ValueMap root{
        {"int", Value(-42)},         {"digits", Value("12abc")},   {"none", Value("abc")},
        {"huge", Value("99999999999")}, {"tiny", Value("-99999999999")}, {"hugeLong", Value("99999999999999999999")},
        {"negLong", Value("-99999999999999999999")}, {"negative", Value("-5")}, {"empty", Value("")},
        {"dic", Value(ValueMap{})},
    };
    EXPECT_EQ(util.getStrValue(root, "int"), "-42");
    EXPECT_EQ(util.getLongValue(root, "int"), -42);
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0.
    EXPECT_EQ(util.getIntValue(root, "digits"), 12);
    EXPECT_EQ(util.getIntValue(root, "none"), 0);
    EXPECT_EQ(util.getIntValue(root, "huge"), INT_MAX);
    EXPECT_EQ(util.getIntValue(root, "tiny"), INT_MIN);
    EXPECT_EQ(util.getLongValue(root, "hugeLong"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(util.getLongValue(root, "negLong"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(util.getULongLongValue(root, "hugeLong"), std::numeric_limits<uint64_t>::max());
    // A negative text becomes 0 and does not wrap round to a huge unsigned number.
    EXPECT_EQ(util.getULongLongValue(root, "negative"), 0u);
    EXPECT_EQ(util.getULongLongValue(root, "empty"), 0u);
    EXPECT_EQ(util.getLongValue(root, "empty"), 0);
    // A value of another kind counts as missing: the container getters give null and the integer
    // getter gives 0.
    EXPECT_EQ(util.getArrayValue(root, "dic"), nullptr);
    EXPECT_EQ(util.getDicValue(root, "int"), nullptr);
    EXPECT_EQ(util.getIntValue(root, "dic"), 0);

    // A stored integer element beyond 32 bits reads as the clamped value.
    writeFile(kPlain, plist("<dict><key>big</key><integer>99999999999</integer>"
                            "<key>small</key><integer>-99999999999</integer></dict>"));
    ValueMap loaded = loadFresh();
    EXPECT_EQ(util.getIntValue(loaded, "big"), INT_MAX);
    EXPECT_EQ(util.getIntValue(loaded, "small"), INT_MIN);
}

TEST_F(SaveFileUtilTest, AddIntValueAddsIn64BitsAndClamps)
{
    // The sum is made in 64 bits and then limited. INT_MAX plus 1 is 2147483648 and is stored as
    // 2147483647; INT_MIN plus INT_MIN is -4294967296, which would come out as 0 if it were cut to
    // 32 bits.
    struct Case {
        const char* name;
        Value stored;
        int delta;
        int expected;
    } cases[] = {
        {"missing key stores the delta", Value(), 5, 5},
        {"plain add", Value(10), -3, 7},
        {"above the int range", Value(INT_MAX), 1, INT_MAX},
        {"below the int range", Value(INT_MIN), -1, INT_MIN},
        {"far below", Value(INT_MIN), INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        ValueMap root;
        // A null in the table stands for a key that is absent, so nothing is put into the map.
        if (!c.stored.isNull()) {
            root["k"] = c.stored;
        }
        util.addIntValue(root, "k", c.delta);
        EXPECT_EQ(root["k"], Value(c.expected)) << c.name;
    }
}

TEST_F(SaveFileUtilTest, WrittenFileIsThePlistXorKeyWithNineKeyBytesAndNothingElse)
{
    // The key in the file is the source's number plus one: 0x59 here gives 0x5A.
    Cipher::setKeySource([] { return 0x5A - 1; });
    // A leftover temporary file must neither stop the write nor mix with its content, and it must
    // be gone afterwards.
    writeFile(kBin + ".tmp", "left by a write that was cut off");
    ValueMap root{{"a", Value(1)}, {"b", Value("text")}};
    ASSERT_TRUE(util.writeSaveData(root));

    std::string expectedPlain;
    // The expected text comes from the serializer itself, so this test covers the scrambling and
    // the trailer. The wording of the property list is pinned by the next test.
    ASSERT_TRUE(engine::PropertyList::serializeMap(root, expectedPlain));
    EXPECT_EQ(readFile(kBin), scramble(expectedPlain, 0x5A));
    EXPECT_EQ(listFiles(), std::vector<std::string>{kBin});
}

// A stored save of an older version, with every kind and text the writer treats
// apart added, must reach the disk byte for byte as the pinned file holds it.
TEST_F(SaveFileUtilTest, TheBytesOfARepresentativeSaveOnDiskArePinned)
{
    const std::string dataDir = std::string(CHARACLOCK_TEST_DATA_DIR) + "/";
    const std::string older = test_support::readWholeFile(dataDir + "save_v1_1_9.plist");
    ValueMap root;
    ASSERT_TRUE(engine::PropertyList::parseMap(older.data(), older.size(), root));
    // Gathers the kinds and texts at the edges of the format: markup, line ends, invalid UTF-8,
    // infinities, NaN, nulls inside lists and empty containers. The zero byte is appended
    // separately, since a string built from a literal would end there.
    root["written_kinds"] = Value(ValueMap{
        {"markup", Value("a<b>&c\"d'e")},
        {"lines", Value("one\ttwo\nthree\r\nfour")},
        {"unsafe", Value(std::string("x\x01y\x7f\xff\xc3(\xed\xa0\x80\xef\xbf\xbe\xf4\x90\x80\x80") + '\0')},
        {"japanese", Value("おはよう😀")},
        {"キー<&>", Value(INT_MIN)},
        {"Upper", Value(INT_MAX)},
        {"lower", Value(-1)},
        {"reals", Value(ValueVector{Value(0.1), Value(-0.0), Value(1e300), Value(2.5),
                                    Value(std::numeric_limits<double>::infinity()),
                                    Value(-std::numeric_limits<double>::infinity()),
                                    Value(std::numeric_limits<double>::quiet_NaN())})},
        {"flags", Value(ValueVector{Value(true), Value(false), Value(), Value(ValueVector{Value(), Value()})})},
        {"empty", Value(ValueMap{{"dict", Value(ValueMap{})}, {"nulls", Value(ValueMap{{"n", Value()}})},
                                 {"array", Value(ValueVector{})}, {"text", Value("")}})},
        {"nested", Value(ValueVector{Value(ValueMap{{"b", Value(2)}, {"a", Value(ValueVector{Value("deep")})}})})},
        {"gone", Value()},
    });
    Cipher::setKeySource([] { return 0xA6; });
    ASSERT_TRUE(util.writeSaveData(root));
    // The pinned file holds plain text, which is easier to compare by eye; it is scrambled here
    // with the source's 0xA6 plus one.
    EXPECT_EQ(readFile(kBin), scramble(test_support::readWholeFile(dataDir + "save_written.plist"), 0xA7));
}

TEST_F(SaveFileUtilTest, EmptyTreeWritesAnEmptyRootDict)
{
    ASSERT_TRUE(util.writeSaveData(ValueMap{}));
    // The stale key shows that a load replaces the caller's tree and does not merge into it.
    ValueMap loaded{{"stale", Value(1)}};
    EXPECT_TRUE(util.loadSaveData(&loaded));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SaveFileUtilTest, ScrambledFileWinsOverPlainOneAndNextWriteLeavesOnlyIt)
{
    writeFile(kPlain, plist("<dict><key>from</key><string>plain</string></dict>"));
    ValueMap loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, "from"), "plain");

    // Both files are present now, and the scrambled one must win whatever its key is.
    writeFile(kBin, scramble(plist("<dict><key>from</key><string>bin</string></dict>"), 0x33));
    loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, "from"), "bin");

    // With the scrambled file gone, the tree comes from the plain one. Writing it back must carry
    // the data over and also remove the plain file.
    std::filesystem::remove(path(kBin));
    ASSERT_TRUE(util.writeSaveData(loadFresh()));
    EXPECT_EQ(listFiles(), std::vector<std::string>{kBin});
    loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, "from"), "plain");
}

TEST_F(SaveFileUtilTest, NoFileLeavesTheTreeAndReportsFalse)
{
    ValueMap root{{"keep", Value(1)}};
    EXPECT_FALSE(util.loadSaveData(&root));
    // A failed load must leave the caller's tree alone, so values set beforehand survive.
    EXPECT_EQ(root, (ValueMap{{"keep", Value(1)}}));
    EXPECT_FALSE(util.loadSaveData(nullptr));
}

TEST_F(SaveFileUtilTest, MarkupJapaneseAndUnsafeTextNeverBreakTheFile)
{
    const std::string markup = "<&>\"' 日本語\n";
    ValueMap root;
    // The same text serves as key and as value, because both have to be escaped.
    util.setStrValue(root, markup, markup);
    util.setDicValue(root, "pkg<&>", ValueMap{{"名前\"'", Value(markup)}});
    util.setStrValue(root, "control", std::string("id\x01\x02") + "\xff");
    ASSERT_TRUE(util.writeSaveData(root));

    ValueMap loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, markup), markup);
    ASSERT_NE(util.getDicValue(loaded, "pkg<&>"), nullptr);
    EXPECT_EQ(util.getStrValue(*util.getDicValue(loaded, "pkg<&>"), "名前\"'"), markup);
    // Characters XML cannot carry are replaced, never written raw.
    EXPECT_EQ(util.getStrValue(loaded, "control"), "id\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(SaveFileUtilTest, FailedRenameKeepsThePreviousFileAndReportsFalse)
{
    ASSERT_TRUE(util.writeSaveData(ValueMap{{"version", Value(1)}}));
    const std::string before = readFile(kBin);

    int renames = 0;
    // Stands in for a rename that fails after the temporary file has been written. It refers to a
    // local counter, so it is taken out again before the test ends.
    SaveFileUtil::setRenameStep([&](const std::string&, const std::string&) {
        ++renames;
        return false;
    });
    EXPECT_FALSE(util.writeSaveData(ValueMap{{"version", Value(2)}}));
    // One attempt is made; a failed rename is not repeated.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(readFile(kBin), before);
    // The temporary file must be cleaned up after the failure too.
    EXPECT_EQ(listFiles(), std::vector<std::string>{kBin});
    EXPECT_TRUE(loggedError());

    // An empty function brings back the normal rename.
    SaveFileUtil::setRenameStep({});
    ValueMap loaded = loadFresh();
    EXPECT_EQ(util.getIntValue(loaded, "version"), 1);
}

TEST_F(SaveFileUtilTest, FullDiskKeepsThePreviousFileAndReportsFalse)
{
    // This device accepts an open but fails writes for lack of space. It does not exist on every
    // platform, hence the skip.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    ASSERT_TRUE(util.writeSaveData(ValueMap{{"version", Value(1)}}));
    const std::string before = readFile(kBin);

    // Every write to the temporary file fails as on a full disk.
    std::filesystem::create_symlink("/dev/full", path(kBin + ".tmp"));
    EXPECT_FALSE(util.writeSaveData(ValueMap{{"version", Value(2)}}));
    EXPECT_EQ(readFile(kBin), before);
    // The link under the temporary name must be gone as well, leaving the previous save alone in
    // the directory.
    EXPECT_EQ(listFiles(), std::vector<std::string>{kBin});
}

TEST_F(SaveFileUtilTest, UnusableDirectoryFailsTheWrite)
{
    writeFile("plain_file", "x");
    // A directory cannot be created below a regular file, so the write fails whatever rights the
    // test runs with.
    engine::FileUtils::getInstance()->setWritablePath(path("plain_file/save/"));
    EXPECT_FALSE(util.writeSaveData(ValueMap{{"a", Value(1)}}));
    EXPECT_TRUE(loggedError());
}

TEST_F(SaveFileUtilTest, UnreadableFilesAreKeptAsideAndNotLoaded)
{
    std::string brokenTrailer = scramble(plist("<dict/>"), 0x21);
    // Changes the fifth byte from the end, which lies among the nine key bytes, so they no longer
    // agree with each other.
    brokenTrailer[brokenTrailer.size() - 5] = '\x22';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than the trailer", "\x11\x11\x11\x11\x11"},
        {"trailer bytes differ", brokenTrailer},
        {"zero key", scramble(plist("<dict/>"), 0x00)},
        {"XML that does not parse", scramble(plist("<dict><key>a</key><integer>1</int"), 0x44)},
        {"root is not a dict", scramble(plist("<array><integer>1</integer></array>"), 0x44)},
        {"nine key bytes only", std::string(9, '\x07')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty directory. A copy kept from the case before would take the
        // expected name, and the new one would get a number.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        // Cleared so that the error checked below belongs to this case.
        log.clear();
        writeFile(kBin, c.bytes);

        ValueMap root{{"keep", Value(1)}};
        EXPECT_FALSE(util.loadSaveData(&root));
        EXPECT_EQ(root, (ValueMap{{"keep", Value(1)}}));
        EXPECT_EQ(listFiles(), std::vector<std::string>{kBackup});
        // The kept copy must hold the original bytes, with nothing repaired or cut off.
        EXPECT_EQ(readFile(kBackup), c.bytes);
        EXPECT_TRUE(loggedError());

        // The defaults written next do not touch the kept copy.
        ASSERT_TRUE(util.writeSaveData(root));
        EXPECT_EQ(readFile(kBackup), c.bytes);
    }
}

TEST_F(SaveFileUtilTest, BadScrambledFileFallsBackToThePlainOneAndBackupsNeverCollide)
{
    writeFile(kBin, "broken");
    writeFile(kPlain, plist("<dict><key>from</key><string>plain</string></dict>"));
    ValueMap loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, "from"), "plain");
    EXPECT_TRUE(exists(kBackup));

    // The clock stands still, so the second bad file would get the same dated name. It receives
    // "-2" and the first copy keeps its content.
    writeFile(kBin, "broken again");
    loaded = loadFresh();
    EXPECT_EQ(util.getStrValue(loaded, "from"), "plain");
    EXPECT_EQ(readFile(kBackup), "broken");
    EXPECT_EQ(readFile(kBin + ".20240305-070809-2.bad"), "broken again");
}

TEST_F(SaveFileUtilTest, AnUnreadableFileThatCannotBeMovedAsideIsReported)
{
    // Moving a bad file aside uses the same rename step as a write, so failing it here leaves the
    // file where it is.
    SaveFileUtil::setRenameStep([](const std::string&, const std::string&) { return false; });
    writeFile(kBin, "broken");
    writeFile(kPlain, plist("<dict><key>from</key><string>plain</string></dict>"));
    bool unreadableLeft = false;
    ValueMap loaded;
    // The plain file still loads, but the broken one sits under the stored name.
    EXPECT_TRUE(util.loadSaveData(&loaded, &unreadableLeft));
    EXPECT_EQ(util.getStrValue(loaded, "from"), "plain");
    EXPECT_TRUE(unreadableLeft);
    EXPECT_EQ(readFile(kBin), "broken");

    SaveFileUtil::setRenameStep({});
    // With renaming possible again, this load moves the broken file away and sets the flag back to
    // false, although it came in as true.
    EXPECT_TRUE(util.loadSaveData(&loaded, &unreadableLeft));
    EXPECT_FALSE(unreadableLeft);
}

} // namespace
