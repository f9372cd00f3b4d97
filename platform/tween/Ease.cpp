/*
 * Maps a time fraction to an eased fraction, one formula per curve. Evaluate first resolves Unset
 * and pins both ends, so the formulas only see t strictly between 0 and 1. The InOut curves run
 * the In shape at double speed and half height up to 0.5, then its mirror image.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that each reach 1 where they meet, because n1 equals d1 squared. The later arcs
// dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second arc applies: 0.5 - 1.5 / 2.75 is about
// -0.0455, giving 0.0156 + 0.75 = 0.7656.
float bounceOut(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
} // namespace

float Ease::evaluate(EaseType type, float t) {
    if (type == EaseType::Unset) type = defaultEase();
    // Pinning the ends makes them exact: InExpo would otherwise start at 2^-10, and the circular
    // curves would take roots of negative numbers outside the range.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = backOvershoot;
    switch (type) {
    case EaseType::Unset:
    case EaseType::Linear:
        return t;
    case EaseType::InSine:
        return 1 - std::cos(t * kPi / 2);
    case EaseType::OutSine:
        return std::sin(t * kPi / 2);
    case EaseType::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::InQuad:
        return t * t;
    case EaseType::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case EaseType::InOutQuad:
        // At t = 0.75 the second half gives 1 - 0.5 * 0.5 / 2 = 0.875; both halves meet at 0.5.
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case EaseType::InCubic:
        return t * t * t;
    case EaseType::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case EaseType::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case EaseType::InQuart:
        return t * t * t * t;
    case EaseType::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case EaseType::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case EaseType::InQuint:
        return t * t * t * t * t;
    case EaseType::OutQuint:
        return 1 - std::pow(1 - t, 5.0f);
    case EaseType::InOutQuint:
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case EaseType::InExpo:
        return std::pow(2.0f, 10 * t - 10);
    case EaseType::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case EaseType::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case EaseType::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case EaseType::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - std::pow(2 * t, 2.0f))) / 2
                        : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case EaseType::InElastic: {
        const float c4 = 2 * kPi / 3;
        // A sine wave whose height grows towards the end. At t = 0.5 it gives -(1/32) * 0.5, about
        // -0.0156, so the value swings below 0.
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case EaseType::OutElastic: {
        const float c4 = 2 * kPi / 3;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case EaseType::InOutElastic: {
        const float c5 = 2 * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case EaseType::InBack:
        return (s + 1) * t * t * t - s * t * t;
    case EaseType::OutBack:
        return 1 + (s + 1) * std::pow(t - 1, 3.0f) + s * std::pow(t - 1, 2.0f);
    case EaseType::InOutBack: {
        // The factor enlarges the overshoot to make up for the halved height, so it stays near
        // 0.1, as in InBack.
        const float c2 = s * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case EaseType::InBounce:
        return 1 - bounceOut(1 - t);
    case EaseType::OutBounce:
        return bounceOut(t);
    case EaseType::InOutBounce:
        // At t = 0.25 this is (1 - bounceOut(0.5)) / 2, about 0.117.
        return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
    return t;
}

} // namespace engine
