#pragma once
#include "platform/navigation/NavMesh.h"

#include <cmath>
#include <vector>

namespace mira::test::nav {

using Polygon = engine::NavMesh::Polygon;

// A room 10 x 10 with a wall reaching down from the top to y = 3 between x = 3 and x = 7: the
// left and right arms of the U join only below the wall.
inline std::vector<Polygon> uOutline() {
    return {{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}};
}
// From (1.5, 9) to (8.5, 9) around the foot of the wall, kept 0.1 off it by the agent radius.
inline const float uPathLength = 2 * std::hypot(1.4f, 6.1f) + 4.2f;

// The same U as three overlapping rectangles, wound clockwise.
inline std::vector<Polygon> uOverlappingRectangles() {
    return {{{0, 0}, {0, 10}, {3, 10}, {3, 0}},
            {{0, 0}, {0, 3}, {10, 3}, {10, 0}},
            {{7, 0}, {7, 10}, {10, 10}, {10, 0}}};
}

// Walkable polygons shaped like the home's: three floor bands, two stairs sharing their end edges
// with the bands they join.
inline const char* homeDocument() {
    return R"({"floors": [
        {"name": "1l", "polygons": [[[-5.5, -11.0], [5.5, -11.0], [5.5, -9.5], [-5.5, -9.5]]]},
        {"name": "2l", "polygons": [[[-5.5, -3.6], [5.5, -3.6], [5.5, -2.0], [-5.5, -2.0]]]},
        {"name": "3l", "polygons": [[[-5.5, 3.9], [5.5, 3.9], [5.5, 5.5], [-5.5, 5.5]]]}],
      "stairs": [
        {"name": "1louti", "from": "1l", "to": "2l",
         "polygons": [[[3.0, -9.5], [4.0, -9.5], [5.5, -3.6], [4.5, -3.6]]]},
        {"name": "2louti", "from": "2l", "to": "3l",
         "polygons": [[[-4.0, -2.0], [-3.0, -2.0], [-4.5, 3.9], [-5.5, 3.9]]]}]})";
}

} // namespace mira::test::nav
