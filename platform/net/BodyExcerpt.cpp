#include "platform/net/BodyExcerpt.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string BodyExcerpt::of(std::string_view body, std::size_t headBytes) {
    std::size_t cut = std::min(headBytes, body.size());
    // Never halfway through a UTF-8 character: the texts are often Chinese.
    while (cut > 0 && cut < body.size() && (static_cast<unsigned char>(body[cut]) & 0xc0) == 0x80)
        --cut;
    std::string out;
    out.reserve(cut + 32);
    for (const char c : body.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (cut < body.size()) out += "... (" + std::to_string(body.size()) + " bytes)";
    return out;
}

} // namespace engine
