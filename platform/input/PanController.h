#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace engine {

class PanGesture;
class GestureRecognizer;

// On the home camera's node, with PinchZoomController beside it. The words of the game map so:
//   "target pan position", "target position"  -> PanController::targetPosition
//   "panning flag", "is panning"              -> PanController::isPanning
//   "user pan"                                -> PanController::allowUserPan
//   "target zoom offset", "ideal zoom"        -> PinchZoomController::idealZoom
//   "minimum zoom"                            -> PinchZoomController::minimumZoom
//   "user zoom", "user move"                  -> PinchZoomController::allowUserMove
//   "touch ray caster"                        -> the PhysicsRaycaster component (enabled flag)
// The camera glides every frame toward targetPosition (world units, z too; at once with reduced motion,
// MotionPolicy). A one-finger pan moves
// the target opposite to the finger, in world units at the camera's current scale, so the world
// follows the finger; isPanning is true from the pan's first movement until it ends.
class PanController : public Component {
public:
    Vec3 targetPosition;
    bool isPanning = false;
    bool allowUserPan = true;
    // Fraction of the remaining way covered per second, as 1 - exp(-glideSpeed * t).
    float glideSpeed = 10.0f;
    // Keeps the target's x and y inside (world units) when set.
    std::optional<Rect> bounds;

    // Puts the camera on its target at once.
    void jumpToTarget();
    PanGesture* gesture() const;

protected:
    void awake() override;
    void update() override;

private:
    void onPan(GestureRecognizer& g);
    void clampTarget();
    PanGesture* gesture_ = nullptr;
};

} // namespace engine
