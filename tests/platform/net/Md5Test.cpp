/*
 * Checks MD5 hex digests against known values, and that the constant-time comparison answers as
 * plain equality does.
 */
#include "platform/net/Md5.h"

#include <gtest/gtest.h>

using engine::Md5;

TEST(Md5Test, DigestsTheReferenceTexts) {
    // The 80-digit text is longer than MD5's 64-byte block, so its digest needs state carried from
    // one block to the next.
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"你好", "7eca689f0d3389d9dea66ae112e5cfd7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5::hex(c.text), c.hex) << c.text;
}

TEST(Md5Test, ConstantTimeComparisonIsPlainEquality) {
    const std::string sign = Md5::hex("abc");
    EXPECT_TRUE(Md5::equalConstantTime(sign, "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(Md5::equalConstantTime(sign, "900150983cd24fb0d6963f7d28e17f73"));
    // A matching prefix of 31 characters is still unequal, so length has to count.
    EXPECT_FALSE(Md5::equalConstantTime(sign, sign.substr(0, 31)));
    EXPECT_FALSE(Md5::equalConstantTime(sign, ""));
    EXPECT_TRUE(Md5::equalConstantTime("", ""));
}
