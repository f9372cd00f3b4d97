/*
 * Moves up to four floats from a start to an end value. startup fixes both ends, apply blends them
 * by the eased fraction and calls the setter, and rewind writes the start again.
 */
#include "platform/tween/Tweener.h"

#include "platform/core/Math.h"

namespace engine {

Tweener::Tweener(Getter getter, Setter setter, TweenValue to, float duration, int components)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(to), target_(to),
      components_(components) {}

Tweener* Tweener::from(TweenValue start) {
    start_ = start;
    hasFrom_ = true;
    return this;
}

Tweener* Tweener::setAngleMode(AngleMode mode) {
    angleMode_ = mode;
    return this;
}

void Tweener::startup() {
    if (!hasFrom_ && getter_) start_ = getter_();
    // target_ keeps the requested value, while end_ may become another angle: from 350 to 10 the
    // short way is +20, so end_ is 370.
    end_ = target_;
    if (angleMode_ == AngleMode::Shortest)
        for (int i = 0; i < components_; ++i)
            end_.v[i] = start_.v[i] + math::deltaAngle(start_.v[i], target_.v[i]);
}

void Tweener::apply(float loopTime, float, bool) {
    float d = duration();
    // A loop without length counts as finished, which also avoids dividing by zero.
    float f = shownFraction(d > 0 ? loopTime / d : 1.0f);
    float e = Ease::evaluate(ease_, f);
    // Components past components_ keep their start value.
    TweenValue out = start_;
    for (int i = 0; i < components_; ++i)
        out.v[i] = start_.v[i] + (end_.v[i] - start_.v[i]) * e;
    if (f >= 1.0f) // exact end value, whatever the curve's rounding
        for (int i = 0; i < components_; ++i)
            out.v[i] = end_.v[i];
    if (setter_) setter_(out);
}

void Tweener::rewind() {
    if (setter_) setter_(start_);
}

} // namespace engine
