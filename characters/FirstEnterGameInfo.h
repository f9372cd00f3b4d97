#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

// One step of the first-entry tutorial. Positions are world points; equal from and to positions mean
// no walk (role) or no glide (camera).
struct FirstEnterGameInfo {
    int32_t id = 0; // step 0 is the first
    std::string name;
    engine::Vec3 roleFromPos;
    engine::Vec3 roleToPos;
    float cameraZoomValue = 0; // orthographic size of the tutorial camera
    engine::Vec3 cameraFromPos;
    engine::Vec3 cameraToPos;
    std::string dialogID; // story dialogue at the end of the step
    std::string animName; // played before the dialogue
    int32_t nextStep = 0; // an id with no step ends the tutorial
    int32_t type = 0;
};
