#pragma once
#include "core/UIPanelType.h"
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class Node;
class Sprite;
} // namespace engine

// The home's toolbox: the home and tutorial cameras, the input switches, the adaptation factor,
// the floor unlock states and the floating tip. The first instance to start is the instance.
class BaseTools : public YaSingleMono<BaseTools, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    engine::Handle<engine::Camera> MainSceneCamera;
    engine::Handle<engine::Camera> TutorCamera;
    engine::Handle<engine::Node> EventSystemMain;
    engine::Handle<engine::Node> tipsObject; // its child "TipText" carries the text
    engine::Handle<engine::Node> starObject;
    UIPanelType topPanel = UIPanelType::None;
    bool showUpgradeState = false;
    float defloat = 0; // the home camera's size at its default view

    engine::Node* StarObject() const { return starObject.get(); }

    void MainSceneActivite(bool state);
    void SetMainCameraMoveAndPan(bool state);
    void SetCameraState(bool state);
    void MoveZoomActivite(bool state);
    void SetCameraShowByType(int type);
    // The home camera: the instance's, else the main camera; null without either.
    static engine::Camera* HomeCamera();
    // Only the player's pan of the home camera (the zoom stays as it is).
    static void SetHomePan(bool state);
    static float GetAdaptationScale();
    static float AdaptationCamreaSize();
    static bool GetRoom2State();
    static bool GetRoom3State();
    static bool FurnitureUnlockState(const std::string& furnitureName);
    void GeneralTips(const std::string& tipsContent);
    // The no-ad-ready notice from the shared template holder; works without an instance.
    static void showAdNotReady();
    static bool IsCanConnect(const std::string& url);
    static void SetFurnitureSize(const engine::Sprite* pendingSprite, engine::Node* tagreatTrans);

protected:
    void start() override;
    void update() override;

private:
    bool cameraOnMainLayer() const;
    void setUserPanAndZoom(bool state);
    void setRaycaster(bool state);
};
