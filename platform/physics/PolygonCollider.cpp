/*
 * Traces a sprite's outline into the collider's paths, on waking or on request, and hands the
 * paths out moved by the offset. The stored paths stay unshifted, so a changed offset needs no new
 * trace.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"

namespace engine {

std::vector<Collider::Path> PolygonCollider::localPaths() const {
    if (offset == Vec2{}) return paths;
    auto shifted = paths;
    // Only the copy moves, so calls don't add up: with offset (3, 0), a stored (1, 2) comes out as
    // (4, 2) every time.
    for (auto& path : shifted)
        for (auto& p : path)
            p += offset;
    return shifted;
}

bool PolygonCollider::setFromSprite(const Sprite& sprite) {
    paths = OutlineTracer::traceSprite(sprite, traceOptions);
    if (paths.empty()) {
        Log::warning("PHYSICS",
                     "sprite \"" + sprite.name() +
                         "\" has no opaque pixels to outline; the collider stays empty (check its alpha)");
        return false;
    }
    return true;
}

bool PolygonCollider::refreshFromSpriteRenderer() {
    auto* renderer = node().getComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) {
        // Drops the old outline, which would otherwise outlast the sprite it was traced from.
        paths.clear();
        return false;
    }
    return setFromSprite(*renderer->sprite);
}

size_t PolygonCollider::vertexCount() const {
    size_t n = 0;
    for (const auto& p : paths)
        n += p.size();
    return n;
}

void PolygonCollider::awake() {
    // Paths already set are kept, even when the node shows a sprite.
    if (paths.empty()) {
        auto* renderer = node().getComponent<SpriteRenderer>();
        if (renderer && renderer->sprite) setFromSprite(*renderer->sprite);
    }
}

} // namespace engine
