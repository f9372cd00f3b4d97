#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

using engine::Utf8;

TEST(Utf8Test, CountsAndCutsByCodePointsNeverInsideOne) {
    struct Case {
        std::string_view text;
        size_t count;
        size_t cut; // code points kept
        std::string_view kept;
    } cases[] = {
        {"", 0, 2, ""},
        {"abc", 3, 2, "ab"},
        {"你好呀", 3, 2, "你好"},                // three bytes each
        {"a😀b", 3, 2, "a😀"},                     // four bytes
        {"é!", 2, 1, "é"},                       // two bytes
        {"ab", 2, 9, "ab"},                      // more than there are
        {"\xE4\xBD", 2, 1, "\xE4"},              // truncated sequence: each byte stands alone
        {"\x80x", 2, 1, "\x80"},                 // stray continuation byte
        {"\xF0\x9F\x98z", 4, 3, "\xF0\x9F\x98"}, // a four-byte lead cut short by an ASCII byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::codePointCount(c.text), c.count) << c.text;
        EXPECT_EQ(Utf8::prefix(c.text, c.cut), c.kept) << c.text;
    }
}

TEST(Utf8Test, CutsWithinAByteBudgetOnlyBetweenCodePoints) {
    struct Case {
        std::string_view text;
        size_t maxBytes;
        size_t kept;
    } cases[] = {
        {"", 4, 0},       {"abc", 0, 0},       {"abc", 2, 2},    {"abc", 9, 3},
        {"ab开始", 4, 2}, {"ab开始", 5, 5},    {"ab开始", 7, 5}, {"ab开始", 8, 8},
        {"a😀", 4, 1},     {"\x80\x80x", 2, 2}, // stray continuation bytes stand alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::prefixBytesWithin(c.text, c.maxBytes), c.kept) << c.text << " within " << c.maxBytes;
}

TEST(Utf8Test, DecodesOnlyWellFormedSequences) {
    struct Case {
        std::string_view text;
        char32_t value; // 0: refused
        size_t bytes;
    } cases[] = {
        {"A", U'A', 1},
        {"é", U'é', 2},
        {"你", U'你', 3},
        {"😀", U'😀', 4},
        {"\xC0\x80", 0, 0},         // overlong NUL
        {"\xE0\x80\xAF", 0, 0},     // overlong slash
        {"\xED\xA0\x80", 0, 0},     // a surrogate half
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xE4\xBD", 0, 0},         // truncated
        {"\xE4"
         "a"
         "\xA0",
         0, 0},         // a lead without its continuation
        {"\x80", 0, 0}, // a lone continuation byte
        {"\xFF", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        auto cp = Utf8::decode(c.text, 0);
        ASSERT_EQ(cp.has_value(), c.value != 0);
        if (cp) {
            EXPECT_EQ(cp->value, c.value);
            EXPECT_EQ(cp->bytes, c.bytes);
        } else {
            EXPECT_EQ(Utf8::sequenceLength(c.text, 0), 1u) << "a malformed byte stands alone";
        }
    }
    EXPECT_FALSE(Utf8::decode("a", 1).has_value());
    EXPECT_EQ(Utf8::sequenceLength("a", 1), 0u);
}

TEST(Utf8Test, DropLastRemovesOneWholeCodePoint) {
    struct Case {
        std::string_view text, left;
    } cases[] = {
        {"", ""},
        {"ab", "a"},
        {"a你", "a"},
        {"你好", "你"},
        {"x😀", "x"},
        {"é", ""},
        {"a\x80", "a"},       // a stray byte goes alone
        {"\xE4\xBD", "\xE4"}, // so does each byte of a truncated sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::dropLast(c.text), c.left) << c.text;
}
