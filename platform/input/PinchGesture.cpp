/*
 * Turns the distance between the first two touches into a scale per frame. Touch callbacks set the
 * reference distances; frameUpdate compares with start_ until Began and with previous_ afterwards,
 * so the successive scales of one pair multiply up to its whole change.
 */
#include "platform/input/PinchGesture.h"

#include <cmath>

namespace engine {

float PinchGesture::distance() const {
    return touches_.size() < 2 ? 0.0f : (touches_[1].position - touches_[0].position).length();
}

void PinchGesture::reset() {
    start_ = previous_ = distance();
    scale_ = 1;
}

void PinchGesture::touchBegan(const Touch&) {
    // Only the second finger sets the reference; a third leaves the running pair alone.
    if (touches_.size() == 2) start_ = previous_ = distance();
}

void PinchGesture::touchEnded(const Touch&) {
    scale_ = 1;
    if (touches_.size() >= 2) {
        // Another pair takes over without a jump.
        start_ = previous_ = distance();
        return;
    }
    if (isActive()) setState(State::Ended);
}

void PinchGesture::frameUpdate() {
    // A scale holds for one update, so a frame without change reads 1.
    scale_ = 1;
    if (touches_.size() < 2) return;
    float d = distance();
    if (state() == State::Possible) {
        if (start_ > 0 && std::fabs(d - start_) >= thresholdCm * Input::pixelsPerCentimetre() &&
            d != start_) {
            scale_ = d / start_;
            previous_ = d;
            setState(State::Began);
        }
    } else if (isActive() && d != previous_ && previous_ > 0) {
        scale_ = d / previous_;
        previous_ = d;
        setState(State::Changed);
    }
}

} // namespace engine
