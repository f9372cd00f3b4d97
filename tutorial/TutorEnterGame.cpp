#include "tutorial/TutorEnterGame.h"

#include "core/SettingKeys.h"
#include "home/BaseTools.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"

bool TutorEnterGame::IsCompletedEnterGameTutor() {
    return engine::Settings::current().get(SettingKeys::TutorEnterGame) != 0;
}

void TutorEnterGame::SetCameraDefaultPosAndZoom(engine::Vec3 vector3, float value) {
    BaseTools* tools = BaseTools::Instance();
    engine::Camera* cam = tools ? tools->TutorCamera.get() : nullptr;
    if (!cam) return;
    cam->node().setPosition({vector3.x, vector3.y, -0.5f});
    cam->orthographicSize = value;
}
