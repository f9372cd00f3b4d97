/*
 * Exercises polygon triangulation and the walkable mesh built on it, with plain geometry and no
 * running engine. Most cases build a mesh from polygons or parse one from JSON text, then ask it
 * for paths, closest points or slides and compare the answers with distances that can be worked
 * out by hand. Expected coordinates beside a wall include the 0.1 that the mesh keeps clear of its
 * outline. Documents that cannot be used are judged by two things together: an empty mesh and the
 * number of log lines, which a scoped log sink collects.
 */
#include "platform/navigation/NavMesh.h"
#include "platform/core/Log.h"
#include "platform/navigation/Triangulator.h"

#include "NavFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
namespace nav = mira::test::nav;

namespace {

// Every point of every segment lies on the mesh.
void expectSegmentsOnMesh(const NavMesh& mesh, const std::vector<Vec2>& points) {
    // Starting at 1 pairs each point with the one before it; a path of no points or one point
    // checks nothing.
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            // Both ends are included, so a segment gets 21 samples: one 10 units long is tested
            // every 0.5 units.
            Vec2 p = math::lerp(points[i - 1], points[i], float(k) / 20.0f);
            EXPECT_TRUE(mesh.isOnMesh(p, 0.02f))
                << "segment " << i << " leaves the mesh at " << p.x << "," << p.y;
        }
}

// Collects every log line above Info while it is in scope. The sink holds a pointer to this
// object, so the object must stay where it was created.
struct LogCapture {
    std::vector<std::string> warnings;
    // Declared after the vector because members are built in order: the list must exist before the
    // sink can be called.
    int id = Log::addSink([this](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) warnings.emplace_back(line);
    });
    // The destructor body runs before the members go, so the sink is gone before the vector it
    // writes to.
    ~LogCapture() { Log::removeSink(id); }
};

} // namespace

// A simple outline of n corners splits into n - 2 triangles. In the square the repeated {2, 2} is
// dropped but {1, 0} on the edge counts, so five corners give three triangles.
TEST(TriangulatorTest, ConcaveOutlinesOfEitherWindingAreCoveredExactly) {
    const std::vector<Vec2> u = nav::uOutline()[0];
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t triangles;
    } cases[] = {
        {"U, counter-clockwise", u, 6},
        {"U, clockwise", {u.rbegin(), u.rend()}, 6},
        {"square with a repeated corner and a point on an edge",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}},
         3},
    };
    for (const auto& c : cases) {
        auto tris = Triangulator::triangulate(c.outline);
        ASSERT_EQ(tris.size(), c.triangles) << c.name;
        float area = 0;
        for (const auto& t : tris) {
            // The indices refer to the caller's outline, repeated corners included. A positive
            // area means the triangle is counter-clockwise and not degenerate, even when the
            // outline was clockwise.
            float a = Triangulator::signedArea(
                {c.outline[size_t(t[0])], c.outline[size_t(t[1])], c.outline[size_t(t[2])]});
            EXPECT_GT(a, 0) << c.name;
            area += a;
        }
        // A clockwise outline has a negative signed area, hence the absolute value.
        EXPECT_NEAR(area, std::fabs(Triangulator::signedArea(c.outline)), 1e-4f) << c.name;
    }
}

TEST(NavMeshTest, PathInAUGoesAroundTheInnerWall) {
    struct Case {
        const char* name;
        std::vector<NavMesh::Polygon> polygons;
    } cases[] = {{"one concave outline", nav::uOutline()},
                 {"overlapping rectangles", nav::uOverlappingRectangles()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh = NavMesh::build(c.polygons);
        ASSERT_FALSE(mesh.empty());
        NavMesh::Path path = mesh.findPath({1.5f, 9}, {8.5f, 9});
        ASSERT_TRUE(path.complete);
        // Asserted before front() and back() are used, which need a point to be there.
        ASSERT_GE(path.points.size(), 4u); // down, around both corners of the wall, up
        EXPECT_NEAR(path.points.front().x, 1.5f, 1e-3f);
        EXPECT_NEAR(path.points.back().x, 8.5f, 1e-3f);
        float lowest = 10;
        for (Vec2 p : path.points)
            lowest = std::min(lowest, p.y);
        // The ends lie at y 9, so a path that cut through the wall would never get this low.
        EXPECT_LT(lowest, 3.0f);
        // Down one arm to the wall's foot, across, up the other, 0.1 off the wall: never 7 straight.
        EXPECT_NEAR(path.length(), nav::uPathLength, 0.2f);
        expectSegmentsOnMesh(mesh, path.points);
        EXPECT_FALSE(mesh.isOnMesh({5, 8})); // inside the wall
        EXPECT_TRUE(mesh.isOnMesh({5, 1.5f}));
    }
}

TEST(NavMeshTest, StairsConnectTheFloorsTheyTouch) {
    const std::vector<NavMesh::Polygon> floors = {{{0, 0}, {10, 0}, {10, 1.5f}, {0, 1.5f}},
                                                  {{0, 5}, {10, 5}, {10, 6.5f}, {0, 6.5f}}};
    // Its lower edge lies on the lower floor's top edge at y 1.5, its upper edge on the other
    // floor's bottom edge at y 5. Shared edges alone have to join the three.
    const NavMesh::Polygon stair = {{6, 1.5f}, {7, 1.5f}, {8.5f, 5}, {7.5f, 5}};
    const Vec2 below{1, 0.7f}, above{1, 5.7f};

    NavMesh apart = NavMesh::build(floors);
    ASSERT_FALSE(apart.empty());
    EXPECT_FALSE(apart.isConnected(below, above));
    // An unreachable goal still yields points, so callers must look at complete and not at whether
    // the path is empty.
    NavMesh::Path partial = apart.findPath(below, above);
    EXPECT_FALSE(partial.complete);
    ASSERT_FALSE(partial.points.empty());
    EXPECT_LT(partial.points.back().y, 1.5f); // as close as the lower floor gets

    auto joined = floors;
    joined.push_back(stair);
    NavMesh mesh = NavMesh::build(joined);
    ASSERT_TRUE(mesh.isConnected(below, above));
    NavMesh::Path path = mesh.findPath(below, above);
    EXPECT_TRUE(path.complete);
    expectSegmentsOnMesh(mesh, path.points);

    // The home's shape: the ground floor reaches the top floor over both stairs.
    NavMesh home = NavMesh::parse(nav::homeDocument());
    ASSERT_FALSE(home.empty());
    EXPECT_TRUE(home.isConnected({-4, -10.2f}, {4, 4.7f}));
    NavMesh::Path climb = home.findPath({-4, -10.2f}, {4, 4.7f});
    expectSegmentsOnMesh(home, climb.points);
}

TEST(NavMeshTest, PointsOffTheMeshSnapToTheClosestWalkablePoint) {
    NavMesh mesh = NavMesh::build(nav::uOutline());
    // Inside the wall the arms are 2 away; the agent radius keeps a further 0.1 off the wall.
    auto inWall = mesh.closestPoint({4.5f, 8});
    ASSERT_TRUE(inWall);
    EXPECT_NEAR(inWall->y, 8, 1e-3f);
    // The wall's left face is at x 3, and 0.1 of clearance gives 2.9.
    EXPECT_NEAR(inWall->x, 2.9f, 0.06f);
    auto outside = mesh.closestPoint({5, -4});
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->x, 5, 1e-3f);
    EXPECT_NEAR(outside->y, 0.1f, 0.06f);
    EXPECT_TRUE(mesh.isOnMesh(*outside));

    // A path toward an off-mesh point ends at that closest point.
    NavMesh::Path path = mesh.findPath({1.5f, 9}, {4.5f, 8});
    ASSERT_FALSE(path.points.empty());
    EXPECT_NEAR((path.points.back() - *inWall).length(), 0, 0.01f);

    // Walking into a wall slides along it and never leaves the mesh.
    Vec2 slid = mesh.moveAlongSurface({1.5f, 9}, {5, 9.5f});
    // The target lies inside the wall: x stops at 2.9 while y still gains on the starting 9.
    EXPECT_TRUE(mesh.isOnMesh(slid, 0.01f));
    EXPECT_NEAR(slid.x, 2.9f, 0.06f);
    EXPECT_GT(slid.y, 9.0f);
}

// The cases fail at successive stages: syntax, top-level shape, list types, single polygons, and
// lastly documents that are well formed but leave no area. The last strip is 0.1 high, less than
// the 0.1 of clearance needed on both sides.
TEST(NavMeshTest, BadDocumentsGiveAnEmptyMeshAndOneLogLine) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"floors\": [ oops"},
        {"not an object", "[[0, 0], [1, 0], [1, 1]]"},
        {"floors not a list", R"({"floors": 3})"},
        {"a polygon of two points", R"({"floors": [{"name": "1l", "polygons": [[[0, 0], [1, 1]]]}]})"},
        {"a point that is not a pair of numbers",
         R"({"floors": [{"polygons": [[[0, 0], [1, "a"], [1, 1]]]}]})"},
        {"nothing walkable", R"({"floors": [], "stairs": []})"},
        {"too thin for the agent", R"({"floors": [{"polygons": [[[0, 0], [5, 0], [5, 0.1], [0, 0.1]]]}]})"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count to one document's lines.
        LogCapture log;
        NavMesh mesh = NavMesh::parse(c.text);
        EXPECT_TRUE(mesh.empty()) << c.name;
        ASSERT_EQ(log.warnings.size(), 1u) << c.name;
        EXPECT_NE(log.warnings[0].find("NAVIGATION"), std::string::npos) << c.name;
        // Queries on an empty mesh must answer with nothing rather than fail.
        EXPECT_TRUE(mesh.findPath({0, 0}, {1, 1}).points.empty());
        EXPECT_FALSE(mesh.closestPoint({0, 0}));
        EXPECT_FALSE(mesh.isOnMesh({0, 0}));
    }
    LogCapture log;
    // A missing document behaves like a broken one: an empty mesh and a single warning.
    EXPECT_TRUE(NavMesh::load("Config/noSuchNavigation").empty());
    EXPECT_EQ(log.warnings.size(), 1u);
}
