#pragma once
#include "monetisation/InteristialConfigData.h"

#include <optional>
#include <string>
#include <vector>

// A channel's entry of the rule file: its candidate rule sets and their weights.
struct InteristialInfoData {
    std::string channelname;
    std::string rate;                                   // integer weights joined by "_"
    std::vector<InteristialConfigData> configs;         // in file order
    std::optional<InteristialConfigData> currentConfig; // the drawn one
};
