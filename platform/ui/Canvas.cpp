/*
 * Fits a canvas node to the screen and converts points between screen pixels and the canvas's
 * world space. layout() runs on awake and in each late update, and the scene renderer calls it
 * again before drawing a root canvas. Placement and conversions take the camera path only in
 * Camera mode with a live camera handle; otherwise world and screen coordinates are the same.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/ui/Camera.h"

namespace engine {

float Canvas::scaleFactor() const {
    return float(Screen::width()) / referenceWidth;
}

float Canvas::height() {
    // A 720 x 1280 screen gives 1440 / 720 * 1280 = 2560 units. The max avoids dividing by a zero
    // width.
    return referenceWidth / float(std::max(Screen::width(), 1)) * float(Screen::height());
}

void Canvas::awake() {
    layout();
}
void Canvas::lateUpdate() {
    layout();
}

void Canvas::layout() {
    Node& n = node();
    n.enableRect();
    float s = scaleFactor();
    float w = float(Screen::width()), h = float(Screen::height());
    n.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    n.setPivot({0.5f, 0.5f});
    // Size times scale covers the screen: at 720 pixels wide s is 0.5, so 1440 units span 720
    // pixels.
    n.setSizeDelta({w / s, h / s});
    n.setLocalEulerAngles({0, 0, 0});
    if (mode == Mode::Camera && camera) {
        // World units per canvas unit: pixels per unit s, camera pixels per world unit.
        float worldPerUnit = s / camera->pixelsPerUnit();
        n.setLocalScale({worldPerUnit, worldPerUnit, 1});
        Vec3 c = camera->node().position();
        n.setPosition({c.x, c.y, c.z + 10});
    } else {
        n.setLocalScale({s, s, 1});
        n.setPosition({w / 2, h / 2, 0});
    }
}

bool Canvas::cameraSwitchedOff(const std::vector<Camera*>& liveCameras) const {
    // A camera that is gone gives false here, since such a canvas is drawn as an overlay instead.
    const Camera* own = camera.get();
    return mode == Mode::Camera && own &&
           std::find(liveCameras.begin(), liveCameras.end(), own) == liveCameras.end();
}

Vec2 Canvas::worldToScreen(Vec2 world) const {
    if (mode == Mode::Camera && camera) return camera->worldToScreenPoint({world.x, world.y, 0}).xy();
    return world;
}

Vec2 Canvas::screenToWorld(Vec2 screen) const {
    if (mode == Mode::Camera && camera) return camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
    return screen;
}

bool Canvas::rectContainsScreenPoint(const Node& uiNode, Vec2 screen) const {
    Vec2 local = uiNode.inverseTransformPoint(screenToWorld(screen));
    return uiNode.rect().contains(local);
}

Canvas* Canvas::of(const Node& node) {
    Canvas* found = nullptr;
    // The outermost canvas holds the screen mapping.
    for (const Node* n = &node; n; n = n->parent())
        if (auto* c = n->getComponent<Canvas>()) found = c;
    return found;
}

} // namespace engine
