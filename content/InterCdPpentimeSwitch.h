#pragma once
#include <cstdint>

// A per-channel switch map of the compliance file; "moren" is the default. Never filled.
struct InterCdPpentimeSwitch {
    std::int32_t moren = 0;
    std::int32_t cn_233 = 0;
};
