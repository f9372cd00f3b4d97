/*
 * Switches the home's cameras and their input on and off, and gives the rooms helpers for view
 * scaling, unlock flags, tips and notices. The switches reach the pan, zoom and raycast components
 * through the node of MainSceneCamera; some act only while that camera is on the "mainscene"
 * layer, while SetCameraState and SetHomePan skip that check. Static helpers that need a camera
 * look up the instance first and cope without one. Each frame update polls the development keys,
 * which write unlock flags or raise the refresh event.
 */
#include "characters/BaseTools.h"

#include "core/PrefebSpawner.h"
#include "core/SettingKeys.h"
#include "monetisation/AdNotReadyPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/PanController.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/input/PinchZoomController.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/LayerMask.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace engine;

void BaseTools::start() {
    YaSingleMono::start();
}

// Also false without a camera, so callers that test this first need no null check of their own.
bool BaseTools::cameraOnMainLayer() const {
    Camera* cam = MainSceneCamera.get();
    return cam && cam->node().layer() == LayerMask::nameToLayer("mainscene");
}

void BaseTools::setUserPanAndZoom(bool state) {
    Camera* cam = MainSceneCamera.get();
    if (!cam) return;
    if (auto* pan = cam->node().getComponent<PanController>()) pan->allowUserPan = state;
    if (auto* zoom = cam->node().getComponent<PinchZoomController>()) zoom->allowUserMove = state;
}

void BaseTools::setRaycaster(bool state) {
    Camera* cam = MainSceneCamera.get();
    if (!cam) return;
    if (auto* ray = cam->node().getComponent<PhysicsRaycaster>()) ray->setEnabled(state);
}

// Does what SetMainCameraMoveAndPan does and also switches the EventSystemMain node.
void BaseTools::MainSceneActivite(bool state) {
    if (!cameraOnMainLayer()) return;
    setUserPanAndZoom(state);
    setRaycaster(state);
    if (Node* events = EventSystemMain.get()) events->setActive(state);
}

void BaseTools::SetMainCameraMoveAndPan(bool state) {
    if (!cameraOnMainLayer()) return;
    setUserPanAndZoom(state);
    setRaycaster(state);
}

// Works on whatever layer the camera is, and leaves the raycaster as it was.
void BaseTools::SetCameraState(bool state) {
    setUserPanAndZoom(state);
}

void BaseTools::MoveZoomActivite(bool state) {
    if (!cameraOnMainLayer()) return;
    setUserPanAndZoom(state);
    // The layer check above has shown that MainSceneCamera is set. The zoom target is written for
    // both states, as the fitted size less the stored default: a screen 1920 pixels high gives 9.6
    // minus that setting.
    if (auto* zoom = MainSceneCamera->node().getComponent<PinchZoomController>())
        zoom->idealZoom = AdaptationCamreaSize() - Settings::current().get(SettingKeys::CameraDefaultSize);
}

// A type other than 0 or 1 turns both cameras off.
void BaseTools::SetCameraShowByType(int type) {
    if (Camera* cam = MainSceneCamera.get()) cam->node().setActive(type == 0);
    if (Camera* cam = TutorCamera.get()) cam->node().setActive(type == 1);
}

Camera* BaseTools::HomeCamera() {
    if (BaseTools* tools = Instance())
        if (Camera* camera = tools->MainSceneCamera.get()) return camera;
    return Camera::main();
}

void BaseTools::SetHomePan(bool state) {
    Camera* camera = HomeCamera();
    if (auto* pan = camera ? camera->node().getComponent<PanController>() : nullptr)
        pan->allowUserPan = state;
}

float BaseTools::GetAdaptationScale() {
    float aspect = float(Screen::height()) / float(Screen::width());
    // 1.7777778 is the 16:9 aspect. A 1080 x 2400 screen has aspect 2.222 and gives 0.8; 1080 x
    // 1920 and anything less tall in proportion give 1.
    return std::min(1.7777778f / aspect, 1.0f);
}

float BaseTools::AdaptationCamreaSize() {
    Log::line("device Screen height:   " + std::to_string(Screen::height()));
    // Half the screen height at 100 pixels per unit: 1600 pixels give 8, the same as
    // kStartViewSize.
    return float(Screen::height()) * 0.5f / 100.0f;
}

bool BaseTools::GetRoom2State() {
    return Settings::current().get(SettingKeys::room2UnlockKey) == 1;
}
bool BaseTools::GetRoom3State() {
    return Settings::current().get(SettingKeys::room3UnlockKey) == 1;
}

bool BaseTools::FurnitureUnlockState(const std::string& furnitureName) {
    // An unfilled hook is tested first, because calling an empty std::function throws.
    return !houseFurnitureUnlocked || houseFurnitureUnlocked(furnitureName);
}

Vec3 BaseTools::StartViewToWorld(float x, float y) {
    // 1600 / 16 makes 100 pixels per unit, so the view's top right corner (900, 1600) lands at
    // (4.5, 8) and its middle at the origin.
    const float pixelsPerUnit = kStartViewHeight / (2 * kStartViewSize);
    return {(x - kStartViewWidth / 2) / pixelsPerUnit, (y - kStartViewHeight / 2) / pixelsPerUnit, 0};
}

void BaseTools::SetCameraDefaultPosAndZoom(Vec3 vector3, float value) {
    BaseTools* tools = Instance();
    Camera* cam = tools ? tools->TutorCamera.get() : nullptr;
    if (!cam) return;
    cam->node().setPosition({vector3.x, vector3.y, -0.5f});
    cam->orthographicSize = value;
}

void BaseTools::GeneralTips(const std::string& tipsContent) {
    Node* tip = tipsObject.get();
    if (!tip) return;
    Vec2 pointer = Input::primaryPointerPosition();
    tip->setActive(true);
    // Moves the origin from the screen's corner to its middle: on a 900 x 1600 screen a pointer at
    // (450, 800) gives (0, 0).
    tip->setLocalPosition(
        {pointer.x - float(Screen::width()) / 2, pointer.y - float(Screen::height()) / 2, 0});
    Node* labelNode = tip->find("TipText");
    Text* label = labelNode ? labelNode->getComponent<Text>() : nullptr;
    if (label) label->setText(tipsContent);
    auto sequence = Tweens::sequence();
    // The height is read after the tip has been placed, so the rise of 235 starts at the pointer.
    // The joined fade runs alongside it for the same 2.5 seconds.
    sequence->append(Tweens::anchorPosY(*tip, tip->anchoredPosition().y + 235, 2.5f));
    if (label) sequence->join(GraphicTweens::color(*label, Color::rgba8(255, 255, 255, 0), 2.5f));
    // Handles are captured instead of raw pointers because the nodes may be gone when the sequence
    // ends. The label returns to white so that the next tip starts opaque.
    sequence->onComplete([ht = Handle<Node>(tip), hl = Handle<Text>(label)] {
        if (ht) ht->setActive(false);
        if (hl) hl->setColor(Color::white());
    });
}

bool BaseTools::IsCanConnect(const std::string& url) {
    return HttpClient::probe(url);
}

void BaseTools::SetFurnitureSize(const Sprite* pendingSprite, Node* tagreatTrans) {
    if (!pendingSprite || !tagreatTrans) return;
    Vec2 bounds = pendingSprite->boundsSize();
    float a = bounds.x, b = bounds.y;
    Vec2 size = tagreatTrans->size();
    // The sprite's longer side keeps the node's length and the other shrinks: a 200 x 100 sprite
    // in an 80 x 80 node gives 80 x 40. A square sprite takes the second branch and changes
    // nothing.
    if (a > b) {
        tagreatTrans->setSize({size.x, b / a * size.y});
    } else {
        tagreatTrans->setSize({a / b * size.x, size.y});
    }
}

void BaseTools::update() {
    // Development shortcuts.
    if (Input::getKeyDown("C")) Settings::current().set(SettingKeys::room2UnlockKey, 1);
    if (Input::getKeyDown("V")) Settings::current().set(SettingKeys::room3UnlockKey, 1);
    if (Input::getKeyDown("R")) RefreshSkinRequested.raise();
}

void BaseTools::showAdNotReady() {
    PrefebSpawner* spawner = PrefebSpawner::Instance();
    if (!spawner) {
        Log::warning("BaseTools",
                     "no PrefebSpawner for the ad-not-ready notice; create the template holder first");
        return;
    }
    Node* window = PrefebSpawner::spawn(spawner->AdNotReady);
    AdNotReadyPanel* panel = window ? window->getComponent<AdNotReadyPanel>() : nullptr;
    if (!panel) {
        Log::warning("BaseTools", "the template " + spawner->AdNotReady + " has no AdNotReadyPanel");
        return;
    }
    BaseTools* tools = Instance();
    // Without an instance the panel still opens, but is given a null camera.
    panel->Init(tools ? tools->MainSceneCamera.get() : nullptr);
}
