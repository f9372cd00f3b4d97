#pragma once
#include "platform/input/GestureRecognizer.h"

namespace engine {

// One finger down and up again within maxMovement and timeLimit: Ended (Recognized) at the up, with
// screenPosition where it lifted. Moving too far, holding too long or a second finger: Failed.
class TapGesture : public GestureRecognizer {
public:
    float maxMovementCm = 0.5f;
    float timeLimitSeconds = 0.75f; // game time

protected:
    void touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void frameUpdate() override;

private:
    double startTime_ = 0;
    bool started_ = false;
};

} // namespace engine
