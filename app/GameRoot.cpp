/*
 * Creates the persistent root object, sizes the home camera in awake() and opens the splash panel
 * in start(). The comfort settings are refreshed once in awake() and again on each update(). The
 * default view is applied on demand: awake() subscribes to DefaultCameraStored, and that signal
 * leads to SetDefaultCamera(), which feeds the saved values to the camera's zoom and pan
 * controllers.
 */
#include "app/GameRoot.h"

#include "characters/ActionDataMgr.h"

#include "characters/BaseTools.h"
#include "core/ComfortSettings.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/input/PinchZoomController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"

#include <string>

using namespace engine;

GameRoot* GameRoot::create() {
    return Node::create("GameRoot")->addComponent<GameRoot>();
}

void GameRoot::awake() {
    YaSingleMono::awake();
    Log::line("GameRoot----- ");
    const float size = BaseTools::AdaptationCamreaSize();
    if (Camera* camera = BaseTools::HomeCamera()) camera->orthographicSize = size;
    Log::line("GameRoot   defaultSize----- " + std::to_string(size));
    Engine::current().keepAcrossLoads(node());
    ComfortSettings::refresh();
    // The lambda captures this, so the connection is handed to keepConnection() instead of being
    // dropped. The Instance() test lets just the current singleton answer the signal.
    keepConnection(ActionDataMgr::DefaultCameraStored.connect([this] {
        if (Instance() == this) SetDefaultCamera();
    }));
}

void GameRoot::start() {
    UIManager::Instance().PushPanel(UIPanelType::Splash);
}

void GameRoot::update() {
    ComfortSettings::refresh();
}

void GameRoot::SetDefaultCamera() {
    const float size = BaseTools::AdaptationCamreaSize();
    const auto& settings = Settings::current();
    Camera* camera = BaseTools::HomeCamera();
    // The zoom is stored as a distance from the screen-adapted size: with an adapted size of 10
    // and a saved size of 7 the offset is 3. If the camera is still at 10, defloat below becomes
    // 7.
    const float zoomOffset = size - settings.get(SettingKeys::CameraDefaultSize);
    if (camera) {
        if (auto* zoom = camera->node().getComponent<PinchZoomController>()) zoom->idealZoom = zoomOffset;
        if (auto* pan = camera->node().getComponent<PanController>())
            pan->targetPosition = {settings.get(SettingKeys::CameraDefaultPosX),
                                   settings.get(SettingKeys::CameraDefaultPosY), -0.5f};
    }
    Log::line("SetDefaultCamera---------");
    if (BaseTools* tools = BaseTools::Instance(); tools && camera)
        tools->defloat = camera->orthographicSize - zoomOffset;
}

void GameRoot::BackMainScene() {
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
}
