#pragma once
#include "platform/core/Math.h"

// The guided first entry into the home. Here: whether it has been completed (stored "tutorEnterGame"),
// which the start-up, the opening story and the menu ask before they go on, and the tutorial camera's
// first shot.
class TutorEnterGame {
public:
    static bool IsCompletedEnterGameTutor();
    // The home's tutorial camera at (x, y, -0.5) with orthographic size value.
    static void SetCameraDefaultPosAndZoom(engine::Vec3 vector3, float value);
};
