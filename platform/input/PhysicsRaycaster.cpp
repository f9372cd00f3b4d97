/*
 * Turns a screen point into a world point through the camera on the same node and returns the
 * collider there, or null when this component is inactive or that camera is missing or inactive.
 */
#include "platform/input/PhysicsRaycaster.h"

#include "platform/core/Node.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"

namespace engine {

Collider* PhysicsRaycaster::raycast(Vec2 screen) const {
    if (!isActiveAndEnabled()) return nullptr;
    auto* camera = node().getComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    Vec2 world = camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
    return Physics::overlapPoint(world, camera->cullingMask & eventMask);
}

} // namespace engine
