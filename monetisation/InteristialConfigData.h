#pragma once
#include <cstdint>

// One candidate rule set of the interstitial rules.
struct InteristialConfigData {
    int32_t interstitial_start_level = 0;
    int32_t interstitial_interval = 0;
    int32_t interstitial_CD = 0; // seconds
};
