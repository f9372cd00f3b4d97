/*
 * Drives a character as a state machine: update dispatches on actionState, while walks and
 * one-shot animations carry the next step as a completion callback. Left alone, it goes from Idle
 * through RandomState, BeginMove and PlayArrival back to Idle. Taps, missions and the tutorial cut
 * in by changing actionState and replacing the animation's callback. The two play flags keep idle
 * and walk from restarting every frame, so they are cleared whenever another animation takes over.
 * Init comes first, as it finds the agent, the animation controller and the body that the rest
 * works on.
 */
#include "characters/RoleAction.h"

#include "characters/ActionDataMgr.h"
#include "characters/AgentScript.h"
#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/MesCallBack.h"
#include "characters/PositionRenderSorter.h"
#include "characters/RoleAnimController.h"
#include "core/GameDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/PanController.h"
#include "platform/input/PinchZoomController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Camera.h"

#include <sstream>

using namespace engine;

namespace {

std::string describe(Vec3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

} // namespace

// Components are looked up before they are added, so a second call reuses them. Without a child
// node there is no body, and the sorter and the bubble anchor stay unset.
void RoleAction::Init(int32_t ID) {
    ActionBase::Init(ID);
    Node* body = node().childCount() > 0 ? node().child(0) : nullptr;
    if (!animController && body) animController = body->getComponent<RoleAnimController>();
    if (RoleAnimController* anim = animController.get()) anim->Init();
    roleID = ID;
    animTrans = body;
    if (!node().getComponent<NavMeshAgent>()) node().addComponent<NavMeshAgent>();
    AgentScript* script = node().getComponent<AgentScript>();
    if (!script) script = node().addComponent<AgentScript>();
    agent = script;
    script->Init();
    actionState = ActionState::Idle;
    if (body) {
        PositionRenderSorter* sorter = body->getComponent<PositionRenderSorter>();
        if (!sorter) sorter = body->addComponent<PositionRenderSorter>();
        // The sorter sits on the body and orders by the body's height; the extra sprite gets the
        // same order.
        sorter->SetSpriteRenderer(spriteRenderer.get());
        renderOrder = sorter;
    }
}

// The state runs before the pace, so a walk begun in this frame already gets its speed. The
// floor's base is set here and used by the sorter's late update in the same frame.
void RoleAction::update() {
    DevelopmentChecks();
    CheckCurrentState();
    UpdateFloorZone();
    KeepWalkPace();
}

void RoleAction::CheckCurrentState() {
    switch (actionState) {
    case ActionState::Idle:
        if (waitTime <= 0) {
            RandomState();
        } else {
            waitTime -= Time::deltaTime();
            PlayIdle();
        }
        break;
    case ActionState::BeginMove:
        BeginMove();
        break;
    case ActionState::Rest:
        actionState = ActionState::Idle;
        break;
    case ActionState::WaitDelay:
        // Counts from 0 up to delayedTime, 1.5 seconds by default. PlayDialogue then leaves this
        // state, so the story is asked for once.
        if (delayedTime > waitMissionTime) {
            waitMissionTime += Time::deltaTime();
        } else {
            waitMissionTime = 0;
            PlayDialogue();
        }
        break;
    case ActionState::Test:
        DoTest();
        break;
    case ActionState::FirstEnterGame:
        // Repeated every frame, so an agent that SetPos switched off comes on again once the
        // tutorial state is set.
        SetRoleNavmeshState(true);
        break;
    // States such as Moving, Play and MissionPlay do nothing per frame; a callback or an outside
    // call moves them on.
    default:
        break;
    }
}

void RoleAction::UpdateFloorZone() {
    PositionRenderSorter* sorter = renderOrder.get();
    if (!sorter) return;
    const Vec2 at = node().position().xy();
    Collider* zone = Physics::overlapBox(at, {0.2f, 0.2f}, 0, LayerMask::getMask({"ground"}));
    // Between zones the last floor's base stays in force.
    if (!zone) return;
    const std::string& name = zone->node().name();
    // The digit in the zone's name picks the base, and a higher digit gets a lower one, so floor 1
    // draws in front of floor 2 while their heights differ by less than about 998 units. If a name
    // holds several of these digits, the last test that matches wins.
    if (name.find('1') != std::string::npos) sorter->sortingOrderBase = 3000;
    if (name.find('2') != std::string::npos) sorter->sortingOrderBase = 2002;
    if (name.find('3') != std::string::npos) sorter->sortingOrderBase = 1000;
}

void RoleAction::KeepWalkPace() {
    RoleAnimController* anim = animController.get();
    SkeletonRenderer* skeleton = anim ? anim->mySkg.get() : nullptr;
    if (!skeleton) return;
    const AgentScript* script = agent.get();
    const bool walking = script && walkAnimGroundSpeed > 0 && skeleton->currentAnimationName() == kWalkAnim;
    // At speed 0.3 and a ground speed of 0.6 the walk plays at half rate, at speed 1 at about
    // 1.67. Any other animation is put back to 1, or it would keep the walk's rate.
    skeleton->setTimeScale(walking ? script->velocitySpeed / walkAnimGroundSpeed : 1.0f);
}

// Called every frame while idling; the flag lets only the first call start the loop. Dropping the
// callback keeps an animation that was cut short from finishing its step later.
void RoleAction::PlayIdle() {
    if (isPlayIdle) return;
    isPlayIdle = true;
    if (RoleAnimController* anim = animController.get()) {
        anim->Play(kIdleAnim, true);
        anim->actionCallback = nullptr;
    }
}

void RoleAction::PlayWalk() {
    if (isPlayMoving) return;
    isPlayMoving = true;
    if (RoleAnimController* anim = animController.get()) {
        anim->Play(kWalkAnim, true);
        anim->actionCallback = nullptr;
    }
}

// Without this, a flag left from an earlier idle or walk would make the next PlayIdle or PlayWalk
// return without playing.
void RoleAction::ClearPlayFlags() {
    isPlayIdle = false;
    isPlayMoving = false;
}

void RoleAction::StopAndSwitchOffAgent() {
    if (AgentScript* script = agent.get()) {
        script->StopMoving();
        script->SetNavmeshState(false);
    }
}

void RoleAction::Stop() {
    if (AgentScript* script = agent.get()) script->SetTarget(node().localPosition(), false, nullptr);
}

void RoleAction::ShowBubble(const std::string& key, int bubbleType) {
    DialogueMgr::Instance().showRoleDialogue(key, bubbleType, animTrans.get());
}

void RoleAction::RandomState() {
    ActionDataMgr* data = ActionDataMgr::Instance();
    const int r = Engine::current().random().range(0, 3);
    // The drawn number is both the data pool and the index here, not the enum's value: 1 gives
    // PlayWithLockItem, whose value is 3.
    constexpr RestState kRest[] = {RestState::Stroll, RestState::PlayWithLockItem,
                                   RestState::PlayWithUnlockItem};
    restState = kRest[r];
    info = data ? data->GetRandomInfoByType(r) : std::nullopt;
    // If the drawn pool has nothing, all three are tried in order and restState follows the one
    // that delivers, so the arrival animation matches the data.
    for (int fallback = 0; !info && data && fallback < 3; ++fallback) {
        restState = kRest[fallback];
        info = data->GetRandomInfoByType(fallback);
    }
    if (!info) {
        // Idle would try again and log on every frame; None rests until another call sets a state.
        actionState = ActionState::None;
        Log::line("this info is Null,please check Config");
        return;
    }
    actionState = ActionState::BeginMove;
}

void RoleAction::BeginMove() {
    // Only types 1 and 2 can be walked to. Coming from RandomState, waitTime is already used up,
    // so the next frame chooses again.
    if (!info || (info->type != 1 && info->type != 2)) {
        actionState = ActionState::Idle;
        return;
    }
    // Set before the target is given, so that the state set on arrival is not overwritten even if
    // arrival comes at once.
    actionState = ActionState::Moving;
    PlayWalk();
    if (AgentScript* script = agent.get())
        script->SetTarget(info->pos, true, [this] { OnMoveCompletedCallback(); });
}

// Shared by normal and test walks, which differ only in what completed does. restState picks both
// the animation and the bubble type.
void RoleAction::PlayArrival(std::function<void()> completed) {
    actionState = ActionState::Play;
    ClearPlayFlags();
    if (!info) return;
    std::string anim;
    switch (restState) {
    case RestState::Stroll:
        anim = info->walkAnimName;
        ShowBubble(info->dialogID, 1);
        break;
    case RestState::PlayWithUnlockItem:
        anim = info->unlockAnimName;
        ShowBubble(info->dialogID, 1);
        break;
    case RestState::PlayWithLockItem:
        anim = info->lockAnimName;
        ShowBubble(info->dialogID, 2);
        break;
    default:
        return;
    }
    SetRoleDoAnimByName(anim, false, std::move(completed));
}

void RoleAction::OnMoveCompletedCallback() {
    PlayArrival([this] { OnAnimCompletedCallback(); });
}

void RoleAction::OnAnimCompletedCallback() {
    waitTime = 10;
    // The flags go first, because isPlayIdle is still set from the idling before the walk and
    // PlayIdle would return at once.
    ClearPlayFlags();
    PlayIdle();
    info.reset();
    tempState = ActionState::None;
    actionState = ActionState::Idle;
    restState = RestState::None;
}

void RoleAction::OnClickRoleCallback() {
    // In these states something else directs the character. A tap animation would replace the
    // callback of a mission, and its story would never be asked for.
    if (actionState == ActionState::MissionPlay || actionState == ActionState::Game ||
        actionState == ActionState::FirstEnterGame)
        return;
    DoAction();
}

void RoleAction::DoAction() {
    if (isDoAction) return;
    isDoAction = true;
    // Remembers the broken-off walk; info is kept too, so BeginMove can set out for the same spot
    // again.
    if (actionState == ActionState::Moving) tempState = ActionState::Moving;
    actionState = ActionState::DoAction;
    if (AgentScript* script = agent.get()) script->StopMoving();
    ActionDataMgr* data = ActionDataMgr::Instance();
    const std::string anim = data ? data->GetRandomAnim() : std::string();
    // An empty tap pool plays nothing; the tap still ends on the next frame.
    SetRoleDoAnimByName(anim, false, [this] { OnActionAnimCompletedCallback(); });
    if (data) ShowBubble(data->GetRandomDialog(), 1);
}

void RoleAction::OnActionAnimCompletedCallback() {
    isDoAction = false;
    ClearPlayFlags();
    PlayIdle();
    // An interrupted walk is resumed with the kept info. Otherwise the choice is dropped and the
    // character idles for 10 seconds.
    if (tempState == ActionState::Moving) {
        tempState = ActionState::None;
        BeginMove();
        return;
    }
    info.reset();
    waitTime = 10;
    actionState = ActionState::Idle;
    restState = RestState::None;
    tempState = ActionState::None;
}

void RoleAction::SetRoleDialogue(const std::string& _furnitureName, bool unlock) {
    (void)unlock;
    Log::line("SetDialogue ===>设置相关气泡 ===>" + _furnitureName);
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const ActionInfo* found = data ? data->GetActionInfoByName(_furnitureName) : nullptr;
    if (!found) {
        actionState = ActionState::Idle;
        Log::line("info == null");
        // Nobody plays the mission, so the story goes on at once: the home's input waits for it.
        PlayDialogue();
        return;
    }
    info = *found;
    Stop();
    // Holds off taps and new choices until the completion animation ends.
    actionState = ActionState::MissionPlay;
    SetRoleDoAnimByName(info->completedAnimName, false, [this] { OnMissionAnimCompletedCallback(); });
}

void RoleAction::OnMissionAnimCompletedCallback() {
    if (info) ShowBubble(info->dialogID, 3);
    ClearPlayFlags();
    SetRoleIdleWhenPlayMissionAnim();
}

void RoleAction::SetRoleIdleWhenPlayMissionAnim() {
    Stop();
    ClearPlayFlags();
    PlayIdle();
    // The wait before the story starts from zero each time. waitTime is counted down only in Idle,
    // so missionWaitTime takes effect after the story, once the state is reset.
    waitMissionTime = 0;
    actionState = ActionState::WaitDelay;
    waitTime = missionWaitTime;
}

void RoleAction::PlayDialogue() {
    // Keeps the character standing while the story plays, until ResetRoleState or another call
    // changes the state.
    actionState = ActionState::MissionPlay;
    MesCallBack::ShowDialogueUI(std::to_string(GameDataMgr::Instance().GetCurDay()));
}

void RoleAction::SetPosWhenCreateRole(Vec3 vector3) {
    node().setLocalPosition(vector3);
}

// Places the character and leaves it passive: the agent is off and None has no work in update, so
// the caller must give it a new state.
void RoleAction::SetPos(Vec3 pos) {
    StopAndSwitchOffAgent();
    node().setLocalPosition(pos);
    ClearPlayFlags();
    actionState = ActionState::None;
}

void RoleAction::SetPos(const std::string& _furnitureName) {
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const ActionInfo* found = data ? data->GetActionInfoByName(_furnitureName) : nullptr;
    // An unknown piece leaves position, agent and state as they were.
    if (!found) return;
    Log::line("tempInfo===>" + describe(found->pos));
    StopAndSwitchOffAgent();
    node().setLocalPosition(found->pos);
    DialogueMgr::Instance().HideRoleDialogue();
    ClearPlayFlags();
    PlayIdle();
    waitTime = 10;
    // Placed at a named piece, the character waits there for its mission and ignores taps.
    actionState = _furnitureName.empty() ? ActionState::Idle : ActionState::MissionPlay;
}

void RoleAction::SetDialogueHideWhenPlayGame() {
    DialogueMgr::Instance().HideRoleDialogue();
    Stop();
    ClearPlayFlags();
    PlayIdle();
    waitTime = 10;
    // Update has no case for Game, so the character keeps idling until ResetRoleState; the 10
    // seconds start to count only then.
    actionState = ActionState::Game;
}

void RoleAction::ResetRoleState() {
    ClearPlayFlags();
    if (AgentScript* script = agent.get()) {
        // Back to strolling speed after SetRoleGoToTarget, which sets 1.
        script->velocitySpeed = 0.3f;
        script->SetNavmeshState(true);
    }
    // A tap animation that was replaced never reports its end, and with the flag left set DoAction
    // would ignore every later tap.
    isDoAction = false;
    actionState = ActionState::Idle;
    restState = RestState::None;
}

void RoleAction::SetRoleState(ActionState state) {
    actionState = state;
}

// Leaves actionState alone, so the caller decides what the character does during the walk and,
// through _action, after it.
void RoleAction::SetRoleGoToTarget(Vec3 toPos, std::function<void()> _action) {
    ClearPlayFlags();
    PlayWalk();
    if (AgentScript* script = agent.get()) {
        script->velocitySpeed = 1;
        script->SetTarget(toPos, true, std::move(_action));
    }
}

void RoleAction::SetRoleDoAnimByName(const std::string& animName, bool isLoop,
                                     std::function<void()> _action) {
    if (RoleAnimController* anim = animController.get()) {
        anim->Play(animName, isLoop);
        // Replaces the callback of whatever played before, so a cut-off action does not report.
        // Setting it after Play is early enough even for a missing animation, whose completion
        // waits a frame.
        anim->actionCallback = std::move(_action);
    }
}

void RoleAction::SetRoleNavmeshState(bool state) {
    if (AgentScript* script = agent.get()) script->SetNavmeshState(state);
}

// Each flag works as a push button: it is cleared before its action, so setting it once runs the
// action once. The camera actions do nothing without a home camera.
void RoleAction::DevelopmentChecks() {
    if (isSetOK) {
        isSetOK = false;
        StartTest();
    }
    Camera* cam = BaseTools::HomeCamera();
    if (isSetZoomOK) {
        isSetZoomOK = false;
        if (auto* zoom = cam ? cam->node().getComponent<PinchZoomController>() : nullptr)
            zoom->idealZoom = testZoom;
    }
    if (isDebugCameraPos) {
        isDebugCameraPos = false;
        if (cam) Log::line("camera pos: " + describe(cam->node().position()));
    }
    if (isGoto) {
        isGoto = false;
        if (auto* pan = cam ? cam->node().getComponent<PanController>() : nullptr)
            pan->targetPosition = tempVec;
    }
    if (isOk) {
        isOk = false;
        if (cam) Log::line("screen point: " + describe(cam->worldToScreenPoint(tempVec)));
    }
}

void RoleAction::StartTest() {
    if (testType == TestType::Automatic)
        AutomaticTest();
    else
        SetPosForTestByName();
}

void RoleAction::SetPosForTestByName() {
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const ActionInfo* found = nullptr;
    // Here type picks the lookup, 2 by furniture name and 1 by index; other values leave the
    // character as it is.
    if (type == 2) {
        Log::line("current furnitureName===>" + furnitureName);
        found = data ? data->GetActionInfoByName(furnitureName) : nullptr;
    } else if (type == 1) {
        Log::line("current idx===>" + std::to_string(idx));
        found = data ? data->GetActionInfoByIdx(idx) : nullptr;
    } else {
        return;
    }
    Stop();
    if (!found) {
        actionState = ActionState::Idle;
        Log::line("info == null====>furnitureName===> " + furnitureName + "|| idx ===>" +
                  std::to_string(idx));
        return;
    }
    info = *found;
    // The development checks run before the state switch, so a test started there sets out in the
    // same frame. restType decides what it plays on arrival.
    actionState = ActionState::BeginMove;
    restState = restType;
}

void RoleAction::AutomaticTest() {
    ActionDataMgr* data = ActionDataMgr::Instance();
    // The returned value is not used; what counts is the queue that belongs to type, read right
    // after.
    if (data) data->GetActionInfoByType(type);
    const bool queued =
        data && ((type == 1 && !data->posQueue.empty()) || (type == 2 && !data->furnitureQueue.empty()));
    if ((type == 1 || type == 2) && queued) {
        actionState = ActionState::Test;
        return;
    }
    Log::line("current type if error ===> " + std::to_string(type));
    actionState = ActionState::Idle;
}

// Takes one entry per call, and the end of its animation brings the Test state back for the next.
// With three entries the fourth call finds the queue empty and returns to Idle.
void RoleAction::DoTest() {
    ActionDataMgr* data = ActionDataMgr::Instance();
    if (type != 1 && type != 2) return;
    auto* queue = data ? (type == 1 ? &data->posQueue : &data->furnitureQueue) : nullptr;
    if (!queue || queue->empty()) {
        actionState = ActionState::Idle;
        return;
    }
    info = queue->front();
    queue->pop_front();
    Stop();
    if (!info) {
        Log::line("current info is Null!!!");
        actionState = ActionState::Idle;
        return;
    }
    actionState = ActionState::Moving;
    restState = restType;
    PlayWalk();
    Log::line("BeginMove==>" + describe(info->pos) + "|| info ==>" + info->name);
    if (AgentScript* script = agent.get())
        script->SetTarget(info->pos, true, [this] { OnTestMoveCompletedCallback(); });
}

void RoleAction::OnTestMoveCompletedCallback() {
    PlayArrival([this] { OnTestAnimCompletedCallback(); });
}

void RoleAction::OnTestAnimCompletedCallback() {
    waitTime = 10;
    ClearPlayFlags();
    PlayIdle();
    info.reset();
    // Test instead of Idle keeps the run going; the 10 seconds set above count only after the last
    // entry.
    actionState = ActionState::Test;
    restState = RestState::None;
}
