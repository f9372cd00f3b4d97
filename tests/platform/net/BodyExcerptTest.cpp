/*
 * Checks that a body becomes one printable line: whole if it fits the limit, otherwise cut at a
 * character boundary and followed by its full size.
 */
#include "platform/net/BodyExcerpt.h"

#include <gtest/gtest.h>

#include <string>

using engine::BodyExcerpt;

namespace {

TEST(BodyExcerptTest, ShortBodiesWholeLongOnesAsTheirStartAndSizeOnOneLine) {
    const struct {
        std::string body;
        std::size_t head;
        std::string expected;
    } cases[] = {
        {"", 8, ""},
        {"g1-01-kitchen", 13, "g1-01-kitchen"},
        {"[1,2,3,4,5]", 4, "[1,2... (11 bytes)"},
        {"a\nb\r\t\x7f", 16, "a\\x0ab\\x0d\\x09\\x7f"},
        {std::string("\0z", 2), 8, "\\x00z"},
        // 开 is three bytes: a cut inside it moves back before it.
        {"ab开始", 4, "ab... (8 bytes)"},
        {"ab开始", 5, "ab开... (8 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(BodyExcerpt::of(c.body, c.head), c.expected);
    }
    // The 19 extra characters are "... (1048576 bytes)", the suffix for a body of 1 << 20 bytes.
    EXPECT_EQ(BodyExcerpt::of(std::string(1 << 20, 'x')).size(), BodyExcerpt::kHeadBytes + 19);
}

} // namespace
