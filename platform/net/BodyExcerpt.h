#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How a downloaded body goes into the log: a short one whole, a longer one as its first bytes and its
// size, on one line. Bodies can be megabytes; the log must not grow by them.
class BodyExcerpt {
public:
    static constexpr std::size_t kHeadBytes = 96;

    // Control bytes are written as \xNN, so the excerpt is one line; a cut never splits a UTF-8 character.
    static std::string of(std::string_view body, std::size_t headBytes = kHeadBytes);
};

} // namespace engine
