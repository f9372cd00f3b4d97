#pragma once
#include <string>
#include <string_view>

namespace miraserver {

class Md5 {
public:
    // Lower-case hexadecimal MD5 of the bytes, 32 characters; empty when the digest is unavailable.
    static std::string hexDigest(std::string_view bytes);
    // Equal texts, compared in time that does not depend on where they differ.
    static bool equalConstantTime(std::string_view a, std::string_view b);
};

} // namespace miraserver
