#pragma once
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

#include <vector>

namespace engine {

class Collider;

// What a ray met: the collider, the world point where the ray entered it and the distance along the
// ray (0 when the ray starts inside).
struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// 2-D queries over every enabled collider on an active node whose node's layer is in the mask.
// "Top-most" means the highest hit order (the node's sprite sorting order), ties to the one later in
// the hierarchy (drawn last).
class Physics {
public:
    // The top-most collider under a world point, or null.
    static Collider* overlapPoint(Vec2 world, unsigned layerMask = LayerMask::everything);
    // Every collider under the point, top-most first.
    static std::vector<Collider*> overlapPointAll(Vec2 world, unsigned layerMask = LayerMask::everything);
    // The top-most collider that overlaps a box (centre and size in world units, angle in degrees).
    static Collider* overlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                unsigned layerMask = LayerMask::everything);
    static std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                unsigned layerMask = LayerMask::everything);
    // The nearest collider along a ray (direction need not be normalised; distance in world units).
    // Distance 0 asks what lies under the origin: the top-most collider there.
    static RaycastHit raycast(Vec2 origin, Vec2 direction, float distance = 0,
                              unsigned layerMask = LayerMask::everything);

    // True when a is drawn above b (the order used for "top-most").
    static bool isAbove(const Collider& a, const Collider& b);
};

} // namespace engine
