#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A rectangle of size (local units) centred on the node's origin plus offset.
class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};

    std::vector<Path> localPaths() const override;
};

} // namespace engine
