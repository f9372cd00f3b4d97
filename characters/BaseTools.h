#pragma once
#include "characters/SkinsItem.h"
#include "core/UIPanelType.h"
#include "core/YaSingleMono.h"

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Camera;
class Node;
class Sprite;
} // namespace engine

// The home's toolbox: the home and tutorial cameras, the input switches, the adaptation factor,
// the floor unlock states and the floating tip. The first instance to start is the instance.
// Every room uses it, so it sits on the lowest room floor.
class BaseTools : public YaSingleMono<BaseTools, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    // The home camera's view as the layout is authored: 900 x 1600 pixels at orthographic size 8
    // (100 pixels per unit), centred on the world origin. Placements never depend on the window.
    static constexpr float kStartViewWidth = 900;
    static constexpr float kStartViewHeight = 1600;
    static constexpr float kStartViewSize = 8;

    // What the rooms below the house ask of it. The house fills these as its parts wake
    // (CreateHomeScene, HomeManager); each answer reads the house of its moment, and an unfilled one
    // answers as a missing house does.
    // No furniture object of that name: the piece counts as unlocked (true without a house).
    static inline std::function<bool(const std::string&)> houseFurnitureUnlocked;
    // The house shows the look of that name now (true without a house).
    static inline std::function<bool(const std::string&)> houseShowsLook;
    // The layout is read and every furniture object made (false without a house).
    static inline std::function<bool()> houseBuilt;
    // The layout's record of a piece: nothing without the layout's owner, null when it has none.
    static inline std::function<std::optional<const SkinsItem*>(const std::string&)> houseRecord;
    // The development key R: the house re-shades its furniture.
    static inline engine::Event<> RefreshSkinRequested;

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
    // A point of the start view (pixels, origin bottom left) in world units, z 0.
    static engine::Vec3 StartViewToWorld(float x, float y);
    // The home's tutorial camera at (x, y, -0.5) with orthographic size value.
    static void SetCameraDefaultPosAndZoom(engine::Vec3 vector3, float value);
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
