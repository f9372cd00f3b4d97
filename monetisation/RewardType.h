#pragma once
#include <cstdint>
#include <string>

// What a rewarded video pays for.
enum class RewardType : int32_t { Scan = 0, Seek = 1, Gift = 2, Dynamic = 3 };

// The analytics position name ("scan", "hint", "gift", "dynamic"); empty for other values.
inline std::string getRewaredPos(RewardType type) {
    switch (type) {
    case RewardType::Scan:
        return "scan";
    case RewardType::Seek:
        return "hint";
    case RewardType::Gift:
        return "gift";
    case RewardType::Dynamic:
        return "dynamic";
    }
    return {};
}

// The enumerator's name ("Scan", "Seek", ...), the scene the ad service is told.
inline std::string rewardTypeName(RewardType type) {
    switch (type) {
    case RewardType::Scan:
        return "Scan";
    case RewardType::Seek:
        return "Seek";
    case RewardType::Gift:
        return "Gift";
    case RewardType::Dynamic:
        return "Dynamic";
    }
    return {};
}
