#pragma once
#include "platform/tween/Ease.h"

namespace engine {

// What a tween shows when the player has asked for reduced motion.
enum class Motion {
    Plain,    // runs as made; a springy or overshooting ease (back, elastic, bounce) cuts to the end instead
    Flourish, // decoration (a shake, a bob, a pulse, a spin): holds its start value
    Glide,    // a large move (a camera or map glide): cuts to its end value at once
};

// The reduced-motion switch every tween consults while it plays. A tween keeps its timing whatever the
// switch says (its delay, its duration and its callbacks, so what waits on it still happens when it did);
// only the values it shows change. Set once from the player's setting; off by default.
class MotionPolicy {
public:
    static bool reduced() { return reduced_; }
    static void setReduced(bool on) { reduced_ = on; }

    // Eases whose curve leaves [0, 1] or turns back on itself: back, elastic and bounce.
    static bool isSpringy(EaseType ease);
    // The fraction of one loop (0..1) a tween of this motion and ease shows at the fraction f of its time.
    static float shownFraction(Motion motion, EaseType ease, float f);

private:
    static inline bool reduced_ = false;
};

} // namespace engine
