/*
 * Translates panel types to names and back by searching one shared table, so both directions
 * agree.
 */
#include "core/UIPanelType.h"

#include <array>
#include <utility>

namespace {
// A new enumerator needs a row here and a larger count; without a row, panelTypeName gives "None"
// for it.
constexpr std::array<std::pair<UIPanelType, const char*>, 9> kNames{
    {{UIPanelType::Splash, "Splash"},
     {UIPanelType::MainMenu, "MainMenu"},
     {UIPanelType::Play, "Play"},
     {UIPanelType::Task, "Task"},
     {UIPanelType::ReplaceItem, "ReplaceItem"},
     {UIPanelType::GetMoreStars, "GetMoreStars"},
     {UIPanelType::ActionPanel, "ActionPanel"},
     {UIPanelType::None, "None"},
     {UIPanelType::Replay, "Replay"}}};
} // namespace

std::optional<UIPanelType> panelTypeFromName(std::string_view name) {
    for (auto& [type, text] : kNames)
        if (name == text) return type;
    // Differs from finding the None row: "None" gives UIPanelType::None, "play" gives nothing.
    return std::nullopt;
}

const char* panelTypeName(UIPanelType type) {
    for (auto& [t, text] : kNames)
        if (t == type) return text;
    return "None";
}
