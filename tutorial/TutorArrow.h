#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

// The guide's arrow: points along its direction at a target and bounces towards it for ever, the
// head squashing at each touch. Its first child carries the picture (drawn pointing up in the
// arrow's frame).
class TutorArrow : public engine::Component {
public:
    enum ArrowDirection { FaceUp = 0, FaceBot = 1, FaceBotRight = 2, FaceBotLeft = 3 };
    static constexpr float moveSeconds = 0.5f;
    static constexpr float squashSeconds = 0.1f;
    static constexpr float squashScaleY = 0.85f;

    // The unit-less direction of a value; unknown values point up.
    static engine::Vec2 directionOf(int arrowDirection);
    // The z rotation (degrees) that turns the node's up axis onto direction.
    static float rotationFor(engine::Vec2 direction);

    engine::Handle<engine::Node> SelfRect;
    engine::Vec2 startMovePos, endMovePos; // anchored positions
    engine::Vec2 faceDir;

    // Places the arrow offset.x before targetPos (anchored) and loops it to offset.y before it.
    void Show(engine::Vec2 targetPos, engine::Vec2 offset, int arrowDirection);

protected:
    void awake() override;
};
