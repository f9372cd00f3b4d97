#include "platform/core/Utf8.h"

#include <cstdint>

namespace engine {

size_t Utf8::sequenceLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n <= 1 || at + n > text.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return n;
}

size_t Utf8::codePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += sequenceLength(text, at)) ++count;
    return count;
}

size_t Utf8::prefixBytes(std::string_view text, size_t codePoints) {
    size_t at = 0;
    for (size_t i = 0; i < codePoints && at < text.size(); ++i) at += sequenceLength(text, at);
    return at;
}

} // namespace engine
