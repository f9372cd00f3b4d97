#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Collider;

// On a camera's node: lets pointers that hit no UI reach the world colliders seen by that camera
// (its culling mask and eventMask). Disabling the component is the touch switch of the camera.
class PhysicsRaycaster : public Component {
public:
    unsigned eventMask = ~0u;

    // The top-most collider under a screen point (pixels, origin bottom left), or null.
    Collider* raycast(Vec2 screen) const;
};

} // namespace engine
