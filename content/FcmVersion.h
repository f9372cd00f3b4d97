#pragma once
#include <cstdint>

// The keys of the "fcm_version" map (minimum version code per channel); "moren" is the default.
struct FcmVersion {
    std::int32_t moren = 0;
};
