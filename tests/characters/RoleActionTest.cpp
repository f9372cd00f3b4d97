/*
 * Follows a character through its states: idle, walk, play, tap, mission, the wait for the story
 * and the automatic test run. A test first installs an action table with actions(), then spawns
 * the character and steps time with runFor, runUntil or frames. Results are read from actionState,
 * the playing animation, the bubble text and the events sent. The table has to be there before
 * time runs, since the character takes its next target from it.
 */
#include "CharacterFixture.h"

#include "characters/PositionRenderSorter.h"
#include "core/GameDataMgr.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

using namespace engine;
using namespace charactertest;

namespace {

using RoleActionTest = CharacterTest;

TEST_F(RoleActionTest, AFreshCharacterIdlesFiveSecondsThenWalksArrivesPlaysWithABubbleAndIdles) {
    actions(spot(3));
    RoleAction* role = spawn({-1, 0, 0});
    EXPECT_EQ(role->actionState, ActionState::Idle);
    EXPECT_EQ(playing(role), "daiji");
    runFor(4.9);
    EXPECT_EQ(role->actionState, ActionState::Idle) << "the first choice comes 5 s after creation";
    // Only 0.3 s are allowed on top of the 4.9 already run, which pins the change to the 5 s mark.
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Moving; }, 0.3));
    EXPECT_EQ(role->restState, RestState::Stroll) << "the only target is a stroll spot";
    EXPECT_EQ(playing(role), "zou");
    // The animation's time scale is the walking speed divided by walkAnimGroundSpeed. It has to
    // return to 1 on arrival, or the next animation would play at the walk's pace.
    EXPECT_FLOAT_EQ(role->animController->mySkg->timeScale(), 0.3f / role->walkAnimGroundSpeed)
        << "the walk keeps pace with the ground speed";
    runFor(1);
    EXPECT_GT(role->node().localScale().x, 0) << "walking right faces right";

    // 3.5 units at 0.3 units a second, arriving 0.5 short.
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Play; }, 12));
    EXPECT_NEAR(role->node().position().x, 2.5f, 0.05f);
    EXPECT_EQ(playing(role), "kaixin");
    EXPECT_EQ(role->animController->mySkg->timeScale(), 1);
    EXPECT_EQ(bubbleText(), "spot text");
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Idle; }, 3));
    EXPECT_EQ(playing(role), "daiji");
    // The wait after an action is 10 s, twice the first one, and info is cleared so that the
    // finished target is not kept.
    EXPECT_FLOAT_EQ(role->waitTime, 10);
    EXPECT_FALSE(role->info);
}

TEST_F(RoleActionTest, ATapDuringAWalkPlaysWhereItStandsThenTheSameWalkResumes) {
    actions(spot(4));
    RoleAction* role = spawn({-3, 0, 0});
    role->waitTime = 0;
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Moving; }, 0.2));
    runFor(1);
    role->OnClickRoleCallback();
    EXPECT_EQ(role->actionState, ActionState::DoAction);
    // tempState keeps the state the tap broke into, and the character returns to it when the
    // animation ends. info still holds the same target, so the walk goes on and stops at 3.5, half
    // a unit short of the spot at 4.
    EXPECT_EQ(role->tempState, ActionState::Moving);
    EXPECT_EQ(playing(role), "dianji1");
    EXPECT_EQ(bubbleText(), "tapped");
    const float stoppedAt = role->node().position().x;
    runFor(0.5);
    EXPECT_NEAR(role->node().position().x, stoppedAt, 1e-4f) << "it stands still while it plays";
    role->OnClickRoleCallback();
    EXPECT_EQ(playing(role), "dianji1") << "a tap while the tap animation plays does nothing";

    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Moving; }, 2));
    EXPECT_EQ(role->info->name, "spot");
    EXPECT_FALSE(role->isDoAction);
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Play; }, 30));
    EXPECT_NEAR(role->node().position().x, 3.5f, 0.05f);
}

TEST_F(RoleActionTest, TapsAreIgnoredDuringMissionsGamesAndTheTutorial) {
    actions(spot(3));
    RoleAction* role = spawn();
    for (ActionState state : {ActionState::MissionPlay, ActionState::Game, ActionState::FirstEnterGame}) {
        role->SetRoleState(state);
        role->OnClickRoleCallback();
        frames();
        EXPECT_EQ(role->actionState, state) << actionStateName(state);
        EXPECT_FALSE(role->isDoAction);
    }
}

TEST_F(RoleActionTest, AFinishedTaskPlaysItsAnimationAndBubbleThenAsksForTheDaysStory) {
    actions(spot(3), piece(1));
    GameDataMgr::Instance().SetCurDay(2);
    std::vector<std::string> days;
    MesCallBack::ShowDialogueUIEvent.add([&](const std::string& day) { days.push_back(day); });
    RoleAction* role = spawn();
    role->SetPos("1piece");
    EXPECT_EQ(role->actionState, ActionState::MissionPlay);
    EXPECT_FALSE(agentOf(role)->enabled()) << "placed at the piece with its agent off";
    EXPECT_NEAR(role->node().position().x, 1, 1e-4f);
    // 12 s is longer than both idle waits, 5 and 10 s, so a character still on its daily round
    // would have moved by now.
    runFor(12);
    EXPECT_EQ(role->actionState, ActionState::MissionPlay) << "it waits there until reset";

    role->SetRoleDialogue("1piece", false);
    EXPECT_EQ(playing(role), "huanhu");
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::WaitDelay; }, 3));
    EXPECT_EQ(bubbleText(), "piece done");
    EXPECT_TRUE(days.empty());
    // The delay starts when the animation ends. Running 1.4 s without an event and then allowing
    // 0.3 s more brackets the story's 1.5 s from both sides.
    runFor(1.4);
    EXPECT_TRUE(days.empty()) << "1.5 s before the story";
    ASSERT_TRUE(runUntil([&] { return !days.empty(); }, 0.3));
    EXPECT_EQ(days, std::vector<std::string>{"2"});
    EXPECT_EQ(role->actionState, ActionState::MissionPlay);

    role->ResetRoleState();
    EXPECT_EQ(role->actionState, ActionState::Idle);
    EXPECT_TRUE(agentOf(role)->enabled());
    EXPECT_FLOAT_EQ(role->agent->velocitySpeed, 0.3f);
}

TEST_F(RoleActionTest, ATapWhileWaitingForTheStoryPlaysAndIdlesWithoutTheStory) {
    actions(spot(3), piece(1));
    int stories = 0;
    MesCallBack::ShowDialogueUIEvent.add([&](const std::string&) { ++stories; });
    RoleAction* role = spawn();
    role->SetRoleDialogue("1piece", false);
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::WaitDelay; }, 3));
    // The tap replaces WaitDelay, and unlike an interrupted walk the wait is not taken up again.
    // The 3 s run afterwards are twice the story's delay, so a timer left over would show.
    role->OnClickRoleCallback();
    EXPECT_EQ(role->actionState, ActionState::DoAction);
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Idle; }, 3));
    runFor(3);
    EXPECT_EQ(stories, 0);
}

TEST_F(RoleActionTest, AMissionOnAPieceWithoutAnActionGoesStraightToTheStory) {
    actions(spot(3));
    int stories = 0;
    MesCallBack::ShowDialogueUIEvent.add([&](const std::string&) { ++stories; });
    RoleAction* role = spawn();
    // With no record for the piece there is no animation or bubble to wait for, so the event goes
    // out within this call: the count is read before a frame has run.
    role->SetRoleDialogue("unknown", false);
    EXPECT_TRUE(logged("info == null"));
    EXPECT_EQ(stories, 1) << "the home's input waits for the story";
    RoleAction* other = spawn();
    other->SetPos("unknown");
    EXPECT_EQ(other->actionState, ActionState::Idle) << "no piece: nothing changes";
}

TEST_F(RoleActionTest, WithNothingToDoTheCharacterStandsStillAndSaysWhy) {
    actions("");
    RoleAction* role = spawn();
    // A zero wait forces a choice on the next frame, and the empty table offers no target.
    role->waitTime = 0;
    frames();
    EXPECT_EQ(role->actionState, ActionState::None);
    EXPECT_TRUE(logged("this info is Null,please check Config"));
    runFor(2);
    EXPECT_EQ(role->actionState, ActionState::None);
}

TEST_F(RoleActionTest, TheFloorZoneUnderTheCharacterSetsItsDrawOrderBase) {
    actions(spot(3));
    RoleAction* role = spawn();
    struct Case {
        const char* zone;
        int base;
    } cases[] = {{"1lou_ground", 3000}, {"2lou_ground", 2002}, {"3lou_ground", 1000},
                 {"13", 1000},          {"21", 2002},          {"stairs_ground1", 3000}};
    // Each zone covers 4 by 4 units around the origin and is destroyed before the next one is
    // made, so two zones never compete and the name alone decides the base.
    for (const Case& c : cases) {
        Node* zone = Node::create(c.zone);
        zone->setLayer(LayerMask::nameToLayer("ground"));
        zone->addComponent<BoxCollider>()->size = {4, 4};
        frames();
        EXPECT_EQ(role->renderOrder->sortingOrderBase, c.base) << c.zone;
        zone->destroy();
        frames();
    }
    // The last zone set the base to 3000, and that stays although the zone is gone. The height 0.4
    // is rounded up to 1, which gives 2999.
    role->node().setPosition({0, 0.4f, 0});
    frames();
    EXPECT_EQ(role->animController->mySkg->sortingOrder, 3000 - 1) << "base minus the height, rounded up";
}

TEST_F(RoleActionTest, TheAutomaticTestWalksToEveryQueuedSpotInTurn) {
    actions(spot(1) + "," + R"({"id": 1, "name": "second", "pos": "200,800", "animName": "kaixin",
                                "dialogueKey": "spot", "room": 1, "type": 1})");
    RoleAction* role = spawn();
    role->testType = TestType::Automatic;
    role->type = 1;
    role->restType = RestState::Stroll;
    role->isSetOK = true;
    frames(2);
    EXPECT_EQ(role->actionState, ActionState::Moving);
    // Between two targets the state goes back to Test with info cleared. Waiting for that moment
    // first shows that the first spot was finished before "second" is looked for.
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Test && !role->info; }, 10));
    ASSERT_TRUE(runUntil([&] { return role->info && role->info->name == "second"; }, 1));
    ASSERT_TRUE(runUntil([&] { return role->actionState == ActionState::Idle; }, 30)) << "the queue runs dry";
}

} // namespace
