/*
 * Copies the head of a body, escaping control bytes, and appends the full size only when something
 * was cut; bytes from 0x80 up pass unchanged, keeping UTF-8 text readable.
 */
#include "platform/net/BodyExcerpt.h"

#include "platform/core/Utf8.h"

#include <cstdio>

namespace engine {

std::string BodyExcerpt::of(std::string_view body, std::size_t headBytes) {
    // Never halfway through a UTF-8 character: the texts are often Chinese.
    const std::size_t cut = Utf8::prefixBytesWithin(body, headBytes);
    std::string out;
    out.reserve(cut + 32);
    for (const char c : body.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else {
            // Four characters and the terminator: a newline becomes \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (cut < body.size()) out += "... (" + std::to_string(body.size()) + " bytes)";
    return out;
}

} // namespace engine
