/*
 * Rasterises flat polygons into Recast cells, traces the covered area back into convex polygons
 * and hands these to Detour, whose mesh and query object answer the path and nearest-point calls.
 * Text goes through load, parse and parsePolygons into build; a failure on the way logs a warning
 * and gives a mesh without an Impl. Queries test for that Impl first, then snap their points onto
 * the mesh before asking Detour for a route. The query object keeps search state that even const
 * methods change, so one mesh must not be queried from two threads at once.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/navigation/Triangulator.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "NAVIGATION";
// Longest corridor of polygons a search can return; a longer one is cut short and counts as
// incomplete.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraightPoints = 256;
// Search nodes the query may use; a search that runs out of them ends with a partial path.
constexpr int kQueryNodes = 4096;
// Set on each polygon in build and asked for by the query filter, which skips polygons without it.
constexpr unsigned short kWalkFlag = 1;
// Everything lies at height 0; cells of this height keep the quantised mesh within 0.05 of it.
constexpr float kCellHeight = 0.05f;

// Recast objects come from its own allocator and must go back through the matching free function,
// so that function is part of the pointer's type.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

struct DetourMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

std::array<float, 3> toDetour(Vec2 p) {
    return {p.x, 0.0f, p.y};
}
// The height is dropped, so small offsets from Recast's quantised heights do not reach the caller.
Vec2 fromDetour(const float* v) {
    return {v[0], v[2]};
}

} // namespace

// The member order matters: query points into mesh and, being declared after it, is destroyed
// first.
struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter filter;
    Rect bounds;
    int polygons = 0;

    // Half extents that reach every polygon from anywhere in the bounds (and a margin around them).
    std::array<float, 3> searchExtents(Vec2 p) const {
        // With bounds from 0 to 10, p.x = 25 gives max(25, 15) + 1 = 26, a search from -1 to 51
        // that covers the whole width.
        float dx = std::max(std::fabs(p.x - bounds.xMin()), std::fabs(p.x - bounds.xMax())) + 1.0f;
        float dy = std::max(std::fabs(p.y - bounds.yMin()), std::fabs(p.y - bounds.yMax())) + 1.0f;
        return {dx, 1.0f, dy};
    }

    // Nearest polygon and the point on it closest to p.
    bool nearest(Vec2 p, dtPolyRef& ref, std::array<float, 3>& point) const {
        auto c = toDetour(p);
        auto ext = searchExtents(p);
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(c.data(), ext.data(), &filter, &ref, point.data())))
            return false;
        // Detour reports success with ref 0 when the search box holds no polygon, so the status
        // alone is not enough.
        return ref != 0;
    }
};

float NavMesh::Path::length() const {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i)
        total += (points[i] - points[i - 1]).length();
    return total;
}

// Defined here because the header sees Impl as an incomplete type, which unique_ptr cannot
// destroy.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Works in three stages: polygons to triangles, triangles to Recast's convex mesh, and that mesh
// to Detour data. impl_ is set at the very end, so each early return gives an empty mesh and not a
// half-built one.
NavMesh NavMesh::build(const std::vector<Polygon>& polygons, const BuildSettings& settings) {
    NavMesh result;
    // The cell size is a divisor below, so zero or a negative value falls back to the default.
    const float cs = settings.cellSize > 0 ? settings.cellSize : 0.05f;

    std::vector<float> verts;
    std::vector<int> tris;
    Rect box;
    bool any = false;
    for (const Polygon& poly : polygons) {
        auto triangles = Triangulator::triangulate(poly);
        // Skipped before its points are added, so a polygon without triangles does not widen the
        // box.
        if (triangles.empty()) continue;
        // Triangle indices count from the polygon's own first point, and base shifts them into the
        // shared list: after a first polygon of 4 points, triangle 0, 1, 2 of the second becomes
        // 4, 5, 6.
        const int base = int(verts.size() / 3);
        for (Vec2 p : poly) {
            verts.insert(verts.end(), {p.x, 0.0f, p.y});
            // The box starts as a single point at the first vertex, so it grows to cover the
            // polygons and does not take in the origin by accident.
            if (!any) {
                box = {p.x, p.y, 0, 0};
                any = true;
            }
            const float x0 = std::min(box.xMin(), p.x), y0 = std::min(box.yMin(), p.y);
            const float x1 = std::max(box.xMax(), p.x), y1 = std::max(box.yMax(), p.y);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        // Areas are given, not derived from slopes, so the winding does not matter to Recast.
        for (const auto& t : triangles)
            tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
    }
    if (tris.empty()) {
        Log::warning(kTag,
                     "no walkable polygon to build a mesh from; give at least one polygon of three points");
        return result;
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    // Both are counted in height cells: 3 * 0.05 = 0.15 units of headroom and a climb of 0.05.
    cfg.walkableHeight = 3;
    cfg.walkableClimb = 1;
    // The small subtraction keeps float error from adding a cell: 0.1 / 0.05 may come out just
    // above 2 and would round up to 3. A radius of 0.12 gives 2.4 and so 3 cells.
    cfg.walkableRadius = int(std::ceil(std::max(0.0f, settings.agentRadius) / cs - 1e-4f));
    // Zero leaves long border edges unsplit.
    cfg.maxEdgeLen = 0;
    // Contours may stray this many cells from the raster outline; a larger value saves polygons
    // but cuts corners.
    cfg.maxSimplificationError = 1.0f;
    // Counted in cells: an isolated region under 8 is dropped, and one under 400 is merged into a
    // neighbour where possible. At a cell size of 0.05 that is 0.02 and 1 square units.
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 400;
    // Detour stores polygons with a fixed number of vertex slots, and this is the most it accepts.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The flat mesh needs no height samples, but this Recast release reads out of bounds without them.
    cfg.detailSampleDist = 6 * cs;
    cfg.detailSampleMaxError = kCellHeight;
    // Leaves two empty cells around the shape, so its edge does not lie on the border of the grid.
    const float margin = 2 * cs;
    cfg.bmin[0] = box.xMin() - margin;
    cfg.bmin[1] = -0.5f;
    cfg.bmin[2] = box.yMin() - margin;
    cfg.bmax[0] = box.xMax() + margin;
    cfg.bmax[1] = 0.5f;
    cfg.bmax[2] = box.yMax() + margin;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's own log and timers; the warnings below report failures.
    rcContext ctx(false);
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each stage reads what an earlier one wrote, and && stops at the first failure. Overlapping
    // polygons become one area in the heightfield, where they fill the same cells. Erosion must
    // come before the distance field and the regions, so that these are made from the shrunken
    // area.
    const bool built =
        solid && chf && cset && pmesh && dmesh &&
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
        rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(),
                             int(areas.size()), *solid, cfg.walkableClimb) &&
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
        (cfg.walkableRadius == 0 || rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) &&
        rcBuildDistanceField(&ctx, *chf) &&
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
        rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
        rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // The stages can succeed with nothing left: a strip 0.2 wide loses 0.1 from both sides at
    // radius 0.1 and vanishes.
    if (!built || pmesh->npolys == 0) {
        Log::warning(kTag, "the walkable polygons leave no walkable area at cell size " + std::to_string(cs) +
                               " and agent radius " + std::to_string(settings.agentRadius) +
                               "; make them wider than twice the radius");
        return result;
    }
    // Recast leaves the flags at 0, which the query filter would reject, so no point would find a
    // polygon.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, while cfg holds them in cells: a radius of 2 cells
    // at 0.05 becomes 0.1.
    params.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree lets Detour find polygons near a point without testing them one by
    // one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::warning(kTag, "Detour refused the walkable area (" + std::to_string(pmesh->npolys) +
                               " polygons); use fewer or larger polygons or a coarser cell size");
        return result;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; until then this function has
    // to free it.
    if (!impl->mesh || !impl->query || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::warning(kTag, "Detour could not hold the walkable area; memory is short");
        return result;
    }
    // The mesh already owns data here, so on failure impl releases it and a dtFree would free it
    // twice.
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
        Log::warning(kTag, "Detour could not make a path query; memory is short");
        return result;
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    impl->polygons = pmesh->npolys;
    // Index 2 is Detour's z, which carries the plane's y; index 1 is the height and is left out.
    impl->bounds = {pmesh->bmin[0], pmesh->bmin[2], pmesh->bmax[0] - pmesh->bmin[0],
                    pmesh->bmax[2] - pmesh->bmin[2]};
    result.impl_ = std::move(impl);
    return result;
}

// All or nothing: the first bad entry refuses the whole document, so a caller does not get a home
// with some rooms missing.
std::optional<std::vector<NavMesh::Polygon>> NavMesh::parsePolygons(std::string_view json) {
    // The false turns off exceptions, so malformed text gives a discarded value that the next line
    // tests.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::warning(
            kTag, "walkable polygons are not a JSON object; expected {\"floors\": [...], \"stairs\": [...]}");
        return std::nullopt;
    }
    std::vector<Polygon> out;
    std::string problem;
    // Appends to out and, at the first bad entry, describes it in problem and stops; the code
    // after the calls tests problem.
    auto readGroup = [&](const char* key) {
        // One missing group is accepted; a document with neither is caught below by the test for
        // an empty out.
        if (!doc.contains(key)) return;
        const auto& group = doc[key];
        if (!group.is_array()) {
            problem = std::string("\"") + key + "\" is not a list";
            return;
        }
        for (const auto& area : group) {
            const std::string name = area.is_object() ? area.value("name", std::string("?")) : "?";
            if (!area.is_object() || !area.contains("polygons") || !area["polygons"].is_array()) {
                problem = std::string("an entry of \"") + key + "\" has no \"polygons\" list";
                return;
            }
            for (const auto& poly : area["polygons"]) {
                Polygon p;
                if (poly.is_array())
                    for (const auto& pt : poly) {
                        if (!pt.is_array() || pt.size() < 2 || !pt[0].is_number() || !pt[1].is_number()) {
                            // Clearing lets the size test below refuse a bad point too: [[0,0],
                            // [1,0], ["a",1], [1,1]] ends with 0 points and not with 2.
                            p.clear();
                            break;
                        }
                        p.push_back({pt[0].get<float>(), pt[1].get<float>()});
                    }
                if (p.size() < 3) {
                    problem = "a polygon of \"" + name + "\" is not a list of at least three [x, y] points";
                    return;
                }
                out.push_back(std::move(p));
            }
        }
    };
    readGroup("floors");
    // Skipped after a problem in the floors, so the log names the first one found.
    if (problem.empty()) readGroup("stairs");
    if (problem.empty() && out.empty()) problem = "no polygon in \"floors\" or \"stairs\"";
    if (!problem.empty()) {
        Log::warning(kTag, "walkable polygons refused: " + problem);
        return std::nullopt;
    }
    return out;
}

NavMesh NavMesh::parse(std::string_view json, const BuildSettings& settings) {
    auto polygons = parsePolygons(json);
    // Stays silent, as parsePolygons has already logged the reason.
    if (!polygons) return NavMesh();
    return build(*polygons, settings);
}

NavMesh NavMesh::load(std::string_view resourcePath, const BuildSettings& settings) {
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        Log::warning(kTag, "no walkable polygons at \"" + std::string(resourcePath) +
                               "\"; the art pipeline writes them (Config/navPolygons)");
        return NavMesh();
    }
    return parse(*text, settings);
}

// A moved-from mesh has no Impl either and so counts as empty.
bool NavMesh::empty() const {
    return !impl_;
}
int NavMesh::polygonCount() const {
    return impl_ ? impl_->polygons : 0;
}
Rect NavMesh::bounds() const {
    return impl_ ? impl_->bounds : Rect{};
}

// Detour first finds the corridor of polygons between the two snapped points, then
// findStraightPath pulls a line tight through it, which gives the corners. A start inside a wall
// therefore sets out from the nearest walkable point.
NavMesh::Path NavMesh::findPath(Vec2 start, Vec2 end) const {
    Path path;
    if (!impl_) return path;
    dtPolyRef startRef = 0, endRef = 0;
    std::array<float, 3> startPos{}, endPos{};
    if (!impl_->nearest(start, startRef, startPos) || !impl_->nearest(end, endRef, endPos)) return path;

    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status = impl_->query->findPath(startRef, endRef, startPos.data(), endPos.data(),
                                                   &impl_->filter, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // For an unreachable end Detour still succeeds, with a corridor to the polygon it found
    // nearest to the goal, so the last polygon tells whether the end was reached.
    path.complete = polys[size_t(polyCount - 1)] == endRef && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    if (!path.complete)
        // The walk ends in the last polygon reached: aim at its point closest to the destination.
        impl_->query->closestPointOnPoly(polys[size_t(polyCount - 1)], endPos.data(), endPos.data(), nullptr);

    std::array<float, std::size_t{kMaxStraightPoints} * 3> points{};
    int pointCount = 0;
    // A failure returns a fresh Path, since complete may already be true in the one being filled.
    if (dtStatusFailed(impl_->query->findStraightPath(startPos.data(), endPos.data(), polys.data(), polyCount,
                                                      points.data(), nullptr, nullptr, &pointCount,
                                                      kMaxStraightPoints)))
        return Path{};
    for (int i = 0; i < pointCount; ++i) {
        Vec2 p = fromDetour(&points[size_t(i) * 3]);
        // A repeated point would make a segment of no length: A, A, B is stored as A, B.
        if (path.points.empty() || !(path.points.back() == p)) path.points.push_back(p);
    }
    // A path that has points thus has at least two, which NavMeshAgent::plan takes as the sign of
    // a path.
    if (path.points.size() == 1) path.points.push_back(path.points.front()); // start and end coincide
    return path;
}

std::optional<Vec2> NavMesh::closestPoint(Vec2 p) const {
    if (!impl_) return std::nullopt;
    dtPolyRef ref = 0;
    std::array<float, 3> point{};
    if (!impl_->nearest(p, ref, point)) return std::nullopt;
    return fromDetour(point.data());
}

// A point inside the area can come back slightly off through rounding, hence the tolerance. On an
// empty mesh the answer is false.
bool NavMesh::isOnMesh(Vec2 p, float toleranceUnits) const {
    auto c = closestPoint(p);
    return c && (*c - p).length() <= toleranceUnits;
}

// A local move, not a search for a route: a wall stops the walker even where a way around it
// exists.
Vec2 NavMesh::moveAlongSurface(Vec2 from, Vec2 to) const {
    if (!impl_) return from;
    dtPolyRef ref = 0;
    std::array<float, 3> start{};
    if (!impl_->nearest(from, ref, start)) return from;
    const auto target = toDetour(to);
    std::array<float, 3> reached{};
    // Detour lists the polygons it crosses here; the list is not used.
    std::array<dtPolyRef, 16> visited{};
    int visitedCount = 0;
    // On failure the walker stays at the snapped start, which lies on the mesh even when from does
    // not.
    if (dtStatusFailed(impl_->query->moveAlongSurface(ref, start.data(), target.data(), &impl_->filter,
                                                      reached.data(), visited.data(), &visitedCount,
                                                      int(visited.size()))))
        return fromDetour(start.data());
    return fromDetour(reached.data());
}

// Plans a whole path, so it costs as much as findPath, and it is false on an empty mesh.
bool NavMesh::isConnected(Vec2 a, Vec2 b) const {
    return findPath(a, b).complete;
}

} // namespace engine
