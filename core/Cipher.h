#pragma once

#include <functional>
#include <string>

// Scrambler of ".bin" resources and of the save file: every byte XOR one key byte
// (1-255, new for each block), followed by nine copies of that key byte. Buffers
// come from malloc; the caller frees them.
class Cipher {
public:
    Cipher() = delete;

    // Number of key bytes after the scrambled data.
    static constexpr long kTrailerSize = 9;

    // Scrambled form of size bytes at data, size + 9 in *outSize. Null data or a
    // negative size: null, -1.
    [[nodiscard]] static unsigned char* encryption(const unsigned char* data, long size, long* outSize);
    // The same scrambled form in data's own buffer: a large block is not copied.
    static void encryptionInPlace(std::string& data);
    // Plain bytes of a scrambled block, size - 9 in *outSize; only the last byte of
    // the trailer is read. Null data or a negative size: null, -1; shorter than the
    // trailer: null and the (negative) size - 9. Nine bytes give an empty, non-null buffer.
    [[nodiscard]] static unsigned char* decryption(const unsigned char* data, long size, long* outSize);

    // Where the key byte comes from: K = (value mod 255) + 1. Production uses rand();
    // tests install their own. Empty restores rand(); returns the previous source.
    using KeySource = std::function<int()>;
    static KeySource setKeySource(KeySource source);
};
