#include "tutorial/TutorEnterGame.h"

#include "characters/ActionDataMgr.h"
#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/RoleMgr.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

Camera* tutorialCamera() {
    BaseTools* tools = BaseTools::Instance();
    return tools ? tools->TutorCamera.get() : nullptr;
}

bool samePoint(Vec3 a, Vec3 b) {
    return (a - b).length() < 1e-5f;
}

} // namespace

void TutorEnterGame::awake() {
    YaSingleMono::awake();
    DialogueMgr::TutorRunning = [] {
        const TutorEnterGame* tutor = Instance();
        return tutor && tutor->isStartTutor;
    };
}

bool TutorEnterGame::IsCompletedEnterGameTutor() {
    return Settings::current().get(SettingKeys::TutorEnterGame) != 0;
}

void TutorEnterGame::StartTutor(Node* _obj) {
    // Stored before anything plays, so an interrupted tutorial never replays.
    Settings& settings = Settings::current();
    settings.set(SettingKeys::TutorEnterGame, 1);
    settings.flush();
    if (BaseTools* tools = BaseTools::Instance()) {
        tools->SetCameraShowByType(1);
        tools->SetCameraState(false);
    }
    isStartTutor = true;
    obj = _obj;
    if (_obj) _obj->setActive(false);
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const FirstEnterGameInfo* first = data ? data->GetFirstEnterGameByIdx(0) : nullptr;
    if (data && !data->firstEnterGameDic.empty() && first) {
        gameInfo = *first;
        isFirstStep = true;
        DoTutor();
        return;
    }
    Log::warning("TutorEnterGame", "the action data has no first tutorial step; the menu opens at once");
    OnCompletedCallback();
}

void TutorEnterGame::DoTutor() {
    RoleMgr* roles = RoleMgr::Instance();
    if (!gameInfo) return;
    if (isFirstStep) {
        if (roles) {
            roles->SetPosByID(roleID, gameInfo->roleFromPos);
            roles->SetRoleStateByRoleID(roleID, ActionState::FirstEnterGame);
        }
        isFirstStep = false;
    } else if (Camera* cam = tutorialCamera(); cam && cam->orthographicSize != gameInfo->cameraZoomValue) {
        targetZoom = gameInfo->cameraZoomValue;
        isNeedZoom = true;
    }
    if (!samePoint(gameInfo->cameraFromPos, gameInfo->cameraToPos)) {
        isNeedMove = true;
        targetCameraPos = {gameInfo->cameraToPos.x, gameInfo->cameraToPos.y, -0.5f};
    }
    Handle<TutorEnterGame> self(this);
    if (!roles || !roles->role(roleID)) {
        // Nobody to act: the story is still told.
        Log::warning("TutorEnterGame", "no character " + std::to_string(roleID) + " for the tutorial");
        OnAnimCompletedCallback();
    } else if (!samePoint(gameInfo->roleFromPos, gameInfo->roleToPos)) {
        roles->SetRoleGoToTargetByRoleID(roleID, gameInfo->roleToPos, [self] {
            if (self) self->OnMoveCompletedCallback();
        });
    } else {
        roles->SetRoleDoAnimByRoleID(roleID, gameInfo->animName, false, [self] {
            if (self) self->OnAnimCompletedCallback();
        });
    }
}

void TutorEnterGame::OnMoveCompletedCallback() {
    RoleMgr* roles = RoleMgr::Instance();
    if (!roles || !gameInfo) return;
    Handle<TutorEnterGame> self(this);
    roles->SetRoleDoAnimByRoleID(roleID, gameInfo->animName, false, [self] {
        if (self) self->OnAnimCompletedCallback();
    });
}

void TutorEnterGame::OnAnimCompletedCallback() {
    if (RoleMgr* roles = RoleMgr::Instance()) roles->SetRoleDoAnimByRoleID(roleID, "daiji", true, nullptr);
    Handle<TutorEnterGame> self(this);
    DialogueMgr::Instance().ShowDialogueUI(gameInfo ? gameInfo->dialogID : std::string(), [self] {
        if (self) self->OnDialogCompletedCallback();
    });
}

void TutorEnterGame::OnDialogCompletedCallback() {
    const ActionDataMgr* data = ActionDataMgr::Instance();
    const FirstEnterGameInfo* next =
        data && gameInfo ? data->GetFirstEnterGameByIdx(gameInfo->nextStep) : nullptr;
    if (next) {
        gameInfo = *next;
        DoTutor();
        return;
    }
    OnCompletedCallback();
}

void TutorEnterGame::OnCompletedCallback() {
    if (Node* menu = obj.get()) menu->setActive(true);
    if (BaseTools* tools = BaseTools::Instance()) {
        tools->SetCameraState(true);
        tools->SetCameraShowByType(0);
    }
    DialogueMgr::Instance().DestoryObj();
    isStartTutor = false;
    isNeedMove = false;
    isNeedZoom = false;
    if (RoleMgr* roles = RoleMgr::Instance()) roles->ResetRoleStateByRoleID(roleID);
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
}

void TutorEnterGame::lateUpdate() {
    Camera* cam = tutorialCamera();
    if (!cam) return;
    const float dt = Time::deltaTime();
    if (isNeedMove) {
        const Vec3 p = cam->node().position();
        cam->node().setPosition(p + (targetCameraPos - p) * std::clamp(moveSpeed * dt, 0.0f, 1.0f));
        if ((cam->node().position() - targetCameraPos).length() <= 0.01f) isNeedMove = false;
    }
    if (isNeedZoom) {
        const float s = cam->orthographicSize;
        cam->orthographicSize = s + (targetZoom - s) * std::clamp(zoomSpeed * dt, 0.0f, 1.0f);
        if (std::fabs(cam->orthographicSize - targetZoom) <= 0.001f) isNeedZoom = false;
    }
}
