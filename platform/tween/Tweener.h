#pragma once
#include "platform/tween/Tween.h"

#include <array>
#include <functional>

namespace engine {

// Up to four floats moved together from a start (read when the tween starts) to an end value.
struct TweenValue {
    std::array<float, 4> v{};
};

// A tween of one property: a getter read at start, a setter applied every step.
class Tweener : public Tween {
public:
    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;
    enum class AngleMode { None, Shortest, FullTurn };

    Tweener(Getter getter, Setter setter, TweenValue to, float duration, int components);
    // Starts from this value instead of the current one (applied at start).
    Tweener* from(TweenValue start);
    // For rotations: Shortest takes each angle the short way round; FullTurn moves numerically.
    Tweener* setAngleMode(AngleMode mode);
    const TweenValue& startValue() const { return start_; }
    const TweenValue& endValue() const { return end_; }

protected:
    void startup() override;
    void apply(float loopTime, float prevLoopTime, bool forward) override;
    void rewind() override;

private:
    Getter getter_;
    Setter setter_;
    TweenValue start_, end_, target_;
    int components_;
    bool hasFrom_ = false;
    AngleMode angleMode_ = AngleMode::None;
};

} // namespace engine
