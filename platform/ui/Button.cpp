/*
 * Tracks a press and raises onClick for clicks while the button is interactable, active and
 * enabled.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::onPointerDown(const PointerEvent&) {
    if (interactable_ && isActiveAndEnabled()) pressed_ = true;
}

void Button::onPointerUp(const PointerEvent&) {
    // Cleared without conditions, so disabling the button mid-press cannot leave it pressed.
    pressed_ = false;
}

void Button::onPointerExit(const PointerEvent&) {}

void Button::onPointerClick(const PointerEvent&) {
    if (interactable_ && isActiveAndEnabled()) onClick.raise();
}

} // namespace engine
