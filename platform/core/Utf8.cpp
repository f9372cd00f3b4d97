/*
 * Walks UTF-8 text by validated code points. decode does the checking, and sequenceLength turns
 * its refusal into a step of one byte. Counting and cutting from the front advance by those steps,
 * so their loops move on even over malformed bytes.
 */
#include "platform/core/Utf8.h"

namespace engine {

std::optional<Utf8::CodePoint> Utf8::decode(std::string_view text, size_t at) {
    if (at >= text.size()) return std::nullopt;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 matches no case and gives 0.
    const size_t n = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
    if (n == 0 || at + n > text.size()) return std::nullopt;
    // The mask drops the length bits. For C3 A9 it is 0x1F, leaving 3; the loop then makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(at + k) & 0x3Fu);
    }
    // Smallest value allowed for each length, indexed by n: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return CodePoint{cp, n};
}

size_t Utf8::sequenceLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    auto cp = decode(text, at);
    return cp ? cp->bytes : 1;
}

size_t Utf8::codePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += sequenceLength(text, at))
        ++count;
    return count;
}

size_t Utf8::prefixBytes(std::string_view text, size_t codePoints) {
    size_t at = 0;
    for (size_t i = 0; i < codePoints && at < text.size(); ++i)
        at += sequenceLength(text, at);
    return at;
}

size_t Utf8::prefixBytesWithin(std::string_view text, size_t maxBytes) {
    size_t at = 0;
    for (size_t next; at < text.size() && (next = at + sequenceLength(text, at)) <= maxBytes;)
        at = next;
    return at;
}

std::string_view Utf8::dropLast(std::string_view text) {
    if (text.empty()) return text;
    // A longer ending counts only when one sequence fills it exactly; otherwise a single byte
    // goes, be it ASCII or malformed.
    for (size_t n = 2; n <= 4 && n <= text.size(); ++n) {
        auto cp = decode(text, text.size() - n);
        if (cp && cp->bytes == n) return text.substr(0, text.size() - n);
    }
    return text.substr(0, text.size() - 1);
}

} // namespace engine
