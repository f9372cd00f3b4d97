#pragma once

namespace engine {

// Penner's easing curves. Unset means the game-wide default (Ease::defaultEase()).
enum class EaseType {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Ease {
public:
    // Eased fraction for t in [0, 1]; back and elastic curves leave [0, 1] between the ends.
    static float evaluate(EaseType type, float t);
    // One default for the whole game: out-quad.
    static EaseType defaultEase() { return EaseType::OutQuad; }
    static constexpr float backOvershoot = 1.70158f;
};

} // namespace engine
