#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Counting and cutting UTF-8 text by code points, so that a typewriter or a limit never splits a
// character. Malformed bytes count as one code point each, so any text can be walked to its end.
class Utf8 {
public:
    // Bytes of the code point that starts at text[at] (1 for a malformed or truncated sequence).
    static size_t sequenceLength(std::string_view text, size_t at);
    static size_t codePointCount(std::string_view text);
    // Byte length of the first codePoints code points (the whole text when it has fewer).
    static size_t prefixBytes(std::string_view text, size_t codePoints);
    static std::string_view prefix(std::string_view text, size_t codePoints) {
        return text.substr(0, prefixBytes(text, codePoints));
    }
};

} // namespace engine
