#pragma once
#include "core/UIPanelType.h"

#include <string>

// One row of the panel table: a panel type and the template path of its panel.
struct UIPanelInfo {
    UIPanelType panelType = UIPanelType::None;
    std::string panelTypeString;
    std::string path;
};
