/*
 * Maps action states to their names and back through one table indexed by the state's number.
 */
#include "characters/ActionState.h"

#include <array>

namespace {
// The order must follow the enumeration's numbers: index 7 is "Game" because Game = 7.
constexpr std::array<std::string_view, 12> kNames = {
    "None", "Idle", "Moving",    "BeginMove", "Play",           "MissionPlay",
    "Rest", "Game", "WaitDelay", "Test",      "FirstEnterGame", "DoAction"};
}

std::string_view actionStateName(ActionState state) {
    const auto i = static_cast<size_t>(state);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

bool actionStateFromName(std::string_view name, ActionState& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<ActionState>(i);
            return true;
        }
    return false;
}
