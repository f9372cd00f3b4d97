/*
 * Keeps the list of enabled colliders and turns their local outlines into world answers.
 * Subclasses supply localPaths; worldPaths moves those points out through the node's matrix, while
 * overlapPoint brings the query point in through its inverse. Nothing is cached, so a moved node
 * is seen by the next call.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Node.h"
#include "platform/ui/Drawable.h"
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Collider*>& registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

bool containsEvenOdd(const std::vector<Collider::Path>& paths, Vec2 p) {
    bool inside = false;
    for (const auto& path : paths) {
        size_t n = path.size();
        if (n < 3) continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            Vec2 a = path[i], b = path[j];
            // An edge counts when it straddles the point's height and crosses to its right. The
            // straddle test also rules out horizontal edges, whose division would be by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}
} // namespace

void Collider::onEnable() {
    registry().push_back(this);
}
void Collider::onDisable() {
    std::erase(registry(), this);
}

// This is the live list: enabling or disabling a collider while iterating over it invalidates the
// iteration.
const std::vector<Collider*>& Collider::all() {
    return registry();
}

std::vector<Collider::Path> Collider::worldPaths() const {
    auto paths = localPaths();
    Affine2 m = node().worldMatrix();
    for (auto& path : paths)
        for (auto& p : path)
            p = m.apply(p);
    return paths;
}

Rect Collider::worldBounds() const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    bool any = false;
    for (const auto& path : worldPaths())
        for (Vec2 p : path) {
            any = true;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    // The flag keeps the starting extremes from becoming a huge inverted rectangle when there are
    // no points.
    return any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
}

bool Collider::overlapPoint(Vec2 world) const {
    Affine2 m = node().worldMatrix();
    // A collapsed transform (scale 0) covers nothing.
    if (std::fabs(m.determinant()) < 1e-12f) return false;
    return containsEvenOdd(localPaths(), m.inverse().apply(world));
}

int Collider::effectiveHitOrder() const {
    if (hitOrder) return *hitOrder;
    if (auto* r = node().getComponent<SpriteRenderer>()) return r->sortingOrder;
    // Skeletons and other self-drawn things are found where they are drawn.
    if (auto* d = node().getComponent<Drawable>()) return d->drawOrder();
    return 0;
}

} // namespace engine
