/*
 * Feeds the pinch gesture of its node into idealZoom and moves the camera's orthographic size
 * toward the size that follows from it. onPinch only changes the aim and update does the moving,
 * so a zoom set by code glides the same way. Neither acts until baseSize is positive.
 */
#include "platform/input/PinchZoomController.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/PinchGesture.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PinchZoomController::awake() {
    gesture_ = node().getComponent<PinchGesture>();
    if (!gesture_) gesture_ = node().addComponent<PinchGesture>();
    gesture_->onStateChanged.add(this, &PinchZoomController::onPinch);
}

void PinchZoomController::start() {
    if (baseSize <= 0)
        if (auto* camera = node().getComponent<Camera>()) baseSize = camera->orthographicSize;
}

float PinchZoomController::targetSize() const {
    return std::max(minimumSize, baseSize - idealZoom);
}

void PinchZoomController::onPinch(GestureRecognizer& g) {
    if (!isActiveAndEnabled() || !allowUserMove || baseSize <= 0) return;
    if (g.state() != GestureRecognizer::State::Began && g.state() != GestureRecognizer::State::Changed)
        return;
    float f = static_cast<PinchGesture&>(g).scaleFactor();
    // With zoomSpeed 1 and baseSize 5, a spread of f = 1.25 at zoom 0 aims at 5 / 1.25 = 4, so
    // idealZoom becomes 1.
    float divisor = 1.0f + zoomSpeed * (f - 1.0f);
    // A high zoomSpeed can push the divisor to zero or below: 3 with f = 0.5 gives -0.5, which
    // would flip the size.
    if (divisor <= 1e-3f) return;
    float size = targetSize() / divisor;
    idealZoom = std::clamp(baseSize - size, minimumZoom, std::max(minimumZoom, maximumZoom));
}

void PinchZoomController::update() {
    auto* camera = node().getComponent<Camera>();
    if (!camera || baseSize <= 0) return;
    float target = targetSize();
    // With reduced motion the camera does not glide: it is where it is going.
    float t =
        MotionPolicy::reduced() ? 1.0f : 1.0f - std::exp(-std::max(glideSpeed, 0.0f) * Time::deltaTime());
    // The exponential share makes the glide independent of the frame rate.
    float next = math::lerp(camera->orthographicSize, target, t);
    if (std::fabs(target - next) < 1e-4f) next = target;
    camera->orthographicSize = next;
}

} // namespace engine
