#pragma once
#include <cstdint>

// The interstitial rules in force.
struct InteristialInfo {
    int32_t start_level = 3;
    int32_t interval = 1;
    int32_t CD = 30; // seconds
};
