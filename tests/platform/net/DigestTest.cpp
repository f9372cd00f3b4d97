/*
 * Compares the lower-case hex digests of the empty text and "abc" with the published MD5 and
 * SHA-256 values, which catches errors in padding, byte order or hex output.
 */
#include "platform/net/Digest.h"
#include "platform/net/Md5.h"

#include <gtest/gtest.h>

namespace {

using engine::Digest;

TEST(DigestTest, KnownDigestsOfEmptyAndShortTexts) {
    struct Case {
        std::string_view bytes;
        Digest::Algorithm algorithm;
        const char* hex;
    };
    const Case cases[] = {
        {"", Digest::Algorithm::Md5, "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", Digest::Algorithm::Md5, "900150983cd24fb0d6963f7d28e17f72"},
        {"", Digest::Algorithm::Sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", Digest::Algorithm::Sha256,
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Digest::hex(c.bytes, c.algorithm), c.hex) << c.bytes;
    // The direct MD5 entry point must agree with the one chosen by algorithm above.
    EXPECT_EQ(engine::Md5::hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
