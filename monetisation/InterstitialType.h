#pragma once
#include <cstdint>
#include <string>

// Where an interstitial is shown: giving up a level or after a won one.
enum class InterstitialType : int32_t { Exit = 0, Complete = 1 };

// The analytics position name: "exit" or "complete".
inline std::string interstitialPos(InterstitialType type) {
    return type == InterstitialType::Complete ? "complete" : "exit";
}
