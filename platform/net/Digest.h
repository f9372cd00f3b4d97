#pragma once
#include <string>
#include <string_view>

namespace engine {

// Message digests in lower-case hexadecimal, two digits per byte; empty when no digest is available.
// For integrity checks and names, not for secrecy: anyone can compute one.
class Digest {
public:
    enum class Algorithm { Md5, Sha256 };
    static std::string hex(std::string_view bytes, Algorithm algorithm);
};

} // namespace engine
