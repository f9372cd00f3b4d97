#include "platform/physics/Physics.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/OutlineTracer.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "support/EngineTest.h"

#include <SDL.h>

using namespace engine;

namespace {

// A 40 x 40 picture whose opaque part is an L: the left column (x < 10) and the bottom row (y < 10),
// rows counted from the bottom.
std::shared_ptr<Texture> lShapeTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int row = 0; row < 40; ++row)
        for (int x = 0; x < 40; ++x) {
            int y = 39 - row; // surface rows run from the top
            bool opaque = x < 10 || y < 10;
            px[row * (s->pitch / 4) + x] = opaque ? 0xFF336699u : 0x00000000u;
        }
    return Texture::adoptSurface(s);
}

class PhysicsTest : public mira::test::EngineTest {
protected:
    BoxCollider* box(const char* name, Vec2 pos, Vec2 size, int order = 0, Node* parent = nullptr) {
        Node* n = Node::create(name, parent);
        n->setLocalPosition({pos.x, pos.y, 0});
        n->addComponent<SpriteRenderer>()->sortingOrder = order;
        auto* c = n->addComponent<BoxCollider>();
        c->size = size;
        return c;
    }
};

TEST_F(PhysicsTest, SpriteOutlineOfAnLShapeHitsTheArmsAndMissesTheNotch) {
    Node* n = Node::create("sofa");
    auto* r = n->addComponent<SpriteRenderer>();
    // 40 pixels at 20 pixels per unit: 2 x 2 units, pivot at the lower-left corner.
    r->sprite = Sprite::create(lShapeTexture(), {0, 0, 40, 40}, {0, 0}, 20.0f, "L");
    auto* poly = n->addComponent<PolygonCollider>();
    ASSERT_EQ(poly->paths.size(), 1u);
    EXPECT_EQ(poly->vertexCount(), 6u); // an L has six corners
    EXPECT_NEAR(OutlineTracer::signedArea(poly->paths[0]), (400.0f + 300.0f) / 400.0f, 1e-4f);

    n->setLocalPosition({10, 5, 0});
    struct Case {
        Vec2 local;
        bool hit;
    } cases[] = {
        {{0.2f, 1.8f}, true},                           // top of the upright arm
        {{1.8f, 0.2f}, true},                           // end of the foot
        {{0.25f, 0.25f}, true}, {{1.0f, 1.0f}, false},  // inside the notch
        {{1.9f, 1.9f}, false},  {{-0.1f, 0.2f}, false}, // outside the picture
    };
    for (const auto& c : cases) {
        Vec2 world = Vec2{10, 5} + c.local;
        EXPECT_EQ(Physics::overlapPoint(world) == poly, c.hit) << c.local.x << "," << c.local.y;
    }
    // Scaled and rotated by the node: the foot now points up.
    n->setLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics::overlapPoint(Vec2{10 - 0.2f, 5 + 1.8f}), poly);
    EXPECT_EQ(Physics::overlapPoint(Vec2{10 + 0.2f, 5 + 1.8f}), nullptr);
}

TEST(OutlineTracerTest, IslandsHolesAndCornerTouchingPixels) {
    // 6 x 6 mask: a ring (3 x 3 square with a hole), and a single pixel touching another by a corner.
    std::vector<uint8_t> a(36, 0);
    auto set = [&](int x, int y) { a[size_t(y) * 6 + size_t(x)] = 255; };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (!(x == 1 && y == 1)) set(x, y);
    set(4, 4);
    set(5, 5);
    OutlineTracer::Options o;
    o.minAreaPixels = 0.5f;
    o.tolerancePixels = 0;
    auto paths = OutlineTracer::trace(a, 6, 6, o);
    ASSERT_EQ(paths.size(), 4u); // ring outside, ring hole, two separate pixels
    int holes = 0;
    for (auto& p : paths)
        holes += OutlineTracer::signedArea(p) < 0;
    EXPECT_EQ(holes, 1);
    // Specks of one pixel (the hole and both corner pixels) are dropped by default.
    EXPECT_EQ(OutlineTracer::trace(a, 6, 6).size(), 1u);
}

TEST(OutlineTracerTest, SimplifiesARoundShapeWithinTheVertexCap) {
    const int n = 128;
    std::vector<uint8_t> a(size_t(n * n), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = float(x) + 0.5f - 64, dy = float(y) + 0.5f - 64;
            if (dx * dx + dy * dy < 60.0f * 60.0f) a[size_t(y) * size_t(n) + size_t(x)] = 200;
        }
    OutlineTracer::Options o;
    o.maxVerticesPerPath = 24;
    auto paths = OutlineTracer::trace(a, n, n, o);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_LE(paths[0].size(), 24u);
    EXPECT_GE(paths[0].size(), 8u);
    EXPECT_NEAR(OutlineTracer::signedArea(paths[0]), 3.14159f * 3600.0f, 3.14159f * 3600.0f * 0.08f);
}

TEST_F(PhysicsTest, OverlapPointPicksTheTopMostBySortingOrderThenHierarchy) {
    auto* low = box("low", {0, 0}, {2, 2}, 5);
    auto* high = box("high", {0.5f, 0}, {2, 2}, 9);
    auto* laterSameOrder = box("later", {0, 0.5f}, {2, 2}, 5);
    EXPECT_EQ(Physics::overlapPoint({0.2f, 0.2f}), high);
    auto all = Physics::overlapPointAll({0.2f, 0.2f});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], high);
    EXPECT_EQ(all[1], laterSameOrder);
    EXPECT_EQ(all[2], low);
    // A child is drawn after its parent; inactive nodes are not hit.
    auto* child = box("child", {0, -0.6f}, {0.6f, 0.6f}, 5, &low->node());
    EXPECT_EQ(Physics::overlapPoint({0, -0.7f}), high);
    high->node().setActive(false);
    EXPECT_EQ(Physics::overlapPoint({0, -0.7f}), child);
    child->setEnabled(false);
    EXPECT_EQ(Physics::overlapPoint({0, -0.7f}), low);
}

TEST_F(PhysicsTest, ASkeletonIsHitAtItsDrawOrderAboveTheSpritesItStandsBefore) {
    box("sofa", {0, 0}, {2, 2}, 3009);
    Node* body = Node::create("body");
    body->addComponent<SkeletonRenderer>()->sortingOrder = 3010;
    auto* character = body->addComponent<BoxCollider>();
    EXPECT_EQ(Physics::overlapPoint({0.2f, 0.2f}), character);
    body->getComponent<SkeletonRenderer>()->sortingOrder = 3008;
    EXPECT_NE(Physics::overlapPoint({0.2f, 0.2f}), character) << "behind the sofa, the sofa takes the touch";
}

TEST_F(PhysicsTest, LayerMasksFilterQueries) {
    auto* floor = box("1loudiban1", {0, 0}, {4, 1});
    floor->node().setLayer(LayerMask::nameToLayer("ground"));
    auto* sofa = box("sofa", {0, 0}, {1, 1}, 3);
    EXPECT_EQ(Physics::overlapPoint({0, 0}), sofa);
    EXPECT_EQ(Physics::overlapPoint({0, 0}, LayerMask::getMask({"ground"})), floor);
    EXPECT_EQ(Physics::overlapPoint({0, 0}, LayerMask::getMask({"mainscene"})), nullptr);
    EXPECT_EQ(LayerMask::nameToLayer("no such layer"), -1);
}

TEST_F(PhysicsTest, OverlapBoxFindsCollidersTouchingARotatedBox) {
    auto* floor = box("floor", {0, 0}, {2, 2});
    struct Case {
        Vec2 center, size;
        float angle;
        bool hit;
    } cases[] = {
        {{0, 0}, {0.2f, 0.2f}, 0, true},     // wholly inside
        {{0, 0}, {10, 10}, 0, true},         // wholly around
        {{1.05f, 0}, {0.2f, 0.2f}, 0, true}, // across the edge
        {{1.2f, 0}, {0.2f, 0.2f}, 0, false},
        // A long thin box beside the corner misses upright and reaches it when turned by 45 degrees.
        {{1.6f, 1.6f}, {2.0f, 0.1f}, 0, false},
        {{1.6f, 1.6f}, {2.0f, 0.1f}, 45, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Physics::overlapBox(c.center, c.size, c.angle) == floor, c.hit)
            << c.center.x << "," << c.center.y << " angle " << c.angle;
}

TEST_F(PhysicsTest, RaycastAtAPointAndAlongARay) {
    auto* wall = box("wall", {5, 0}, {1, 4});
    auto under = Physics::raycast({5, 1}, {0, 0});
    EXPECT_EQ(under.collider, wall);
    EXPECT_FLOAT_EQ(under.distance, 0);
    EXPECT_FALSE(Physics::raycast({0, 0}, {1, 0}));
    auto along = Physics::raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(along);
    EXPECT_NEAR(along.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(along.point.x, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::raycast({0, 0}, {1, 0}, 4));
}

} // namespace
