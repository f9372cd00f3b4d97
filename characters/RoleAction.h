#pragma once
#include "characters/ActionBase.h"
#include "characters/ActionInfo.h"
#include "characters/TestType.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine

class AgentScript;
class PositionRenderSorter;
class RoleAnimController;

// One character's behaviour, run once per frame: idles, picks a spot or a piece of furniture, walks
// there, plays an animation with a bubble, answers taps, plays a finished task's animation and then
// asks for the day's story. A tap on its body reaches OnClickRoleCallback.
class RoleAction : public ActionBase, public engine::PointerHandler {
public:
    // Animations every character has.
    static constexpr const char* kIdleAnim = "daiji";
    static constexpr const char* kWalkAnim = "zou";

    int32_t roleID = 0;
    engine::Handle<AgentScript> agent;
    engine::Handle<RoleAnimController> animController;
    engine::Handle<engine::SpriteRenderer>
        spriteRenderer;                     // extra sprite drawn with the character; may be absent
    engine::Handle<engine::Node> animTrans; // the body (first child); bubbles follow it
    engine::Handle<PositionRenderSorter> renderOrder;
    std::optional<ActionInfo> info;
    float waitTime = 5;                        // seconds of idling left before the next choice
    float missionWaitTime = 5;                 // idling given after a mission animation
    float delayedTime = 1.5f;                  // wait before the story dialogue
    float waitMissionTime = 0;                 // counted in WaitDelay
    ActionState tempState = ActionState::None; // Moving when a tap interrupted a walk
    bool isDoAction = false;
    bool isPlayIdle = false, isPlayMoving = false;
    // Ground speed (units per second) the walk animation is drawn for; it plays faster or slower
    // with the real walking speed, so the feet keep to the floor.
    float walkAnimGroundSpeed = 0.6f;

    // Development test mode, driven only by these fields.
    bool isSetOK = false, isSetZoomOK = false, isDebugCameraPos = false, isGoto = false, isOk = false;
    TestType testType = TestType::Manual;
    int32_t type = 0;
    std::string furnitureName;
    int32_t idx = 0;
    RestState restType = RestState::None;
    float testZoom = 1;
    engine::Vec3 tempVec;

    void Init(int32_t ID) override;
    void CheckCurrentState() override;

    void SetPosWhenCreateRole(engine::Vec3 vector3);
    void SetPos(engine::Vec3 pos);
    void SetPos(const std::string& _furnitureName);
    // The mission: the piece's completion animation, its bubble, then the day's story.
    void SetRoleDialogue(const std::string& _furnitureName, bool unlock);
    void SetDialogueHideWhenPlayGame();
    void ResetRoleState();
    void SetRoleState(ActionState state);
    void SetRoleGoToTarget(engine::Vec3 toPos, std::function<void()> _action);
    void SetRoleDoAnimByName(const std::string& animName, bool isLoop, std::function<void()> _action);
    void SetRoleNavmeshState(bool state);
    void OnClickRoleCallback();
    void StartTest();

protected:
    void update() override;
    void onPointerClick(const engine::PointerEvent&) override { OnClickRoleCallback(); }

private:
    void PlayIdle();
    void PlayWalk();
    void ClearPlayFlags();
    // Target = here, walking off.
    void Stop();
    void StopAndSwitchOffAgent();
    void ShowBubble(const std::string& key, int bubbleType);
    void DevelopmentChecks();
    void UpdateFloorZone();
    void KeepWalkPace();
    void RandomState();
    void BeginMove();
    void OnMoveCompletedCallback();
    void OnAnimCompletedCallback();
    void DoAction();
    void OnActionAnimCompletedCallback();
    void OnMissionAnimCompletedCallback();
    void SetRoleIdleWhenPlayMissionAnim();
    void PlayDialogue();
    void SetPosForTestByName();
    void AutomaticTest();
    void DoTest();
    void PlayArrival(std::function<void()> completed);
    void OnTestMoveCompletedCallback();
    void OnTestAnimCompletedCallback();
};
