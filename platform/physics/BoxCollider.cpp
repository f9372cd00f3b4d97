/*
 * Builds the box's single outline: four corners around offset, counter-clockwise for a positive
 * size.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

std::vector<Collider::Path> BoxCollider::localPaths() const {
    Vec2 h = size * 0.5f;
    return {{offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
             offset + Vec2{-h.x, h.y}}};
}

} // namespace engine
