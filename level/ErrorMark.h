#pragma once
#include "platform/core/Component.h"

// The mark of a wrong tap on the map: pops in, stays a moment and removes its own node (0.8 s).
class ErrorMark : public engine::Component {
public:
    static constexpr float popSeconds = 0.1f, holdSeconds = 0.5f, shrinkSeconds = 0.2f;
    static constexpr float popScale = 1.5f;

    // Scale 0 -> 1.5 (0.1 s, linear), wait 0.5 s, -> 0 (0.2 s, linear), then the node is destroyed.
    void show();
};
