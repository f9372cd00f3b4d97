#pragma once
#include <cstdint>
#include <string_view>

enum class ActionState : int32_t {
    None = 0,
    Idle = 1,
    Moving = 2,
    BeginMove = 3,
    Play = 4,
    MissionPlay = 5,
    Rest = 6,
    Game = 7,
    WaitDelay = 8,
    Test = 9,
    FirstEnterGame = 10,
    DoAction = 11,
};

// "Idle", "Moving", … ; empty for a value outside the enumeration.
std::string_view actionStateName(ActionState state);
// The state of that name; false when no state has it.
bool actionStateFromName(std::string_view name, ActionState& out);
