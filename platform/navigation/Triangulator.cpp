/*
 * Clips ears from a ring of indices into the outline. triangulate first drops repeated points and
 * turns the ring counter-clockwise, then walks it and cuts off each convex corner whose triangle
 * holds no other ring point, until three indices are left. signedArea decides the winding, and the
 * ear test depends on it: a positive cross marks a convex corner only in a counter-clockwise ring.
 */
#include "platform/navigation/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of triangle oab: positive when b lies left of the line from o to a, 0 when
// collinear. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edges of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

float Triangulator::signedArea(const std::vector<Vec2>& outline) {
    double area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(area / 2);
}

std::vector<Triangulator::Triangle> Triangulator::triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> ring;
    for (int i = 0; i < int(outline.size()); ++i)
        if (ring.empty() || !(outline[size_t(ring.back())] == outline[size_t(i)])) ring.push_back(i);
    // An outline closed by repeating its first point would leave a zero-length edge, so that copy
    // goes too.
    while (ring.size() > 1 && outline[size_t(ring.front())] == outline[size_t(ring.back())])
        ring.pop_back();

    std::vector<Triangle> out;
    if (ring.size() < 3) return out;
    std::vector<Vec2> pts;
    pts.reserve(ring.size());
    for (int i : ring)
        pts.push_back(outline[size_t(i)]);
    if (signedArea(pts) < 0) std::reverse(ring.begin(), ring.end());

    auto at = [&](size_t k) { return outline[size_t(ring[k])]; };
    // Corners passed since the last removal. After a full lap without an ear, collinear corners
    // may be dropped; past two laps clipping gives up.
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        const Vec2 a = at(prev), b = at(i), c = at(next);
        const float turn = cross(a, b, c);
        bool ear = turn > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            if (k == prev || k == i || k == next) continue;
            const Vec2 p = at(k);
            // A reflex vertex touching the ear blocks it; one that merely repeats a corner does not.
            if (p == a || p == b || p == c) continue;
            if (inTriangle(p, a, b, c)) ear = false;
        }
        if (ear) {
            out.push_back({ring[prev], ring[i], ring[next]});
            ring.erase(ring.begin() + long(i));
            if (i >= ring.size()) i = 0;
            guard = 0;
        } else if (std::fabs(turn) < 1e-9f && guard >= n) {
            // Only collinear points left around here: drop the middle one.
            ring.erase(ring.begin() + long(i));
            if (i >= ring.size()) i = 0;
            guard = 0;
        } else {
            i = (i + 1) % n;
            if (++guard > 2 * n) return out; // no ear: the outline crosses itself
        }
    }
    // The last three may be collinear, and then add no triangle.
    if (cross(at(0), at(1), at(2)) > 0) out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

} // namespace engine
