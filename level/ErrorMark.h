#pragma once
#include "platform/core/Component.h"

// The mark of a wrong tap on the map: pops in, shakes its head, stays a moment and removes its own node
// (0.8 s).
class ErrorMark : public engine::Component {
public:
    static constexpr float popSeconds = 0.1f, holdSeconds = 0.5f, shrinkSeconds = 0.2f;
    static constexpr float popScale = 1.5f;
    // The shake at the start of the hold: swings of shakeDegrees either way, shakeSwings of them.
    static constexpr float shakeDegrees = 16.0f, shakeSwingSeconds = 0.06f;
    static constexpr int shakeSwings = 4;
    static constexpr const char* missSound = "miss";

    // Scale 0 -> 1.5 (0.1 s, linear), a shake and a wait (0.5 s together), -> 0 (0.2 s, linear), then the
    // node is destroyed.
    void show();
};
