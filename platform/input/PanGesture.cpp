/*
 * Reports the movement of the touches' centroid as a per-frame delta. touchBegan and touchEnded
 * re-base it or end the pan when the finger count leaves the range, and frameUpdate begins or
 * continues it.
 */
#include "platform/input/PanGesture.h"

namespace engine {

void PanGesture::reset() {
    start_ = previous_ = centroid();
    delta_ = {};
}

void PanGesture::touchBegan(const Touch&) {
    if (isActive() && !inRange()) {
        delta_ = {};
        setState(State::Ended);
        return;
    }
    // Re-base so that the changed finger count moves nothing.
    start_ = previous_ = centroid();
}

void PanGesture::touchEnded(const Touch&) {
    if (isActive() && !inRange()) {
        delta_ = {};
        setState(State::Ended);
        return;
    }
    start_ = previous_ = centroid();
}

void PanGesture::frameUpdate() {
    // Cleared first, so a frame without movement reports zero.
    delta_ = {};
    if (!inRange()) return;
    Vec2 c = centroid();
    if (state() == State::Possible) {
        // The second test keeps a threshold of 0 from starting a pan without movement.
        if ((c - start_).length() >= movementThresholdCm * Input::pixelsPerCentimetre() &&
            (c - start_).length() > 0) {
            delta_ = c - start_;
            previous_ = c;
            setState(State::Began);
        }
    } else if (isActive() && c != previous_) {
        delta_ = c - previous_;
        previous_ = c;
        setState(State::Changed);
    }
}

} // namespace engine
