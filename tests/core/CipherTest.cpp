#include "core/Cipher.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CipherTest, RoundTrip)
{
    const unsigned char plain[] = {'a', 'b', 'c'};
    long scrambledSize = 0;
    unsigned char* scrambled = Cipher::encryption(plain, 3, &scrambledSize);
    ASSERT_NE(scrambled, nullptr);
    long plainSize = 0;
    unsigned char* back = Cipher::decryption(scrambled, scrambledSize, &plainSize);
    ASSERT_EQ(plainSize, 3);
    EXPECT_EQ(back[2], 'c');
    std::free(back);
    std::free(scrambled);
}
