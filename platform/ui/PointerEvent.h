#pragma once
#include "platform/core/Math.h"

namespace engine {

class Node;

// One pointer's event as the UI and world handlers see it. Screen pixels, origin bottom left.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    // The node the pointer's ray cast hit (the graphic or one of its children), may be null.
    Node* hit = nullptr;
};

} // namespace engine
