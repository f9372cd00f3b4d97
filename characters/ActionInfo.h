#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

// One stroll spot (type 1) or one furniture action (type 2) of the character action data.
struct ActionInfo {
    int32_t id = 0;
    std::string name;              // the furniture's name; a free label for stroll spots
    engine::Vec3 pos;              // where the character goes (world)
    std::string dialogID;          // bubble shown on arrival
    std::string walkAnimName;      // stroll spots: played on arrival
    std::string lockAnimName;      // furniture: played at the piece while it is locked
    std::string unlockAnimName;    // furniture: played once it is unlocked
    std::string completedAnimName; // furniture: played when a task on it completes
    int32_t roomID = 0;            // rooms 2 and 3 can be closed
    int32_t type = 0;              // 1 stroll spot, 2 furniture; only these send a character walking
};
