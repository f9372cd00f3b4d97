/*
 * Advances the clocks of its tweens once per update and ends those that reach their full duration.
 * Killing only marks a tween dead; update drops dead and nested ones after its loop, so indices
 * hold while callbacks run.
 */
#include "platform/tween/TweenRunner.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TweenRunner::add(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame_ = Engine::exists() ? Engine::current().frameCount() : 0;
    tweens_.push_back(tween);
}

void TweenRunner::update(float deltaSeconds) {
    long long frame = Engine::exists() ? Engine::current().frameCount() : 0;
    // Index loop over the tweens present now; callbacks may add tweens (they start next frame).
    size_t n = tweens_.size();
    updating_ = true;
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        // The copied pointer keeps the tween valid if a callback adds tweens and the vector
        // reallocates.
        TweenPtr t = tweens_[i];
        if (!t->alive_ || t->nested_ || t->createdFrame_ >= frame) continue;
        // -1 marks the first step, so time 0 itself counts as newly reached.
        float prev = t->started_ || t->elapsed_ > 0 ? t->elapsed_ : -1.0f;
        t->elapsed_ += deltaSeconds;
        float full = t->fullDuration();
        // Float steps may fall a hair short of the end: that frame ends the tween exactly.
        bool ends = std::isfinite(full) && t->elapsed_ >= full - 1e-5f;
        float pos = ends ? full : t->elapsed_;
        t->goTo(pos, prev);
        // goTo may have ended the tween, through a lost target or an update callback; then no
        // completion is due.
        if (t->alive_ && ends) {
            t->fireComplete();
            t->alive_ = false;
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->alive_ || t->nested_; });
}

int TweenRunner::kill(const Object* target, bool complete) {
    int count = 0;
    // Indexed, with the size read anew, because completion callbacks may add tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];
        if (t->alive_ && !t->nested_ && t->targetId_ == target) {
            t->kill(complete);
            ++count;
        }
    }
    return count;
}

void TweenRunner::killAll() {
    for (auto& t : tweens_)
        t->alive_ = false;
    // During update the loop still walks the vector, so its own clean-up removes the dead entries.
    if (!updating_) tweens_.clear();
}

int TweenRunner::countOf(const Object* target) const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [target](const TweenPtr& t) {
        return t->alive_ && !t->nested_ && t->targetId_ == target;
    }));
}

} // namespace engine
