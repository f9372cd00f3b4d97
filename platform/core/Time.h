#pragma once

namespace engine {

// Game time of the running engine. Every time-based piece reads this, never the wall clock.
class Time {
public:
    // Seconds of game time at the start of this frame (the fixed time inside fixed steps).
    static double time();
    // Seconds since the previous frame (the fixed step inside fixed steps), usually 1/60.
    static float deltaTime();
    // The physics step, 0.02 s.
    static float fixedDeltaTime();
    static long long frameCount();
    // True while fixed steps run.
    static bool inFixedStep();
};

} // namespace engine
