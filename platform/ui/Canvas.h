#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace engine {

class Camera;

// The root of a UI tree. Its rect covers the screen in canvas units: the reference width is 1440
// units, so scaleFactor = screen width / 1440 pixels per unit. In overlay mode canvas positions map
// straight to screen pixels; in camera mode the canvas lies in the camera's view, so world
// positions of UI nodes are world units of that camera.
class Canvas : public Component {
public:
    enum class Mode { Overlay, Camera };
    static constexpr float referenceWidth = 1440.0f;

    Mode mode = Mode::Overlay;
    Handle<Camera> camera; // for Mode::Camera; while it is gone the canvas lies as an overlay
    int sortingOrder = 0;  // canvases draw in ascending order, after world sprites

    float scaleFactor() const;
    // The screen's height in canvas units (its width is referenceWidth): what a layout has to fit in.
    static float height();
    // Places the canvas node for the current screen and camera (also done every frame).
    void layout();
    // Screen pixels of a world point of this canvas's space, and back.
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // Whether a screen point lies inside a UI node's rect (as seen through this canvas).
    bool rectContainsScreenPoint(const class Node& uiNode, Vec2 screen) const;
    // The canvas a UI node belongs to, or null.
    static Canvas* of(const class Node& node);
    // A camera canvas whose camera is not among the live ones: it keeps that camera's view and comes
    // after the live cameras' canvases, before the overlays (drawing and touches alike).
    bool cameraSwitchedOff(const std::vector<Camera*>& liveCameras) const;

protected:
    void awake() override;
    void lateUpdate() override;
};

} // namespace engine
