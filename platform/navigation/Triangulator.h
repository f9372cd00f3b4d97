#pragma once
#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace engine {

// Splits simple polygons (convex or concave, either winding) into triangles by ear clipping.
class Triangulator {
public:
    using Triangle = std::array<int, 3>;

    // Triangles as indices into outline, counter-clockwise. Repeated consecutive points are skipped;
    // a self-intersecting outline yields the triangles found before clipping got stuck.
    static std::vector<Triangle> triangulate(const std::vector<Vec2>& outline);
    // Positive for counter-clockwise outlines (x right, y up).
    static float signedArea(const std::vector<Vec2>& outline);
};

} // namespace engine
