#pragma once
#include "platform/input/GestureRecognizer.h"

namespace engine {

// Two fingers changing their distance. Began once the distance has changed by thresholdCm; then
// Changed in every frame it changes, with scaleFactor = current distance / distance at the previous
// update (above 1 when the fingers spread); Ended when fewer than two fingers remain. Further fingers
// are ignored. The desktop wheel and right-drag feed it through Input's simulated pointers.
class PinchGesture : public GestureRecognizer {
public:
    float thresholdCm = 0.1f;

    float scaleFactor() const { return scale_; }

protected:
    void touchBegan(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void frameUpdate() override;
    bool resetsWithTouchesDown() const override { return true; }
    void reset() override;

private:
    float distance() const;
    float start_ = 0, previous_ = 0, scale_ = 1;
};

} // namespace engine
