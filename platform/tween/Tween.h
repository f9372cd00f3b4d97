#pragma once
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/MotionPolicy.h"

#include <functional>
#include <limits>
#include <memory>

namespace engine {

enum class LoopType { Restart, Yoyo };

// A timed change driven by the tween runner. Built by the factories of Tweens; chain settings right
// after creation: Tweens::scale(node, {1, 1, 1}, 0.3f)->setEase(EaseType::OutBack)->onComplete(fn).
// Its clock starts in the frame it was made, so it ends at creation time + delay + duration.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr float infinite = std::numeric_limits<float>::infinity();
    virtual ~Tween() = default;

    Tween* setEase(EaseType ease);
    Tween* setDelay(float seconds);
    // loops < 0: forever. Yoyo plays every second loop backwards.
    Tween* setLoops(int loops, LoopType type = LoopType::Restart);
    Tween* onComplete(std::function<void()> fn);
    Tween* onUpdate(std::function<void()> fn);
    // The object whose tweens Tweens::kill(object) stops; a tween whose target is gone ends quietly.
    Tween* setTarget(const Object* target);
    // What the tween shows under reduced motion (MotionPolicy); a sequence passes it on to the members
    // that have none of their own.
    virtual Tween* setMotion(Motion motion);

    const Object* target() const { return targetId_; }
    bool targetAlive() const { return !targetId_ || target_.get() != nullptr; }
    EaseType ease() const { return ease_; }
    Motion motion() const { return motion_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    // One loop, without the delay.
    virtual float duration() const { return duration_; }
    // Delay plus all loops; infinite for endless loops.
    float fullDuration() const;
    bool isAlive() const { return alive_; }
    bool isComplete() const { return complete_; }
    bool isNested() const { return nested_; }
    // Ends the tween; with complete it jumps to the end and runs its completion callback first.
    void kill(bool complete = false);

    // Runner and sequence interface: positions the tween at local time t (0..fullDuration), having
    // come from prevT (negative before the first step).
    void goTo(float t, float prevT);
    // Puts the tween back to its state at time 0 (values captured at its start are applied again),
    // ready to play again.
    void restart();
    void fireComplete();

protected:
    explicit Tween(float duration) : duration_(duration) {}
    // Called once, the first time the tween's time passes its delay: captures start values.
    virtual void startup() {}
    // Applies the state at loopFraction in [0, 1] of one loop (already eased for tweeners).
    virtual void apply(float loopTime, float prevLoopTime, bool forward) = 0;
    // Applies the captured start state again (only called after startup).
    virtual void rewind() {}

    // The fraction of its loop a tween shows at the fraction f of its time, under the motion policy.
    float shownFraction(float f) const { return MotionPolicy::shownFraction(motion_, ease_, f); }

    float duration_ = 0;
    EaseType ease_ = EaseType::Unset;
    Motion motion_ = Motion::Plain;

private:
    friend class TweenRunner;
    friend class Sequence;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::function<void()> onComplete_, onUpdate_;
    Handle<Object> target_;
    const Object* targetId_ = nullptr;
    bool alive_ = true;
    bool complete_ = false;
    bool started_ = false;
    bool nested_ = false;
    int lastLoop_ = -1;
    float elapsed_ = 0;
    long long createdFrame_ = -1;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace engine
