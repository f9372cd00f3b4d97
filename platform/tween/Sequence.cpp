/*
 * Plays tweens and callbacks on one shared timeline. The building calls place items at a start
 * time and grow length_, and apply passes the movement from prevT to t on to the items it touches.
 * Going forward it runs items in the order added, going back in reverse, without callbacks.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sequence::Sequence() : Tween(0) {
    ease_ = EaseType::Linear;
}

void Sequence::add(float start, const TweenPtr& tween) {
    if (!tween) return;
    tween->nested_ = true;
    if (motion_ != Motion::Plain && tween->motion() == Motion::Plain) tween->setMotion(motion_);
    // Killing by target reaches a sequence through its first member's target.
    if (!target() && tween->target()) setTarget(tween->target());
    float full = tween->fullDuration();
    if (!std::isfinite(full)) full = tween->delay() + tween->duration(); // endless loops play once
    items_.push_back({start, tween, nullptr});
    length_ = std::max(length_, start + full);
}

Tween* Sequence::setMotion(Motion motion) {
    for (Item& item : items_)
        if (item.tween && item.tween->motion() == Motion::Plain) item.tween->setMotion(motion);
    return Tween::setMotion(motion);
}

Sequence* Sequence::append(const TweenPtr& tween) {
    // Saved before add grows length_, so join can start alongside. Append 1 s, join 2 s, and the
    // next append starts at 2.
    lastStart_ = length_;
    add(length_, tween);
    return this;
}

Sequence* Sequence::join(const TweenPtr& tween) {
    add(lastStart_, tween);
    return this;
}

Sequence* Sequence::insert(float atSeconds, const TweenPtr& tween) {
    add(std::max(0.0f, atSeconds), tween);
    return this;
}

Sequence* Sequence::appendInterval(float seconds) {
    lastStart_ = length_;
    length_ += std::max(0.0f, seconds);
    return this;
}

// Leaves lastStart_ alone, so a join after it still runs alongside the last appended step.
Sequence* Sequence::appendCallback(std::function<void()> fn) {
    items_.push_back({length_, nullptr, std::move(fn)});
    return this;
}

Sequence* Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
    items_.push_back({std::max(0.0f, atSeconds), nullptr, std::move(fn)});
    return this;
}

void Sequence::apply(float t, float prevT, bool forward) {
    if (forward) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (!it.tween) {
                // Fires when the step crosses start: for a start of 0.5, moving from 0.4 to 0.6
                // fires and the next step does not. A callback at 0 needs a negative prevT.
                if (it.callback && (prevT < it.start || (prevT < 0 && it.start == 0)) && t >= it.start) {
                    // The copy keeps the function alive if the call grows items_ and moves its
                    // elements.
                    auto fn = it.callback;
                    fn();
                }
                continue;
            }
            float full = it.tween->fullDuration();
            if (!std::isfinite(full)) full = it.tween->delay() + it.tween->duration();
            float end = it.start + full;
            // Only items the timeline moved through are touched.
            if (t < it.start || (prevT >= end && it.tween->isComplete())) continue;
            it.tween->goTo(std::min(t - it.start, full), prevT - it.start);
            if (t >= end) it.tween->fireComplete();
        }
    } else {
        // Last to first, so where items change the same value, the earliest one has the final
        // word.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (!it.tween) continue;
            float full = it.tween->fullDuration();
            if (!std::isfinite(full)) full = it.tween->delay() + it.tween->duration();
            float end = it.start + full;
            if (prevT < it.start && t < it.start) continue;
            if (t > end && prevT > end) continue;
            it.tween->goTo(std::clamp(t - it.start, 0.0f, full), prevT - it.start);
        }
    }
}

void Sequence::rewind() {
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->restart();
}

} // namespace engine
