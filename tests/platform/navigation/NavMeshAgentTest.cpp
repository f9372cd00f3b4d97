#include "platform/navigation/NavMeshAgent.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/EngineTest.h"

#include "NavFixtures.h"

#include <memory>
#include <vector>

using namespace engine;
namespace nav = mira::test::nav;

namespace {

// Sets the agent's velocity from its desired direction every physics step, as the game's walker
// does, and records where the agent stood.
class Walker : public Component {
public:
    NavMeshAgent* agent = nullptr;
    float unitsPerSecond = 2.0f;
    std::vector<Vec2> visited;

protected:
    void fixedUpdate() override {
        if (!agent) return;
        agent->velocity = agent->desiredVelocity().normalized() * unitsPerSecond;
        visited.push_back(node().localPosition().xy());
    }
};

class NavMeshAgentTest : public mira::test::EngineTest {
protected:
    std::shared_ptr<NavMesh> mesh;
    NavMeshAgent* agent = nullptr;
    Walker* walker = nullptr;

    void makeWorld(const std::vector<NavMesh::Polygon>& polygons, Vec2 start, Vec2 surfaceAt = {}) {
        mesh = std::make_shared<NavMesh>(NavMesh::build(polygons));
        Node* ground = Node::create("navmesh");
        ground->setLocalPosition({surfaceAt, 0});
        ground->addComponent<NavMeshSurface>()->mesh = mesh;
        Node* role = Node::create("role");
        role->setLocalPosition({start, 3});
        agent = role->addComponent<NavMeshAgent>();
        agent->speed = 0.3f;
        walker = role->addComponent<Walker>();
        walker->agent = agent;
        frames(1);
    }
    Vec2 position() const { return agent->node().localPosition().xy(); }
    // Game time until the agent is within its stopping distance, or -1 after limitSeconds.
    double timeToArrive(double limitSeconds) {
        const double start = engine().time();
        while (engine().time() - start < limitSeconds) {
            frames(1);
            if (agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance + 1e-3f)
                return engine().time() - start;
        }
        return -1;
    }
};

} // namespace

TEST_F(NavMeshAgentTest, WalksAroundTheWallInTheExpectedTimeAndStopsShort) {
    makeWorld(nav::uOutline(), {101.5f, 59}, {100, 50}); // the surface node moves the whole mesh
    agent->stoppingDistance = 0.5f;
    const Vec2 end{108.5f, 59};
    ASSERT_TRUE(agent->setDestination({end, 0}));
    ASSERT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    const float length = agent->remainingDistance();
    EXPECT_NEAR(length, nav::uPathLength, 0.2f);

    const double expected = (length - 0.5f) / walker->unitsPerSecond;
    const double took = timeToArrive(30);
    // Late by a few physics steps at most: the walker's velocity applies from the next step, a step
    // at each corner ends against the wall, and arrival is seen at a frame.
    EXPECT_NEAR(took, expected, 0.08);
    runFor(1);
    EXPECT_NEAR((position() - end).length(), 0.5f, 0.05f);
    EXPECT_EQ(agent->desiredVelocity(), Vec3{});
    EXPECT_FLOAT_EQ(agent->node().localPosition().z, 3); // z is the caller's
    for (Vec2 p : walker->visited)
        ASSERT_TRUE(mesh->isOnMesh(p - Vec2{100, 50}, 0.02f)) << p.x << "," << p.y;
}

TEST_F(NavMeshAgentTest, DisabledOrStoppedAgentsHoldStillAndResumeLater) {
    struct Case {
        const char* name;
        void (*freeze)(NavMeshAgent&);
        void (*release)(NavMeshAgent&);
    } cases[] = {
        {"disabled", [](NavMeshAgent& a) { a.setEnabled(false); },
         [](NavMeshAgent& a) { a.setEnabled(true); }},
        {"stopped", [](NavMeshAgent& a) { a.isStopped = true; },
         [](NavMeshAgent& a) { a.isStopped = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({{{0, 0}, {20, 0}, {20, 2}, {0, 2}}}, {1, 1});
        agent->setDestination({15, 1, 0});
        runFor(1);
        const Vec2 held = position();
        EXPECT_NEAR(held.x, 3, 0.1f);
        c.freeze(*agent);
        runFor(2);
        EXPECT_EQ(position(), held);
        c.release(*agent);
        EXPECT_NEAR(timeToArrive(10), (15 - held.x) / 2, 0.05);
        EXPECT_NEAR(position().x, 15, 0.01f);
        agent->node().destroy();
        frames(1);
    }
}

TEST_F(NavMeshAgentTest, MovedFromOutsideItReplansFromWhereItWasPut) {
    makeWorld(nav::uOutline(), {1.5f, 9});
    agent->setDestination({8.5f, 9, 0});
    runFor(0.5);
    agent->setEnabled(false);
    agent->node().setLocalPosition({8.5f, 1.5f, 3});
    agent->setEnabled(true);
    frames(1);
    // From the bottom right the way is straight up the right arm.
    ASSERT_EQ(agent->corners().size(), 1u);
    EXPECT_NEAR(agent->remainingDistance(), 7.5f, 0.05f);
    EXPECT_GT(timeToArrive(5), 0);
}

TEST_F(NavMeshAgentTest, OffMeshDestinationsEndAtTheClosestPoint) {
    makeWorld({{{0, 0}, {20, 0}, {20, 2}, {0, 2}}}, {1, 1});
    agent->setDestination({5, 20, 0});
    const Vec3 dest = agent->destination();
    EXPECT_NEAR(dest.x, 5, 1e-3f);
    EXPECT_NEAR(dest.y, 1.9f, 0.06f);
    EXPECT_GT(timeToArrive(10), 0);
    EXPECT_NEAR((position() - dest.xy()).length(), 0, 0.01f);

    // Placed off the mesh, the agent is put onto it before it walks.
    agent->node().setLocalPosition({10, -3, 0});
    frames(1);
    EXPECT_TRUE(mesh->isOnMesh(position(), 0.01f));
}

TEST_F(NavMeshAgentTest, WithAccelerationItSteersItselfAndWithoutAMeshItStays) {
    makeWorld({{{0, 0}, {20, 0}, {20, 2}, {0, 2}}}, {1, 1});
    walker->agent = nullptr; // nobody sets the velocity
    agent->speed = 2;
    agent->acceleration = 4; // full speed after 0.5 s
    agent->setDestination({11, 1, 0});
    // 0.5 s speeding up over 0.5 units, then 9.5 units at full speed.
    EXPECT_NEAR(timeToArrive(10), 0.5 + 9.5 / 2, 0.06);

    auto* surface = NavMeshSurface::current();
    ASSERT_NE(surface, nullptr);
    surface->mesh = std::make_shared<NavMesh>();
    walker->agent = agent;
    agent->velocity = {1, 0, 0};
    const Vec2 held = position();
    EXPECT_FALSE(agent->setDestination({2, 1, 0}));
    runFor(1);
    EXPECT_EQ(position(), held);
}
