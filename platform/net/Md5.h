#pragma once
#include <string>
#include <string_view>

namespace engine {

// MD5 digests, for signatures and cache names that peers expect in this form (not for secrecy).
class Md5 {
public:
    // Lower-case hexadecimal, two digits per byte (32 characters); empty when no digest is available.
    static std::string hex(std::string_view bytes);
    // Equal texts, compared in time that does not depend on where they differ (for checking a sign).
    static bool equalConstantTime(std::string_view a, std::string_view b);
};

} // namespace engine
