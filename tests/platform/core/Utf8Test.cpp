#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

using engine::Utf8;

TEST(Utf8Test, CountsAndCutsByCodePointsNeverInsideOne) {
    struct Case {
        std::string_view text;
        size_t count;
        size_t cut;             // code points kept
        std::string_view kept;
    } cases[] = {
        {"", 0, 2, ""},
        {"abc", 3, 2, "ab"},
        {"你好呀", 3, 2, "你好"},             // three bytes each
        {"a😀b", 3, 2, "a😀"},               // four bytes
        {"é!", 2, 1, "é"},                  // two bytes
        {"ab", 2, 9, "ab"},                 // more than there are
        {"\xE4\xBD", 2, 1, "\xE4"},         // truncated sequence: each byte stands alone
        {"\x80x", 2, 1, "\x80"},            // stray continuation byte
        {"\xF0\x9F\x98z", 4, 3, "\xF0\x9F\x98"}, // a four-byte lead cut short by an ASCII byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::codePointCount(c.text), c.count) << c.text;
        EXPECT_EQ(Utf8::prefix(c.text, c.cut), c.kept) << c.text;
    }
}
