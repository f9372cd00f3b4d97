/*
 * Turns pan gestures into a target position and glides its node toward it. onPan changes only the
 * target; the node itself moves in update, or in jumpToTarget. Both clamp first, because
 * targetPosition is public and may have been set outside the bounds.
 */
#include "platform/input/PanController.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/PanGesture.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PanController::awake() {
    targetPosition = node().position();
    gesture_ = node().getComponent<PanGesture>();
    if (!gesture_) gesture_ = node().addComponent<PanGesture>();
    gesture_->onStateChanged.add(this, &PanController::onPan);
}

PanGesture* PanController::gesture() const {
    return gesture_;
}

void PanController::onPan(GestureRecognizer& g) {
    if (!isActiveAndEnabled()) return;
    auto state = g.state();
    if (state == GestureRecognizer::State::Ended || state == GestureRecognizer::State::Cancelled) {
        isPanning = false;
        return;
    }
    if (!allowUserPan ||
        (state != GestureRecognizer::State::Began && state != GestureRecognizer::State::Changed))
        return;
    auto* camera = node().getComponent<Camera>();
    if (!camera) return;
    // At 50 pixels per unit, a pan of 100 pixels to the right moves the target 2 units left.
    Vec2 worldDelta = static_cast<PanGesture&>(g).deltaPosition() / camera->pixelsPerUnit();
    targetPosition.x -= worldDelta.x;
    targetPosition.y -= worldDelta.y;
    clampTarget();
    isPanning = true;
}

void PanController::clampTarget() {
    if (!bounds) return;
    targetPosition.x = std::clamp(targetPosition.x, bounds->xMin(), bounds->xMax());
    targetPosition.y = std::clamp(targetPosition.y, bounds->yMin(), bounds->yMax());
}

void PanController::jumpToTarget() {
    clampTarget();
    node().setPosition(targetPosition);
}

void PanController::update() {
    clampTarget();
    // With reduced motion the camera does not glide: it is where it is going.
    float t =
        MotionPolicy::reduced() ? 1.0f : 1.0f - std::exp(-std::max(glideSpeed, 0.0f) * Time::deltaTime());
    Vec3 p = node().position();
    // The exponential factor makes the glide independent of frame rate: at speed 10, one step of
    // 0.1 s leaves 37% of the way, and so do two of 0.05 s. A speed of 0 or less gives no glide.
    Vec3 next = math::lerp(p, targetPosition, t);
    // Close enough: land exactly, so code that compares positions sees the target.
    if ((targetPosition - next).length() < 1e-4f) next = targetPosition;
    node().setPosition(next);
}

} // namespace engine
