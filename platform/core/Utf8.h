#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// Reading UTF-8 text by code points, so that a typewriter, a limit or a field never splits a
// character. Only well-formed sequences are code points (no overlong forms, no surrogates, nothing
// past U+10FFFF); counting and cutting take each other byte as one, so any text can be walked to its end.
class Utf8 {
public:
    struct CodePoint {
        char32_t value = 0;
        size_t bytes = 0;
    };
    // The code point that starts at text[at]; nothing for a malformed or truncated sequence.
    static std::optional<CodePoint> decode(std::string_view text, size_t at);
    // Bytes of the code point that starts at text[at] (1 for a malformed byte, 0 past the end).
    static size_t sequenceLength(std::string_view text, size_t at);
    static size_t codePointCount(std::string_view text);
    // Byte length of the first codePoints code points (the whole text when it has fewer).
    static size_t prefixBytes(std::string_view text, size_t codePoints);
    static std::string_view prefix(std::string_view text, size_t codePoints) {
        return text.substr(0, prefixBytes(text, codePoints));
    }
    // Byte length of the longest run of whole code points from the start that fits in maxBytes.
    static size_t prefixBytesWithin(std::string_view text, size_t maxBytes);
    // The text without its last code point (a backspace).
    static std::string_view dropLast(std::string_view text);
};

} // namespace engine
