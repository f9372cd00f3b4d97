/*
 * Creates the home's characters and forwards orders to them by id. start launches a routine that
 * waits for the house; Init then sets up the action data, places the walkable area, fills
 * roleInfoDic and creates character 1, in that order, so mesh and templates are ready before the
 * character is. roleDic records the created characters, and the by-id methods find them through
 * role before passing the call on.
 */
#include "characters/RoleMgr.h"

#include "characters/ActionDataMgr.h"
#include "characters/BaseTools.h"
#include "characters/RoleAction.h"
#include "core/SettingKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/settings/Settings.h"

using namespace engine;

std::shared_ptr<const NavMesh> RoleMgr::houseMesh(const std::string& path) {
    // Built once a run: every home scene walks the same house.
    static std::map<std::string, std::shared_ptr<const NavMesh>> built;
    // operator[] adds an empty entry for a new path, which the next line fills. The static map
    // keeps a reference, so the mesh outlives the scene, and an empty mesh is remembered as well.
    auto& mesh = built[path];
    if (!mesh) mesh = std::make_shared<NavMesh>(NavMesh::load(path));
    return mesh;
}

void RoleMgr::start() {
    startRoutine(InitWhenHomeReady());
}

Routine RoleMgr::InitWhenHomeReady() {
    // houseBuilt is a callable that may still be unset, so it is tested before it is called.
    co_await until([] { return BaseTools::Instance() && BaseTools::houseBuilt && BaseTools::houseBuilt(); });
    Init();
}

void RoleMgr::Init() {
    if (isInit) return;
    // Set before the work starts, so a second call returns at once even if it comes while Init is
    // still running.
    isInit = true;
    if (ActionDataMgr* data = ActionDataMgr::Instance()) data->Init();
    if (Node* area = navmeshObj.get()) {
        area->setPosition(BaseTools::StartViewToWorld(navmeshScreenPos.x, navmeshScreenPos.y));
        NavMeshSurface* surface = area->getComponent<NavMeshSurface>();
        if (!surface) surface = area->addComponent<NavMeshSurface>();
        // A mesh already on the surface is kept; otherwise the shared one is used, which is const
        // because several scenes may hold it.
        if (!surface->mesh) surface->mesh = houseMesh(navPolygonsPath);
        if (surface->mesh->empty())
            Log::warning("RoleMgr", "the house has no walkable area (" + navPolygonsPath +
                                        "); the characters stand still");
    }
    // try_emplace keeps the first record when two share an id.
    for (const RoleInfo& roleInfo : roleInfos)
        roleInfoDic.try_emplace(roleInfo.roleID, roleInfo);
    CreateDefaultRole();
}

void RoleMgr::CreateDefaultRole() {
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const FirstEnterGameInfo* first = data ? data->GetFirstEnterGameByIdx(0) : nullptr;
    // The first-entry tutorial has not started yet (its stored mark): character 1 waits at its first shot.
    if (Settings::current().get(SettingKeys::TutorEnterGame) == 0 && first) {
        // Type 1 takes the tutorial's position as a world point. CreateRoleById only reactivates a
        // character that already exists, without moving it, so SetPosByID then sets the position
        // in either case.
        CreateRoleById(1, first->roleFromPos, 1);
        SetPosByID(1, first->roleFromPos);
        BaseTools::SetCameraDefaultPosAndZoom(first->cameraFromPos, first->cameraZoomValue);
        return;
    }
    // Type 0 has the pixel point, 790 and 785 by default, converted to world coordinates.
    CreateRoleById(1, {defaultRoleScreenPos.x, defaultRoleScreenPos.y, 0}, 0);
}

void RoleMgr::CreateRoleById(int32_t _roleID, Vec3 pos, int type) {
    auto templateIt = roleInfoDic.find(_roleID);
    if (templateIt == roleInfoDic.end()) return;
    // For a living character, pos and type are ignored and Init is not run again. If the recorded
    // one is gone, role gives null and a new one takes over its entry.
    if (RoleAction* existing = role(_roleID)) {
        existing->node().setActive(true);
        return;
    }
    Node* character = Engine::current().instantiate(templateIt->second.obj, trans.get());
    RoleAction* action = character ? character->getComponent<RoleAction>() : nullptr;
    if (!action) {
        Log::warning("RoleMgr",
                     "the template " + templateIt->second.obj + " makes no character with RoleAction");
        // Without RoleAction the new node could not be reached by id, so it is removed rather than
        // left in the scene.
        if (character) character->destroy();
        return;
    }
    // Registered before Init, so a lookup by id already finds the character while Init runs.
    roleDic[_roleID] = action;
    // Only x and y are used; z is forced to 0 below. The position is local to trans, so it matches
    // the world point only while trans sits at the world frame.
    const Vec3 at = type == 1 ? pos : BaseTools::StartViewToWorld(pos.x, pos.y);
    character->setLocalPosition({at.x, at.y, 0});
    action->Init(_roleID);
}

RoleAction* RoleMgr::role(int32_t _roleID) const {
    auto it = roleDic.find(_roleID);
    return it == roleDic.end() ? nullptr : it->second.get();
}

void RoleMgr::SetPosByID(int32_t _roleID, Vec3 pos) {
    if (RoleAction* r = role(_roleID)) r->SetPos(pos);
}

void RoleMgr::SetPosByID(int32_t _roleID, const std::string& _furnitureName) {
    if (RoleAction* r = role(_roleID)) r->SetPos(_furnitureName);
}

void RoleMgr::SetDialogueByRoleID(int32_t _roleID, const std::string& _name) {
    if (RoleAction* r = role(_roleID)) r->SetRoleDialogue(_name, false);
}

void RoleMgr::SetDialogueHideWhenPlayGame() {
    // An entry can remain after its character is gone; its handle then tests false and is skipped.
    for (const auto& [id, r] : roleDic)
        if (r) r->SetDialogueHideWhenPlayGame();
}

void RoleMgr::ResetRoleStateWhenCompletedGame() {
    for (const auto& [id, r] : roleDic)
        if (r) r->ResetRoleState();
}

void RoleMgr::ResetRoleStateByRoleID(int32_t _roleID) {
    if (RoleAction* r = role(_roleID)) r->ResetRoleState();
}

void RoleMgr::SetRoleStateByRoleID(int32_t _roleID, ActionState type) {
    if (RoleAction* r = role(_roleID)) r->SetRoleState(type);
}

void RoleMgr::SetRoleGoToTargetByRoleID(int32_t _roleID, Vec3 toPos, std::function<void()> _action) {
    // With no such character the callback is dropped without being called, so the caller must not
    // count on it. The same holds for SetRoleDoAnimByRoleID.
    if (RoleAction* r = role(_roleID)) r->SetRoleGoToTarget(toPos, std::move(_action));
}

void RoleMgr::SetRoleDoAnimByRoleID(int32_t _roleID, const std::string& animName, bool isLoop,
                                    std::function<void()> _action) {
    if (RoleAction* r = role(_roleID)) r->SetRoleDoAnimByName(animName, isLoop, std::move(_action));
}

void RoleMgr::SetRoleNavmeshStateByRoleID(int32_t _roleID, bool _state) {
    if (RoleAction* r = role(_roleID)) r->SetRoleNavmeshState(_state);
}
