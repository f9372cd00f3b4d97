/*
 * Maps a time on the tween's own clock to a place inside one loop and hands it to the subclass.
 * goTo waits out the delay, runs startup once, picks the loop and its direction, then calls apply
 * and the update callback. It does not report completion, so its caller follows with fireComplete,
 * as kill does.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween* Tween::setEase(EaseType ease) {
    ease_ = ease;
    return this;
}

Tween* Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return this;
}

Tween* Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return this;
}

Tween* Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return this;
}

Tween* Tween::onUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return this;
}

Tween* Tween::setTarget(const Object* target) {
    targetId_ = target;
    // The handle answers whether the object still lives; targetId_ only serves comparison.
    target_ = const_cast<Object*>(target);
    return this;
}

Tween* Tween::setMotion(Motion motion) {
    motion_ = motion;
    return this;
}

float Tween::fullDuration() const {
    if (loops_ < 0) return infinite;
    return delay_ + duration() * float(loops_);
}

void Tween::kill(bool complete) {
    if (!alive_) return;
    if (complete && !complete_) {
        float end = fullDuration();
        // An endless tween has no end to jump to, so it stays where it is and still completes.
        if (std::isfinite(end)) goTo(end, elapsed_);
        fireComplete();
    }
    alive_ = false;
}

void Tween::fireComplete() {
    if (complete_) return;
    // Set before the call, so a callback that kills this tween with complete does not run twice.
    complete_ = true;
    if (onComplete_) {
        // A copy, so the callback may replace onComplete_ while it runs.
        auto fn = onComplete_;
        fn();
    }
}

void Tween::restart() {
    if (started_) rewind();
    complete_ = false;
    lastLoop_ = -1;
}

void Tween::goTo(float t, float prevT) {
    if (!targetAlive()) {
        alive_ = false;
        return;
    }
    if (t < delay_ && prevT < delay_) return;
    if (!started_) {
        started_ = true;
        startup();
    }
    float d = duration();
    float local = std::max(0.0f, t - delay_);
    float prevLocal = prevT - delay_;
    int loop = 0;
    float inLoop = local;
    if (d > 0) {
        loop = int(std::floor(local / d));
        if (loops_ >= 0 && loop >= loops_) {
            // With d = 2 and 3 loops, local 6 gives floor 3; this shows loop 2 at its end instead
            // of a fourth loop at 0.
            loop = loops_ - 1;
            inLoop = d;
        } else {
            inLoop = local - float(loop) * d;
        }
    } else {
        inLoop = 0;
    }
    if (loop != lastLoop_ && lastLoop_ >= 0 && loopType_ == LoopType::Restart) {
        // A new loop starts over from the captured start.
        rewind();
        prevLocal = -1;
    }
    lastLoop_ = loop;
    bool forward = !(loopType_ == LoopType::Yoyo && (loop % 2) == 1);
    float prevInLoop = prevLocal < 0 ? -1 : (d > 0 ? prevLocal - float(loop) * d : 0);
    if (forward) {
        apply(inLoop, prevInLoop, true);
    } else {
        // Mirrored time: with d = 2, inLoop 0.5 shows 1.5. d + 1 lies past the end, the backward
        // counterpart of -1.
        apply(d - inLoop, prevInLoop < 0 ? d + 1 : d - prevInLoop, false);
    }
    if (onUpdate_) onUpdate_();
}

} // namespace engine
