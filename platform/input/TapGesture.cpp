/*
 * Decides a tap from the touch callbacks. touchBegan stamps the time, touchMoved and frameUpdate
 * fail the gesture as soon as the finger strays or time runs out, and touchEnded gives the verdict
 * when the last finger lifts.
 */
#include "platform/input/TapGesture.h"

#include "platform/core/Time.h"

namespace engine {

void TapGesture::touchBegan(const Touch&) {
    if (state() != State::Possible) return;
    if (touches_.size() > 1) {
        setState(State::Failed);
        return;
    }
    startTime_ = Time::time();
    started_ = true;
}

void TapGesture::touchMoved(const Touch& t) {
    if (state() == State::Possible &&
        (t.position - t.startPosition).length() > maxMovementCm * Input::pixelsPerCentimetre())
        setState(State::Failed);
}

void TapGesture::touchEnded(const Touch& t) {
    if (state() != State::Possible || !started_ || !touches_.empty()) return;
    started_ = false;
    bool quick = Time::time() - startTime_ <= double(timeLimitSeconds) + 1e-9;
    bool still = (t.position - t.startPosition).length() <= maxMovementCm * Input::pixelsPerCentimetre();
    screenPosition_ = t.position;
    setState(quick && still ? State::Ended : State::Failed);
}

void TapGesture::frameUpdate() {
    if (state() == State::Possible && started_ && Time::time() - startTime_ > double(timeLimitSeconds) + 1e-9)
        setState(State::Failed);
    // Drops the old press once the gesture is decided, so a return to Possible cannot time or end
    // a touch that began before it.
    if (state() != State::Possible) started_ = false;
}

} // namespace engine
