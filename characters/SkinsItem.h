#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

// One record of the furniture registry: a piece of the house or one of its looks, as the home layout
// places it.
struct SkinsItem {
    std::string skinName;       // the slot name; looks are looked up by it
    float pos_x = 0, pos_y = 0; // pixels of the home camera's start view
    float width = 0, height = 0;
    bool canClick = false;
    std::string movePostion = "-1,-1,-1"; // where a character stands to use the piece, "x,y,z"
    int32_t orderLayer = 0;
    engine::Vec3 localPostion; // world placement, z 0
    bool isDefault = false;    // the layout gave "canClick": a furniture object is made for it
};
