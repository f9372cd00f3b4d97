#pragma once
#include "platform/core/Component.h"

namespace engine {

class GestureRecognizer;
class PinchGesture;

// On the home camera's node (see PanController for how the game's words map to the fields). Zoom is
// an offset from the camera's base size: the orthographic size aimed at is baseSize - idealZoom, so
// a larger idealZoom shows less. A pinch that spreads the fingers by a factor f divides the aimed
// size by 1 + zoomSpeed * (f - 1), keeping idealZoom inside [minimumZoom, maximumZoom]; values set by
// code are taken as they are. The camera's size glides toward the aimed size every frame
// (at once with reduced motion).
class PinchZoomController : public Component {
public:
    float idealZoom = 0;    // world units taken off baseSize
    float minimumZoom = -4; // floor of the user's zoom
    float maximumZoom = 4;  // ceiling of the user's zoom
    bool allowUserMove = true;
    float zoomSpeed = 1.0f;
    float glideSpeed = 10.0f; // as PanController::glideSpeed
    // Orthographic size at zoom 0; taken from the camera at start when not positive.
    float baseSize = 0;
    float minimumSize = 0.5f;

    float targetSize() const;
    PinchGesture* gesture() const { return gesture_; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void onPinch(GestureRecognizer& g);
    PinchGesture* gesture_ = nullptr;
};

} // namespace engine
