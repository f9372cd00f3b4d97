#pragma once
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

// Moves a position along straight segments through points, at constant speed along the path
// (the ease warps the distance travelled, not each segment). The start is the position at start.
class PathTween : public Tween {
public:
    PathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> points,
              float duration);

protected:
    void startup() override;
    void apply(float loopTime, float prevLoopTime, bool forward) override;
    void rewind() override;

private:
    Vec3 pointAt(float distance) const;
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    std::vector<Vec3> points_; // start first, after startup
    std::vector<float> cumulative_;
    float length_ = 0;
};

} // namespace engine
