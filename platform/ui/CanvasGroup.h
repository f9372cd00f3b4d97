#pragma once
#include "platform/core/Component.h"

namespace engine {

// Alpha and input switches for a UI subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;   // buttons below react
    bool blocksRaycasts = true; // pointer rays stop on the graphics below
};

} // namespace engine
