#pragma once
#include <optional>
#include <string>
#include <string_view>

// The stacked panels of the home. None means no panel.
enum class UIPanelType : int {
    Splash = 0,
    MainMenu = 1,
    Play = 2,
    Task = 3,
    ReplaceItem = 4,
    GetMoreStars = 5,
    ActionPanel = 6,
    None = 7,
    Replay = 8
};

// The enumerator named exactly so (case-sensitive), or nothing.
std::optional<UIPanelType> panelTypeFromName(std::string_view name);
const char* panelTypeName(UIPanelType type);
