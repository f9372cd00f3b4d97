#pragma once
#include "platform/input/GestureRecognizer.h"

namespace engine {

// Between minTouches and maxTouches fingers moving together. Began once their centroid has moved
// movementThresholdCm from where they went down; then Changed in every frame it moves, with
// deltaPosition = the centroid's movement since the previous update (screen pixels); Ended when the
// finger count leaves the range. A finger added or lifted inside the range does not jump the centroid.
class PanGesture : public GestureRecognizer {
public:
    int minTouches = 1;
    int maxTouches = 1;
    float movementThresholdCm = 0.5f;

    // Screen pixels since the previous update (since the press in the Began update).
    Vec2 deltaPosition() const { return delta_; }

protected:
    void touchBegan(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void frameUpdate() override;
    bool resetsWithTouchesDown() const override { return true; }
    void reset() override;

private:
    bool inRange() const { return int(touches_.size()) >= minTouches && int(touches_.size()) <= maxTouches; }
    Vec2 start_, previous_, delta_;
};

} // namespace engine
