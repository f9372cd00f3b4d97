#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Tweens on one timeline: append (after everything so far), join (with the last appended),
// insert (at a time), intervals and callbacks. A nested tween leaves the runner and is driven by
// the sequence; its own completion callback still runs when the timeline passes its end.
class Sequence : public Tween {
public:
    Sequence();
    Sequence* append(const TweenPtr& tween);
    Sequence* join(const TweenPtr& tween);
    Sequence* insert(float atSeconds, const TweenPtr& tween);
    // The same for the result of a settings chain (a tween made by Tweens).
    Sequence* append(Tween* tween) { return append(tween ? tween->shared_from_this() : TweenPtr()); }
    Sequence* join(Tween* tween) { return join(tween ? tween->shared_from_this() : TweenPtr()); }
    Sequence* insert(float atSeconds, Tween* tween) {
        return insert(atSeconds, tween ? tween->shared_from_this() : TweenPtr());
    }
    Sequence* appendInterval(float seconds);
    Sequence* appendCallback(std::function<void()> fn);
    Sequence* insertCallback(float atSeconds, std::function<void()> fn);
    float duration() const override { return length_; }
    // Also given to every member without a motion of its own, now and as they are added.
    Tween* setMotion(Motion motion) override;

protected:
    void apply(float loopTime, float prevLoopTime, bool forward) override;
    void rewind() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;
        std::function<void()> callback;
    };
    void add(float start, const TweenPtr& tween);
    std::vector<Item> items_;
    float length_ = 0;
    float lastStart_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace engine
