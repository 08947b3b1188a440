/*
 * Scrambles a block by XOR with one key byte and stores that byte behind the data, so unscrambling
 * needs only the block itself. Both directions use the same xorInto, because a second XOR with the
 * same key restores the bytes. The buffer-returning functions report failure as a null pointer
 * with a negative size. The key source is shared by the whole process.
 */
#include "core/Cipher.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

Cipher::KeySource& keySource()
{
    // Made on first use, so it is ready even for a caller that runs during static initialisation.
    static Cipher::KeySource source;
    return source;
}

unsigned char nextKey()
{
    // The key is never 0, which would leave the data unchanged: value 0 gives 1, 254 gives 255,
    // and 255 wraps to 1.
    const int value = keySource() ? keySource()() : std::rand();
    // Unsigned arithmetic keeps a negative test value in range; rand() is never negative.
    return static_cast<unsigned char>(static_cast<unsigned int>(value) % 255u + 1u);
}

void writeSize(long* outSize, long value)
{
    if (outSize != nullptr) {
        *outSize = value;
    }
}

// Whole words at a time: a byte loop is not vectorised at -O2 and runs several times slower.
void xorInto(unsigned char* out, const unsigned char* in, long size, unsigned char key)
{
    // The product repeats the key in all eight bytes, 0x5A giving 0x5A5A5A5A5A5A5A5A, so byte
    // order does not matter.
    const uint64_t wideKey = 0x0101010101010101ull * key;
    constexpr long kBlock = 4 * sizeof(uint64_t);
    long i = 0;
    // Takes 32 bytes a round; for 70 bytes, two rounds cover 64 and the byte loop below does the
    // last 6.
    for (; i + kBlock <= size; i += kBlock) {
        uint64_t words[4];
        // Copying through a local array allows any alignment, and lets out and in be the same
        // buffer, as encryptionInPlace needs.
        std::memcpy(words, in + i, sizeof words);
        for (uint64_t& word : words) {
            word ^= wideKey;
        }
        std::memcpy(out + i, words, sizeof words);
    }
    for (; i < size; ++i) {
        out[i] = static_cast<unsigned char>(in[i] ^ key);
    }
}

} // namespace

unsigned char* Cipher::encryption(const unsigned char* data, long size, long* outSize)
{
    // The upper limit keeps size + kTrailerSize from overflowing a long.
    if (data == nullptr || size < 0 || size > LONG_MAX - kTrailerSize) {
        writeSize(outSize, -1);
        return nullptr;
    }
    const unsigned char key = nextKey();
    auto* out = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size + kTrailerSize)));
    if (out == nullptr) {
        writeSize(outSize, -1);
        return nullptr;
    }
    xorInto(out, data, size, key);
    std::memset(out + size, key, kTrailerSize);
    writeSize(outSize, size + kTrailerSize);
    return out;
}

void Cipher::encryptionInPlace(std::string& data)
{
    const unsigned char key = nextKey();
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    xorInto(bytes, bytes, static_cast<long>(data.size()), key);
    // Appending may move the string's buffer, so `bytes` must not be used after this.
    data.append(static_cast<size_t>(kTrailerSize), static_cast<char>(key));
}

unsigned char* Cipher::decryption(const unsigned char* data, long size, long* outSize)
{
    if (data == nullptr || size < 0) {
        writeSize(outSize, -1);
        return nullptr;
    }
    const long plainSize = size - kTrailerSize;
    if (plainSize < 0) {
        writeSize(outSize, plainSize);
        return nullptr;
    }
    // At least one byte, so that an empty block is a real buffer even where malloc(0) gives null.
    auto* out = static_cast<unsigned char*>(std::malloc(plainSize > 0 ? static_cast<size_t>(plainSize) : 1u));
    if (out == nullptr) {
        writeSize(outSize, -1);
        return nullptr;
    }
    // The size is at least nine here, so the last byte exists; it is the key.
    xorInto(out, data, plainSize, data[size - 1]);
    writeSize(outSize, plainSize);
    return out;
}

Cipher::KeySource Cipher::setKeySource(KeySource source)
{
    return std::exchange(keySource(), std::move(source));
}
