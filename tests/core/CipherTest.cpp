/*
 * Checks the scrambling in Cipher, where each byte is XORed with a one-byte key and nine more
 * bytes are appended, so n bytes become n + 9. Encryption draws its key from a process-wide
 * source, which the tests replace with fixed values and TearDown puts back; decryption needs no
 * source, as it takes the key from the block's last byte. Returned blocks belong to the caller,
 * and Buffer releases them.
 */
#include "core/Cipher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Blocks arrive as raw pointers to be released with free, which the default delete of unique_ptr
// would not match. A null result is fine, because unique_ptr then skips the deleter.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeDeleter>;

std::vector<unsigned char> bytesOf(const unsigned char* data, long size)
{
    return std::vector<unsigned char>(data, data + size);
}

// Installs a key source for one test; rand() again afterwards.
class CipherTest : public ::testing::Test {
protected:
    void TearDown() override { Cipher::setKeySource({}); }

    static void useKeyValues(std::vector<int> values)
    {
        // The index lives in the lambda and wraps, so a single value serves every draw and {4, 9}
        // gives 4, 9, 4 and so on. The list must not be empty, since the wrap divides by its size.
        Cipher::setKeySource([values, next = size_t{0}]() mutable { return values[next++ % values.size()]; });
    }
};

TEST_F(CipherTest, EmptyBlockIsNineKeyBytesAndKeyIsNeverZero)
{
    struct Case {
        int sourceValue;
        unsigned char key;
    };
    // The key is the source value's remainder by 255, plus one: 254 gives 255, 255 wraps to 1, and
    // 509 leaves 254 and gives 255. For -1 that sum would be 0, a key that changes nothing under
    // XOR, so 1 is expected instead.
    const Case cases[] = {{0, 1}, {1, 2}, {253, 254}, {254, 255}, {255, 1}, {509, 255}, {-1, 1}};
    const unsigned char nothing[1] = {0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceValue);
        useKeyValues({c.sourceValue});
        long size = 0;
        Buffer scrambled(Cipher::encryption(nothing, 0, &size));
        ASSERT_NE(scrambled, nullptr);
        ASSERT_EQ(size, 9);
        EXPECT_EQ(bytesOf(scrambled.get(), size), std::vector<unsigned char>(9, c.key));
        std::string inPlace;
        Cipher::encryptionInPlace(inPlace);
        EXPECT_EQ(inPlace, std::string(9, static_cast<char>(c.key)));

        long plainSize = -100;
        Buffer plain(Cipher::decryption(scrambled.get(), size, &plainSize));
        EXPECT_NE(plain, nullptr) << "an empty block is still a buffer";
        EXPECT_EQ(plainSize, 0);
    }
}

TEST_F(CipherTest, EveryKeyChangesEveryByteAndRoundTrips)
{
    // Not a multiple of the word size, so the tail is covered too.
    std::vector<unsigned char> input(263);
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<unsigned char>(i);
    }
    for (int value = 0; value < 255; ++value) {
        useKeyValues({value});
        long size = 0;
        Buffer scrambled(Cipher::encryption(input.data(), static_cast<long>(input.size()), &size));
        ASSERT_EQ(size, 272);
        // The loop's values 0 to 254 give each key from 1 to 255 exactly once.
        const auto key = static_cast<unsigned char>(value + 1);
        for (size_t i = 0; i < input.size(); ++i) {
            ASSERT_NE(scrambled.get()[i], input[i]) << "key " << int(key);
            ASSERT_EQ(scrambled.get()[i], input[i] ^ key);
        }
        EXPECT_EQ(bytesOf(scrambled.get() + 263, 9), std::vector<unsigned char>(9, key));
        std::string inPlace(input.begin(), input.end());
        Cipher::encryptionInPlace(inPlace);
        ASSERT_EQ(bytesOf(reinterpret_cast<const unsigned char*>(inPlace.data()), static_cast<long>(inPlace.size())),
                  bytesOf(scrambled.get(), size));

        long plainSize = 0;
        Buffer plain(Cipher::decryption(scrambled.get(), size, &plainSize));
        ASSERT_EQ(plainSize, 263);
        ASSERT_EQ(bytesOf(plain.get(), plainSize), input);
    }
}

TEST_F(CipherTest, EachBlockDrawsItsOwnKey)
{
    // The source values become keys 5 and 10, one for each call, so equal input gives different
    // blocks.
    useKeyValues({4, 9});
    const unsigned char abc[] = {'a', 'b', 'c'};
    long firstSize = 0;
    long secondSize = 0;
    Buffer first(Cipher::encryption(abc, 3, &firstSize));
    Buffer second(Cipher::encryption(abc, 3, &secondSize));
    EXPECT_NE(bytesOf(first.get(), firstSize), bytesOf(second.get(), secondSize));
    for (const Buffer* scrambled : {&first, &second}) {
        long size = 0;
        Buffer plain(Cipher::decryption(scrambled->get(), 12, &size));
        EXPECT_EQ(bytesOf(plain.get(), size), bytesOf(abc, 3));
    }
}

TEST_F(CipherTest, ProductionKeyFromRandStaysInRange)
{
    // XOR with zero leaves the key itself, so byte 0 has to equal byte 9, the last of the 1 + 9
    // bytes.
    const unsigned char byte[] = {0};
    for (int i = 0; i < 1000; ++i) {
        long size = 0;
        Buffer scrambled(Cipher::encryption(byte, 1, &size));
        ASSERT_NE(scrambled.get()[9], 0);
        ASSERT_EQ(scrambled.get()[0], scrambled.get()[9]);
    }
}

TEST_F(CipherTest, OnlyTheLastTrailerByteCounts)
{
    // Twelve bytes less the nine of the trailer leave three. The trailer's first eight bytes
    // differ from the key 0x20, so the text comes out right only if they are ignored.
    const unsigned char block[] = {'X' ^ 0x20, 'Y' ^ 0x20, 'Z' ^ 0x20, 1, 2, 3, 4, 5, 6, 7, 8, 0x20};
    long size = 0;
    Buffer plain(Cipher::decryption(block, sizeof block, &size));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(bytesOf(plain.get(), size), (std::vector<unsigned char>{'X', 'Y', 'Z'}));
}

TEST_F(CipherTest, BadInputGivesNullAndASize)
{
    const unsigned char bytes[16] = {};
    struct Case {
        const char* what;
        bool encrypt;
        const unsigned char* data;
        long size;
        long expectedSize;
    };
    // Null data or a negative size reports -1. A block too short for its trailer reports its size
    // less nine, so 8 gives -1 and 0 gives -9.
    const Case cases[] = {
        {"scramble null", true, nullptr, 3, -1},
        {"scramble negative size", true, bytes, -1, -1},
        {"descramble null", false, nullptr, 12, -1},
        {"descramble negative size", false, bytes, -4, -1},
        {"descramble 8 bytes", false, bytes, 8, -1},
        {"descramble 0 bytes", false, bytes, 0, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long size = 1234;
        Buffer out(c.encrypt ? Cipher::encryption(c.data, c.size, &size) : Cipher::decryption(c.data, c.size, &size));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(size, c.expectedSize);
    }
}

TEST_F(CipherTest, SizeOutputIsOptional)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    Buffer scrambled(Cipher::encryption(abc, 3, nullptr));
    ASSERT_NE(scrambled, nullptr);
    Buffer plain(Cipher::decryption(scrambled.get(), 12, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(bytesOf(plain.get(), 3), bytesOf(abc, 3));
    EXPECT_EQ(Cipher::decryption(abc, 3, nullptr), nullptr);
}

} // namespace
