/*
 * Decides, from the shared reduced_ switch, which fraction of its loop a tween displays.
 */
#include "platform/tween/MotionPolicy.h"

namespace engine {

bool MotionPolicy::isSpringy(EaseType ease) {
    switch (ease) {
    case EaseType::InElastic:
    case EaseType::OutElastic:
    case EaseType::InOutElastic:
    case EaseType::InBack:
    case EaseType::OutBack:
    case EaseType::InOutBack:
    case EaseType::InBounce:
    case EaseType::OutBounce:
    case EaseType::InOutBounce:
        return true;
    default:
        return false;
    }
}

float MotionPolicy::shownFraction(Motion motion, EaseType ease, float f) {
    if (!reduced_) return f;
    switch (motion) {
    case Motion::Flourish:
        return 0;
    case Motion::Glide:
        return 1;
    case Motion::Plain:
        break;
    }
    // The fraction returned is not yet eased: with reduced motion on, f = 0.3 gives 1 for OutBack
    // but stays 0.3 for OutQuad.
    return isSpringy(ease) ? 1.0f : f;
}

} // namespace engine
