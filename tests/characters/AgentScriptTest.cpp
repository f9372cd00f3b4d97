/*
 * Checks how a character walks to a target, which way it faces and when its callbacks run. Each
 * test loads a table with one spot, spawns a character, sets its state to None and then drives it
 * directly. Orders go in through the role or its agent script, game time is stepped by hand, and
 * the results are read from the node's position and scale, the script's fields and a call counter.
 */
#include "CharacterFixture.h"

using namespace engine;
using namespace charactertest;

namespace {

using AgentScriptTest = CharacterTest;

TEST_F(AgentScriptTest, ATargetCloserThanTheArrivalDistanceCompletesOnTheFirstStepFacingNormal) {
    actions(spot(3));
    RoleAction* role = spawn();
    role->SetRoleState(ActionState::None);
    AgentScript* script = role->agent.get();
    // The node starts mirrored, so that the return to normal facing on arrival can be seen.
    role->node().setLocalScale({-1, 1, 1});
    int arrived = 0;
    // The target is 0.4 away, inside the arrival distance of about 0.5 that the longer walk below
    // shows by stopping at 3.5 for a target at 4.
    script->SetTarget({0.4f, 0, 0}, true, [&] { ++arrived; });
    engine().step(0.02);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(script->allowMoving);
    EXPECT_EQ(script->direction, 1);
    EXPECT_GT(role->node().localScale().x, 0);
    runFor(1);
    EXPECT_EQ(arrived, 1) << "once";
}

TEST_F(AgentScriptTest, SwitchingTheAgentOffFreezesTheWalkAndOnResumesIt) {
    actions(spot(3));
    RoleAction* role = spawn({-4, 0, 0});
    role->SetRoleState(ActionState::None);
    AgentScript* script = role->agent.get();
    int arrived = 0;
    role->SetRoleGoToTarget({4, 0, 0}, [&] { ++arrived; });
    runFor(1);
    const float x = role->node().position().x;
    EXPECT_NEAR(x, -3, 0.1f) << "one unit a second";
    role->SetRoleNavmeshState(false);
    runFor(2);
    EXPECT_FLOAT_EQ(role->node().position().x, x);
    // The walk is only suspended: the script still counts as moving, which lets it go on without a
    // new order.
    EXPECT_TRUE(script->allowMoving);
    role->SetRoleNavmeshState(true);
    // About 6.5 units remain from x = -3 to 3.5, so at one unit a second the walk fits into the 8
    // seconds allowed.
    ASSERT_TRUE(runUntil([&] { return arrived == 1; }, 8));
    EXPECT_NEAR(role->node().position().x, 3.5f, 0.05f);
}

TEST_F(AgentScriptTest, ATargetOffTheWalkableAreaEndsTheWalkAtItsNearestPoint) {
    actions(spot(3));
    RoleAction* role = spawn();
    role->SetRoleState(ActionState::None);
    int arrived = 0;
    // The strip ends at y = 1, so the target at y = 6 is out of reach, yet the callback must still
    // come or whoever waits for it would hang.
    role->SetRoleGoToTarget({2, 6, 0}, [&] { ++arrived; });
    ASSERT_TRUE(runUntil([&] { return arrived == 1; }, 10));
    EXPECT_TRUE(logged("is off the walkable area"));
    EXPECT_NEAR(role->node().position().x, 2, 0.2f);
    EXPECT_NEAR(role->node().position().y, 0.9f, 0.15f) << "the strip's edge, less the agent's radius";
}

TEST_F(AgentScriptTest, FacingFollowsTheWayItWalks) {
    actions(spot(3));
    RoleAction* role = spawn();
    role->SetRoleState(ActionState::None);
    AgentScript* script = role->agent.get();
    // The larger component of the move decides: (1, -0.1) faces 1 and (0.1, -1) faces -1. A move
    // along one axis alone keeps the old facing, as {1, 0} shows by staying at -1.
    struct Case {
        Vec2 move;
        int before, after;
    } cases[] = {
        {{1, 1}, -1, 1},     {{-1, -1}, 1, -1},   {{1, -0.1f}, -1, 1}, {{0.1f, -1}, 1, -1},
        {{-1, 0.1f}, 1, -1}, {{-0.1f, 1}, -1, 1}, {{1, 0}, -1, -1},    {{0, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        script->allowMoving = true;
        script->direction = c.before;
        // The script compares the node with this remembered position, so it is set to the present
        // place before the node is shifted by a hundredth of the case's move.
        script->currentPos = role->node().localPosition();
        role->SetRoleNavmeshState(false); // nothing else moves the node
        role->node().setLocalPosition(script->currentPos + Vec3{c.move.x * 0.01f, c.move.y * 0.01f, 0});
        frames();
        EXPECT_EQ(script->direction, c.after) << c.move.x << ", " << c.move.y;
        EXPECT_EQ(role->node().localScale().x > 0, c.after > 0);
    }
}

TEST_F(AgentScriptTest, OneShotAnimationsCallBackOnceAndLoopsNever) {
    actions(spot(3));
    RoleAction* role = spawn();
    role->SetRoleState(ActionState::None);
    int calls = 0;
    role->SetRoleDoAnimByName("daiji", true, [&] { ++calls; });
    runFor(5);
    EXPECT_EQ(calls, 0) << "a loop completes each pass but never calls back";
    role->SetRoleDoAnimByName("dianji1", false, [&] { ++calls; });
    runFor(3);
    EXPECT_EQ(calls, 1);

    // An animation the skeleton lacks counts as played on the next frame; a newer one cancels that.
    role->SetRoleDoAnimByName("no-such-dance", false, [&] { ++calls; });
    EXPECT_TRUE(logged("has no animation \"no-such-dance\""));
    frames(2);
    EXPECT_EQ(calls, 2);
    role->SetRoleDoAnimByName("no-such-dance", false, [&] { calls += 10; });
    role->SetRoleDoAnimByName("dianji2", false, [&] { ++calls; });
    runFor(3);
    // The cancelled callback would have added 10, so 3 shows that only the newer animation
    // reported back.
    EXPECT_EQ(calls, 3);
}

} // namespace
