/*
 * Moves a point along a polyline by turning eased time into distance travelled; startup must run
 * first, as it measures the path that apply and pointAt read.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>

namespace engine {

PathTween::PathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> points,
                     float duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), points_(std::move(points)) {}

void PathTween::startup() {
    // From the origin through (3,0,0) and (3,4,0), cumulative_ becomes 0, 3, 7.
    points_.insert(points_.begin(), getter_ ? getter_() : Vec3{});
    cumulative_.assign(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + Vec3::distance(points_[i - 1], points_[i]);
    length_ = cumulative_.back();
}

Vec3 PathTween::pointAt(float distance) const {
    if (points_.size() == 1 || length_ <= 0) return points_.back();
    // On that path, distance 5 finds index 2 and f = (5 - 3) / 4, giving (3,2,0). Distances below
    // 0 or past the length, from overshooting eases, hold the end points.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    if (it == cumulative_.end()) return points_.back();
    size_t i = size_t(it - cumulative_.begin());
    if (i == 0) return points_.front();
    float seg = cumulative_[i] - cumulative_[i - 1];
    float f = seg > 0 ? (distance - cumulative_[i - 1]) / seg : 1.0f;
    return math::lerp(points_[i - 1], points_[i], f);
}

void PathTween::apply(float loopTime, float, bool) {
    float d = duration();
    float f = shownFraction(d > 0 ? loopTime / d : 1.0f);
    Vec3 p = f >= 1.0f ? points_.back() : pointAt(Ease::evaluate(ease_, f) * length_);
    if (setter_) setter_(p);
}

void PathTween::rewind() {
    if (setter_ && !points_.empty()) setter_(points_.front());
}

} // namespace engine
