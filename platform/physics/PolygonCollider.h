#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/OutlineTracer.h"

namespace engine {

class Sprite;

// One or more closed outlines in local units. Added to a node whose SpriteRenderer shows a sprite and
// given no paths, it traces the sprite's alpha outline when it wakes.
class PolygonCollider : public Collider {
public:
    // Outlines in local units, before offset.
    std::vector<Path> paths;
    OutlineTracer::Options traceOptions;

    std::vector<Path> localPaths() const override;
    // Replaces the outlines with the sprite's traced alpha outline; false (paths left empty) when the
    // sprite has no pixels or no opaque part.
    bool setFromSprite(const Sprite& sprite);
    // The same from the node's SpriteRenderer (after its sprite changed).
    bool refreshFromSpriteRenderer();
    size_t vertexCount() const;

protected:
    void awake() override;
};

} // namespace engine
