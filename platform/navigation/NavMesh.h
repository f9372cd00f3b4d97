#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A walkable area in the x-y plane, built with Recast from 2-D polygons and queried with Detour.
// Polygons may be concave and may touch or overlap: the walkable area is their union, so a stair
// polygon that touches two floors connects them. Detour works in x-z; the plane maps as
// (x, y) -> (x, 0, y). An empty mesh (failed build or load) is valid: every path fails.
class NavMesh {
public:
    using Polygon = std::vector<Vec2>;

    struct BuildSettings {
        // Rasterisation cell in world units: fine against rooms of 10 to 30 units and stairs of ~1.
        float cellSize = 0.05f;
        // The walkable area shrinks by this much from every wall (world units), rounded up to cells.
        float agentRadius = 0.1f;
    };

    // A straight path: the corner points from start to end, both included.
    struct Path {
        std::vector<Vec2> points;
        // False when end is not reachable: the points then lead to the closest reachable point.
        bool complete = false;
        float length() const;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // The union of polygons (world units). Empty, with one log line, when nothing walkable results.
    static NavMesh build(const std::vector<Polygon>& polygons, const BuildSettings& settings);
    static NavMesh build(const std::vector<Polygon>& polygons) { return build(polygons, BuildSettings{}); }
    // From the home's walkable-polygon document:
    // {"floors": [{"name", "polygons": [[[x, y], ...], ...]}], "stairs": [{"name", "from", "to",
    // "polygons"}]}.
    static NavMesh parse(std::string_view json, const BuildSettings& settings);
    static NavMesh parse(std::string_view json) { return parse(json, BuildSettings{}); }
    // parse() of the packaged text resource at path ("Config/navPolygons").
    static NavMesh load(std::string_view resourcePath, const BuildSettings& settings);
    static NavMesh load(std::string_view resourcePath) { return load(resourcePath, BuildSettings{}); }
    // The polygons of such a document; nothing (and one log line) when it is malformed.
    static std::optional<std::vector<Polygon>> parsePolygons(std::string_view json);

    bool empty() const;
    // Number of Detour polygons.
    int polygonCount() const;
    // Bounds of the walkable area (world units); empty rect for an empty mesh.
    Rect bounds() const;

    // Shortest straight path between the mesh points closest to start and end. No points when the
    // mesh is empty.
    Path findPath(Vec2 start, Vec2 end) const;
    // The walkable point closest to p; nothing on an empty mesh.
    std::optional<Vec2> closestPoint(Vec2 p) const;
    // True when p lies on the walkable area (within toleranceUnits).
    bool isOnMesh(Vec2 p, float toleranceUnits = 1e-3f) const;
    // Where a walker starting at from (moved onto the mesh first) ends when heading to to, sliding
    // along the walls it meets. Returns from on an empty mesh.
    Vec2 moveAlongSurface(Vec2 from, Vec2 to) const;
    // True when a and b are on one connected piece of the walkable area.
    bool isConnected(Vec2 a, Vec2 b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
