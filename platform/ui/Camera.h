#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace engine {

// Orthographic camera looking down -z at its node's world position; y up. orthographicSize is half
// the view height in world units. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    // Layers drawn and ray-cast by this camera, by bit (1 << layer); all by default.
    unsigned cullingMask = ~0u;
    // Cameras draw in ascending depth.
    float depth = 0;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    bool clearsBackground = true;

    // Pixels per world unit at the current size and screen height.
    float pixelsPerUnit() const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // z of the result is the given depth added to the camera's z (the camera looks down -z).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The visible world rectangle.
    Rect viewRect() const;

    // Every enabled camera on an active node, in depth order.
    static std::vector<Camera*> all();
    // The first enabled camera on an active node tagged main, or the first enabled camera.
    static Camera* main();
    bool isMain = false;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
