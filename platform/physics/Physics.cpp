/*
 * Answers point, box and ray queries by scanning the list of enabled colliders, with no spatial
 * index. Each query filters by eligible, tests geometry in world space or through the collider's
 * own point test, and settles ties with isAbove. That ordering compares hit order first and
 * hierarchy position second, so all the queries agree on which collider is on top. A ray first
 * asks the point query about its origin and looks at edges only when nothing lies there.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
using Path = Collider::Path;

// Position in draw order: the scene's place, then sibling indices from the root down.
std::vector<int> hierarchyKey(const Node& node) {
    // Keys compare element by element, so a parent's key is a prefix of its child's and the child
    // ranks above it: {0, 2, 1} is greater than {0, 2}. A root node adds no sibling index of its
    // own.
    std::vector<int> key;
    for (const Node* n = &node; n && n->parent(); n = n->parent())
        key.push_back(n->siblingIndex());
    int sceneIndex = 0;
    if (Engine::exists() && node.scene()) {
        auto scenes = Engine::current().scenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == node.scene()) sceneIndex = int(i);
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

bool eligible(const Collider& c, unsigned mask) {
    return c.isActiveAndEnabled() && !c.isPendingDestroy() && LayerMask::contains(mask, c.node().layer());
}

std::vector<Collider*> sortTopFirst(std::vector<Collider*> hits) {
    // Stable, so colliders that tie completely stay in the order they were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](Collider* a, Collider* b) { return Physics::isAbove(*a, *b); });
    return hits;
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Each orient value tells on which side of one segment an end of the other lies; opposite signs on
// both segments mean a true crossing. For (0,0)-(2,2) and (0,2)-(2,0) they are -4, 4, 4 and -4.
bool segmentsIntersect(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    auto orient = [](Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - a); };
    auto onSegment = [](Vec2 a, Vec2 b, Vec2 p) {
        return std::min(a.x, b.x) - 1e-6f <= p.x && p.x <= std::max(a.x, b.x) + 1e-6f &&
               std::min(a.y, b.y) - 1e-6f <= p.y && p.y <= std::max(a.y, b.y) + 1e-6f;
    };
    float d1 = orient(q1, q2, p1), d2 = orient(q1, q2, p2), d3 = orient(p1, p2, q1), d4 = orient(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero means the end lies on the other segment's line, so it touches only if it is also
    // within that segment's extent.
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
           (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

// Crossings are toggled over all paths together, which is what makes a point in a hole count as
// outside.
bool containsEvenOdd(const std::vector<Path>& paths, Vec2 p) {
    bool inside = false;
    for (const auto& path : paths)
        for (size_t i = 0, n = path.size(), j = n - 1; n >= 3 && i < n; j = i++) {
            Vec2 a = path[i], b = path[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    return inside;
}

bool shapesOverlap(const std::vector<Path>& a, const std::vector<Path>& b) {
    for (const auto& pa : a)
        for (size_t i = 0, n = pa.size(); i < n; ++i)
            for (const auto& pb : b)
                for (size_t j = 0, m = pb.size(); j < m; ++j)
                    if (segmentsIntersect(pa[i], pa[(i + 1) % n], pb[j], pb[(j + 1) % m])) return true;
    // No edges cross: one lies wholly inside the other, or they are apart.
    for (const auto& pa : a)
        if (!pa.empty() && containsEvenOdd(b, pa.front())) return true;
    // Both directions are needed: the test above finds a inside b, this one b inside a.
    for (const auto& pb : b)
        if (!pb.empty() && containsEvenOdd(a, pb.front())) return true;
    return false;
}

// Inclusive, so shapes that merely touch get as far as the exact test, which counts touching as
// overlap.
bool boundsOverlap(Rect a, Rect b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}
} // namespace

// False both ways for a full tie, as the sort requires of its comparison.
bool Physics::isAbove(const Collider& a, const Collider& b) {
    int oa = a.effectiveHitOrder(), ob = b.effectiveHitOrder();
    if (oa != ob) return oa > ob;
    return hierarchyKey(a.node()) > hierarchyKey(b.node());
}

std::vector<Collider*> Physics::overlapPointAll(Vec2 world, unsigned layerMask) {
    std::vector<Collider*> hits;
    for (Collider* c : Collider::all())
        if (eligible(*c, layerMask) && c->overlapPoint(world)) hits.push_back(c);
    return sortTopFirst(std::move(hits));
}

Collider* Physics::overlapPoint(Vec2 world, unsigned layerMask) {
    Collider* best = nullptr;
    // One pass without sorting; on a full tie the earlier enabled collider stays, matching the
    // front of overlapPointAll.
    for (Collider* c : Collider::all())
        if (eligible(*c, layerMask) && c->overlapPoint(world) && (!best || isAbove(*c, *best))) best = c;
    return best;
}

std::vector<Collider*> Physics::overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                              unsigned layerMask) {
    Affine2 m = Affine2::trs(center, angleDegrees, {1, 1});
    Vec2 h = size * 0.5f;
    std::vector<Path> box{
        {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}), m.apply({-h.x, h.y})}};
    Rect boxBounds = Rect::fromCenter(center, {0, 0});
    {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (Vec2 p : box[0]) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
        // Bounds of the turned corners, not of size: a 2 by 2 box at 45 degrees spans about 2.83
        // each way.
        boxBounds = {minX, minY, maxX - minX, maxY - minY};
    }
    std::vector<Collider*> hits;
    for (Collider* c : Collider::all()) {
        if (!eligible(*c, layerMask)) continue;
        auto paths = c->worldPaths();
        Rect cb = c->worldBounds();
        // The cheap bounds check spares distant colliders the comparison of every edge pair.
        if (paths.empty() || !boundsOverlap(cb, boxBounds)) continue;
        if (shapesOverlap(box, paths)) hits.push_back(c);
    }
    return sortTopFirst(std::move(hits));
}

Collider* Physics::overlapBox(Vec2 center, Vec2 size, float angleDegrees, unsigned layerMask) {
    auto hits = overlapBoxAll(center, size, angleDegrees, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask) {
    RaycastHit hit;
    // A start inside a collider ends the query with distance 0, even if another edge lies ahead.
    if (Collider* c = overlapPoint(origin, layerMask)) {
        hit.collider = c;
        hit.point = origin;
        return hit;
    }
    Vec2 dir = direction.normalized();
    // A zero distance or direction has no ray to follow, so only the origin test above counts.
    if (distance <= 0 || dir == Vec2{}) return hit;
    Vec2 end = origin + dir * distance;
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : Collider::all()) {
        if (!eligible(*c, layerMask)) continue;
        for (const auto& path : c->worldPaths())
            for (size_t i = 0, n = path.size(); n >= 2 && i < n; ++i) {
                Vec2 a = path[i], b = path[(i + 1) % n];
                Vec2 r = end - origin, s = b - a;
                float denom = cross(r, s);
                // A parallel edge has no single crossing point, and dividing by its near-zero
                // denom would give useless values.
                if (std::fabs(denom) < 1e-12f) continue;
                // t is the fraction along the ray and u along the edge; both must lie in 0..1.
                // From (0,0) to the right for 10, the edge (4,-1)-(4,1) gives denom 20, t 0.4 and
                // u 0.5, so the hit is at distance 4.
                float t = cross(a - origin, s) / denom, u = cross(a - origin, r) / denom;
                if (t < 0 || t > 1 || u < 0 || u > 1) continue;
                float d = t * distance;
                // The nearest crossing wins whatever the hit order, which decides only between
                // equal distances.
                if (d < best || (d == best && hit.collider && isAbove(*c, *hit.collider))) {
                    best = d;
                    hit.collider = c;
                    hit.point = origin + dir * d;
                    hit.distance = d;
                }
            }
    }
    return hit;
}

} // namespace engine
